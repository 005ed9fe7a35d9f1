#include "game/minigames/framework/GridLayoutScaler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/views/View.h"

namespace framework {

void GridLayoutScaler::Start() {
    gridLayoutGroup = gameObject().GetComponent<engine::ui::GridLayoutGroup>();
    gridRect = gameObject().GetComponent<engine::ui::RectTransform>();
    parentCanvas = gameObject().GetComponentInParent<engine::ui::Canvas>();
    parentUIViews.clear();
    for (engine::GameObject* o = gameObject().parent(); o != nullptr; o = o->parent()) {
        if (auto* view = o->GetComponent<engine::views::View>()) {
            parentUIViews.emplace_back(view);
        }
    }
    if (engine::ui::RectTransform* rect = gridRect.Get()) {
        lastSize_ = engine::Vec2{rect->layoutRect().w, rect->layoutRect().h};
    }
    started_ = true;
    FollowViews();
    // A view that holds it shows before it starts: that show's start has gone by unheard.
    ScaleAccordingly();
}

void GridLayoutScaler::OnEnable() {
    // The first switch-on comes before Start, which finds the views.
    if (started_) {
        FollowViews();
    }
}

void GridLayoutScaler::OnDisable() {
    viewEvents_.clear();
}

void GridLayoutScaler::FollowViews() {
    viewEvents_.clear();
    for (const auto& handle : parentUIViews) {
        if (engine::views::View* view = handle.Get()) {
            viewEvents_.emplace_back(view->onShowStart, [this] { ScaleAccordingly(); });
            viewEvents_.emplace_back(view->onShowFinished, [this] { ScaleAccordingly(); });
        }
    }
}

void GridLayoutScaler::LateUpdate() {
    engine::ui::RectTransform* rect = gridRect.Get();
    if (rect == nullptr) {
        return;
    }
    const engine::Vec2 size = engine::Vec2{rect->layoutRect().w, rect->layoutRect().h};
    if (size.x != lastSize_.x || size.y != lastSize_.y) {
        lastSize_ = size;
        if (rebuildThis) {
            ScaleAccordingly();
        }
    }
}

void GridLayoutScaler::ScaleAccordingly() {
    engine::ui::RectTransform* rect = gridRect.Get();
    engine::ui::Canvas* canvas = parentCanvas.Get();
    if (!gridLayoutGroup || rect == nullptr || canvas == nullptr) {
        return;
    }
    const float width = rect->layoutRect().w;
    const float factor = canvas->scaleFactor;
    if (width <= 0 || factor <= 0) {
        return;
    }
    const float canvasPixelWidth = canvas->rect().layoutRect().w * factor;
    const float scale = canvasPixelWidth / width / factor;
    rect->transform().SetLocalScale({scale, scale, 1});
    if (rebuildThis) {
        engine::ui::ForceRebuildLayoutImmediate(*rect);
    }
}

}  // namespace framework
