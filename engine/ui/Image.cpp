/*
 * Draws a rectangle as a flat colour or as a sprite command. Without a sprite the fill is applied
 * here by cutting the rectangle; with one, fill, aspect and rotation travel in the command.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::Draw(DrawContext& context) {
    const Color tint = WithAlpha(color, context.alpha);
    if (tint.a <= 0) {
        return;
    }
    const Rect& r = rect().screenRect();
    if (sprite.empty()) {
        // A flat image fills like a bar: cut its rectangle.
        Rect shown = r;
        if (fillMethod == FillMethod::Horizontal) {
            shown.w *= fillAmount;
        } else if (fillMethod == FillMethod::Vertical) {
            // Fills from the bottom, so the top edge moves down first, while h is still the full
            // height: y 10, h 100 and fill 0.25 give y 85 and h 25.
            shown.y += shown.h * (1 - fillAmount);
            shown.h *= fillAmount;
        }
        if (shown.w > 0 && shown.h > 0) {
            context.list.Add(DrawRect{shown, tint, cornerRadius * rect().screenScale().y});
        }
        return;
    }
    DrawImage image;
    image.rect = r;
    image.sprite = sprite;
    image.tint = tint;
    image.fillAmount = fillAmount;
    image.fill = fillMethod;
    image.preserveAspect = preserveAspect;
    image.rotationDegrees = transform().localEulerAngles().z;
    context.list.Add(std::move(image));
}

Rect Image::DrawBounds() const {
    Rect r = rect().screenRect();
    if (transform().localEulerAngles().z != 0) {
        // Turned about its centre, it stays inside the circle through its corners.
        const float radius = std::sqrt(r.w * r.w + r.h * r.h) / 2.0f;
        const float cx = r.x + r.w / 2.0f;
        const float cy = r.y + r.h / 2.0f;
        // A 60 by 80 rectangle has radius 50, so the bounds are 100 by 100 at whatever angle.
        r = {cx - radius, cy - radius, radius * 2, radius * 2};
    }
    return r;
}

bool Image::OpaqueOverRect() const {
    // A sprite may have clear pixels and a partial fill leaves part uncovered, so neither counts
    // as opaque.
    return sprite.empty() && cornerRadius <= 0 && color.a >= 1 &&
           (fillMethod == FillMethod::None || fillAmount >= 1);
}

float Image::PreferredSize(int axis) const {
    return axis == 0 ? nativeSize.x : nativeSize.y;
}

}  // namespace engine::ui
