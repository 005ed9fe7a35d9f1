#pragma once
// A canvas: the root of a tree of UI elements, drawn together. Top-level canvases cover the
// screen (the UiSystem gives them the screen's rectangle divided by the scale factor, so a
// canvas of scale factor 2 lays out in half the pixels); a nested canvas with
// `overrideSorting` is drawn and hit-tested on its own, by its own sorting order, which is
// how views take a sorting override. Higher sorting orders draw later (on top) and take
// touches first; equal orders go by creation, later on top.
//
// Canvases register with the UiSystem while enabled. A canvas needs a RectTransform on its
// object (added by `CreateCanvas`).

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectTransform;

class Canvas : public Component {
public:
    int sortingOrder = 0;
    float scaleFactor = 1;
    // Nested canvases only: draw by own sorting order instead of inside the parent.
    bool overrideSorting = false;

    RectTransform& rect() const;
    // Whether this canvas is drawn on its own (top-level or overriding).
    bool IsRoot() const;
    std::uint64_t serial() const { return serial_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t serial_ = 0;
};

// Makes a full-screen canvas object (with RectTransform and Canvas) as a root of `parent`'s
// scene (or a child of `parent` when given).
Canvas& CreateCanvas(GameObject& object, int sortingOrder = 0);

}  // namespace engine::ui
