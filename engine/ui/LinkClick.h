#pragma once
// Makes the links of a label tappable: a click on the label raises `onLinkClicked` with the
// id of the link under the touch (clicks between links do nothing). The label must be a
// raycast target.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/PointerEvents.h"

namespace engine::ui {

class LinkClick : public Component, public PointerHandler {
public:
    Event<const std::string&> onLinkClicked;

    bool HandlesPointer(PointerEventKind kind) const override {
        return kind == PointerEventKind::Click;
    }
    void OnPointer(const PointerEvent& event) override;
};

}  // namespace engine::ui
