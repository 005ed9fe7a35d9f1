#pragma once
// What the city renderer draws for an object of the city: a sprite of `size` world units
// centred on the object, turned with the object's z rotation, tinted, optionally filled only
// up to `fillAmount` (clockwise, for progress rings), or a caption. Objects draw in `order`
// (ground marks low, buildings, cars, the rider, icons and captions on top); inactive objects
// are not drawn. It owns nothing.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace delivery {

namespace draw_order {
inline constexpr int GROUND = 0;
inline constexpr int MARKER = 10;
inline constexpr int BUILDING = 20;
inline constexpr int CAR = 30;
inline constexpr int RIDER = 40;
inline constexpr int ICON = 50;
inline constexpr int CAPTION = 60;
}  // namespace draw_order

class CitySprite : public engine::Component {
public:
    engine::SpriteRef sprite;
    engine::Vec2 size{32, 32};
    engine::Color tint{1, 1, 1, 1};
    int order = draw_order::BUILDING;
    float fillAmount = 1;
    // A caption instead of a sprite when not empty, `textSize` pixels high.
    std::string text;
    float textSize = 18;
};

}  // namespace delivery
