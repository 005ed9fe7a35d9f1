#pragma once
// A sprite in a rectangle: tinted by `color`, optionally filled only up to `fillAmount`
// (0..1) along `fillMethod`, optionally keeping the sprite's aspect inside the rectangle.
// An image without a sprite draws a flat rectangle of its colour. Sprites are resolved by
// the drawing backend; `nativeSize` (set by whoever knows the sprite, -1 when unknown) gives
// the layout its preferred size and aspect.

#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image : public Graphic {
public:
    SpriteRef sprite;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::None;
    bool preserveAspect = false;
    float cornerRadius = 0;  // flat images only
    Vec2 nativeSize{-1, -1};

    void SetFillAmount(float amount);
    void Draw(DrawContext& context) override;
    float PreferredSize(int axis) const override;
    Rect DrawBounds() const override;
    bool OpaqueOverRect() const override;
};

}  // namespace engine::ui
