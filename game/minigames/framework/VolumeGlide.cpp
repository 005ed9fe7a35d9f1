#include "game/minigames/framework/VolumeGlide.h"

#include <cmath>

namespace framework {

engine::Routine GlideVolume(std::function<float()> get, std::function<void(float)> set,
                            float target) {
    const float step = (target - get()) / 20.0f;
    if (step == 0.0f) {
        set(target);
        co_return;
    }
    // Short of the target by more than a rounding error of the twenty steps.
    const float slack = std::fabs(step) * 1e-3f;
    auto short_of = [&] { return step > 0 ? get() < target - slack : get() > target + slack; };
    while (short_of()) {
        set(get() + step);
        co_await engine::NextFrame();
    }
    set(target);
}

}  // namespace framework
