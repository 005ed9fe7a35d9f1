#pragma once
// The rider: steered by the joystick while a run is playing (a short push rides at 100 units
// a second, a full one at 200, reached over 2 seconds; released, it coasts to a stop over 3
// seconds along its last direction), its bike picture turned to face where it rides, a
// turning sound at most once a second when its facing (right, up, left, down) changes. Its
// body carries the tag "Player". Holds handles to its body, picture and joystick.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
namespace engine::physics2d {
class Rigidbody2D;
}
namespace engine::ui {
class Joystick;
}

namespace delivery {

class PlayerMovement : public engine::Component {
public:
    engine::Handle<engine::physics2d::Rigidbody2D> rb;
    engine::Handle<engine::GameObject> theSprite;
    engine::Handle<engine::ui::Joystick> theJoyStick;
    float Hori = 0, Vert = 0;
    float averageSpeed = 100;
    float currentSpeed = 0;
    float speedRatio = 1;
    float speedRatio_max = 2;
    float movingDuration = 0;
    float toMaxSpeedDuration = 2;
    float stopingDuration = 0;
    float stopDuration = 3;
    engine::Vec2 maxVelo{0, 0};
    engine::Vec3 StartingPosition{};
    engine::Vec3 StartingRotation{};
    int currentDir = 2;
    float theBikeRotation = 90;

    void reset();
    // The facing for `theBikeRotation`; plays the turning sound when it changes.
    void checkDir();
    void setDir(int dir);
    void movementUpdate(float hori, float vert);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace delivery
