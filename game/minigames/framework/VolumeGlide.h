#pragma once
// The managers' volume glide: a twentieth of the way to the target every frame, then the target
// exactly (about 20 frames); no way to go sets the target at once.

#include <functional>

#include "engine/routine/Routine.h"

namespace framework {

engine::Routine GlideVolume(std::function<float()> get, std::function<void(float)> set,
                            float target);

}  // namespace framework
