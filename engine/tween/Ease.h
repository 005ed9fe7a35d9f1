#pragma once
// The standard easing curves. Each maps progress t in [0, 1] to eased progress, 0 at 0 and
// 1 at 1; some overshoot in between ("back", "elastic").
//
// These are Robert Penner's easing equations. The "back" eases overshoot by the customary
// constant s = 1.70158 (about a 10% overshoot); in-out back scales it by 1.525.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr float BACK_OVERSHOOT = 1.70158f;

// Eased progress; t is clamped to [0, 1].
float EaseValue(Ease ease, float t);
const char* EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
