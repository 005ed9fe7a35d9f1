#pragma once
// A button: raises `onClick` when an interactable press is released over it. `label` is the
// text on it, when it has one (found among its children at Awake when not set).

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Text;

class Button : public Selectable {
public:
    Event<> onClick;
    Handle<Text> label;

    // Raises onClick as a click would (no touch): for keyboard or scripted presses.
    void Press();

protected:
    void Awake() override;
    void OnClicked(const PointerEvent& event) override;
};

}  // namespace engine::ui
