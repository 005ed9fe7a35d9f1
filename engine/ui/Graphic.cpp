/*
 * Default behaviour for graphics rests on the RectTransform of the same object, which has to be
 * there because rect() dereferences the lookup.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform& Graphic::rect() const {
    return *gameObject().GetComponent<RectTransform>();
}

bool Graphic::HitTest(Vec2 screenPoint) const {
    return rect().screenRect().Contains(screenPoint);
}

Rect Graphic::DrawBounds() const {
    return rect().screenRect();
}

float Graphic::PreferredSize(int) const {
    return -1;
}

void Panel::Draw(DrawContext& context) {
    const Color c = WithAlpha(color, context.alpha);
    if (c.a <= 0) {
        return;
    }
    const Vec2 scale = rect().screenScale();
    // The radius is scaled by hand, since only the rectangle is already in screen units.
    context.list.Add(DrawRect{rect().screenRect(), c, cornerRadius * scale.y});
}

}  // namespace engine::ui
