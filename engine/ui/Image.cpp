#include "engine/ui/Image.h"

#include <algorithm>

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

float Image::PreferredSize(int axis) const {
    return axis == 0 ? nativeSize.x : nativeSize.y;
}

}  // namespace engine::ui
