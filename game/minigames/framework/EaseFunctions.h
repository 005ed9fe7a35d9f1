#pragma once
// The framework's two easing curves, progress x in [0, 1] to eased progress.

#include <cmath>

namespace framework {

struct EaseFunctions {
    static float easeOutCubic(float x) { return 1.0f - std::pow(1.0f - x, 3.0f); }
    static float easeOutCirc(float x) { return std::sqrt(1.0f - std::pow(x - 1.0f, 2.0f)); }
};

}  // namespace framework
