#pragma once
// A spinner: turns its object by -rotateSpeed degrees about z every frame.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace framework {

class RotateAround : public engine::Component {
public:
    float rotateSpeed = 4;  // degrees per frame

protected:
    void Update() override {
        engine::Vec3 euler = transform().localEulerAngles();
        euler.z -= rotateSpeed;
        transform().SetLocalEulerAngles(euler);
    }
};

}  // namespace framework
