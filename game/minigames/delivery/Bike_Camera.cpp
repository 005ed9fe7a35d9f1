/*
 * Eases the camera towards a clamped point offset from its target, and can also jump there in one
 * go.
 */
#include "game/minigames/delivery/Bike_Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace delivery {

engine::Vec3 Bike_Camera::Desired() const {
    const engine::GameObject* t = target.Get();
    if (t == nullptr) {
        return transform().position();
    }
    const engine::Vec3 p = t->transform().position();
    // Raising each upper bound to at least its lower one keeps std::clamp defined: a minimum of 10
    // with a maximum of 4 pins x to 10.
    return {std::clamp(p.x + offSet.x, minPostion.x, std::max(minPostion.x, maxPostion.x)),
            std::clamp(p.y + offSet.y, minPostion.y, std::max(minPostion.y, maxPostion.y)),
            p.z + offSet.z};
}

void Bike_Camera::FixedUpdate() {
    const engine::Vec3 here = transform().position();
    transform().SetPosition(engine::Vec3::Lerp(here, Desired(), smoothSpeed));
}

void Bike_Camera::SnapToTarget() {
    transform().SetPosition(Desired());
}

}  // namespace delivery
