#pragma once
// Where a scene object that is not a UI element shows on screen, so `click` can press it the
// way a finger would: the game answers through the camera it draws its world with. Not owned
// by the driver; it must outlive its registration.

#include <optional>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::driver {

class WorldView {
public:
    virtual ~WorldView() = default;
    // The point of the 540x960 frame where `object` is drawn; empty when it is not drawn now
    // (not in the shown world, or behind the camera).
    virtual std::optional<Vec2> ScreenPoint(const GameObject& object) const = 0;
};

}  // namespace engine::driver
