#pragma once
// The camera over the city: every physics step it moves half the way towards the rider plus
// `offSet`, its x and y kept inside the box from `minPostion` to `maxPostion`, so the view
// never leaves the city. Its object's position is the centre of the view.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace delivery {

class Bike_Camera : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;
    engine::Vec3 offSet{0, 0, -10};
    float smoothSpeed = 0.5f;
    engine::Vec2 minPostion{};
    engine::Vec2 maxPostion{};

    // At once where a step would lead in the end (at a reset).
    void SnapToTarget();

protected:
    void FixedUpdate() override;

private:
    engine::Vec3 Desired() const;
};

}  // namespace delivery
