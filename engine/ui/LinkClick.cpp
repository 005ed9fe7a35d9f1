/*
 * Passes on the id of the link under a click, and stays silent without a Text or a link there.
 */
#include "engine/ui/LinkClick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void LinkClick::OnPointer(const PointerEvent& event) {
    if (auto* text = gameObject().GetComponent<Text>()) {
        if (auto link = text->LinkAt(event.position)) {
            onLinkClicked.Raise(*link);
        }
    }
}

}  // namespace engine::ui
