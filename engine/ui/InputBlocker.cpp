/*
 * Covers the parent with a touch target that is clear by default. Awake stretches it only if a
 * RectTransform is present by then; while clear it adds no draw command.
 */
#include "engine/ui/InputBlocker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

InputBlocker::InputBlocker() {
    color = {0, 0, 0, 0};
    raycastTarget = true;
}

void InputBlocker::Awake() {
    if (auto* rt = gameObject().GetComponent<RectTransform>()) {
        rt->Stretch();
    }
}

void InputBlocker::Draw(DrawContext& context) {
    const Color c = WithAlpha(color, context.alpha);
    if (c.a > 0) {
        context.list.Add(DrawRect{rect().screenRect(), c, cornerRadius * rect().screenScale().y});
    }
}

}  // namespace engine::ui
