#pragma once
// Scales a grid so that it spans the canvas's width in pixels: scale = canvas pixel width /
// the grid's width / the canvas's scale factor, on x and y. It rescales whenever a view above
// it starts or finishes showing, when it starts (the first show of its view begins before
// that, and would draw the grid unscaled until the show has finished), and, with `rebuildThis`,
// when its rectangle's size changes (then it also lays the grid out at once). Switched off, it
// stops following the views; switched on again (a view that hides switches off what it holds), it
// follows them again.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine::ui {
class Canvas;
class GridLayoutGroup;
class RectTransform;
}  // namespace engine::ui
namespace engine::views {
class View;
}

namespace framework {

class GridLayoutScaler : public engine::Component {
public:
    engine::Handle<engine::ui::GridLayoutGroup> gridLayoutGroup;
    engine::Handle<engine::ui::RectTransform> gridRect;
    engine::Handle<engine::ui::Canvas> parentCanvas;
    std::vector<engine::Handle<engine::views::View>> parentUIViews;
    bool rebuildThis = false;

    void ScaleAccordingly();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void FollowViews();

    bool started_ = false;
    std::vector<engine::ScopedSubscription<>> viewEvents_;
    engine::Vec2 lastSize_;
};

}  // namespace framework
