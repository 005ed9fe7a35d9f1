#pragma once
// Puts a canvas on the top sorting layer, order 101, when it is created: above every screen of
// the scene. Our canvases have one sorting order and no layers, so the top layer is the band
// of orders from TOP_LAYER_ORDER up; the canvas draws on its own (override sorting).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Canvas.h"

namespace framework {

class CanvasSortingLayer : public engine::Component {
public:
    static constexpr int TOP_LAYER_ORDER = 1000;
    static constexpr int SORTING_ORDER = 101;

    // The canvas on its object unless set.
    engine::Handle<engine::ui::Canvas> sortingGroup;

protected:
    void Awake() override {
        if (!sortingGroup) {
            sortingGroup = gameObject().GetComponent<engine::ui::Canvas>();
        }
        if (engine::ui::Canvas* canvas = sortingGroup.Get()) {
            canvas->overrideSorting = true;
            canvas->sortingOrder = TOP_LAYER_ORDER + SORTING_ORDER;
        }
    }
};

}  // namespace framework
