/*
 * Registers canvases with the current UiSystem while they are enabled and tells which ones are
 * drawn on their own.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

RectTransform& Canvas::rect() const {
    return *gameObject().GetComponent<RectTransform>();
}

bool Canvas::IsRoot() const {
    if (overrideSorting) {
        return true;
    }
    // Starts at the parent, so the canvas doesn't find itself; an ancestor canvas at any depth
    // makes this one nested.
    for (GameObject* o = gameObject().parent(); o != nullptr; o = o->parent()) {
        if (o->GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

void Canvas::OnEnable() {
    if (UiSystem* ui = UiSystem::Current()) {
        // Zero means not numbered yet. The serial is kept across disabling, so a re-enabled canvas
        // keeps its place among equal sorting orders.
        if (serial_ == 0) {
            serial_ = ui->NextSerial();
        }
        ui->Register(*this);
    }
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Current()) {
        ui->Unregister(*this);
    }
}

Canvas& CreateCanvas(GameObject& object, int sortingOrder) {
    // Added before the Canvas, so rect() has something to return from the start.
    auto& rt = object.AddComponent<RectTransform>();
    rt.Stretch();
    auto& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

}  // namespace engine::ui
