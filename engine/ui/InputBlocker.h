#pragma once
// A full-screen input blocker: while active it takes every touch that reaches it (nothing
// under it in the same or lower canvases gets one) and does nothing with it. It stretches
// over its parent; give it a colour with alpha for a dimmed look, or leave it clear.

#include "engine/ui/Graphic.h"

namespace engine::ui {

class InputBlocker : public Graphic {
public:
    InputBlocker();
    // For a blocker laid over a rounded panel; touches are taken over the whole rectangle.
    float cornerRadius = 0;
    void Draw(DrawContext& context) override;

protected:
    void Awake() override;
};

}  // namespace engine::ui
