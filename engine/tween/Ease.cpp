/*
 * Maps a tween's progress from 0 to 1 onto an eased value, and converts between curves and their
 * names. EaseValue settles both ends first and then evaluates one formula per curve, with the
 * bounce curves all built on OutBounce. EaseName and ParseEase share the NAMES table, which ties
 * them to the numeric order of the Ease enumerators. Nothing here keeps state, so the functions
 * can be called in any order.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float PI = 3.14159265358979323846f;

// Four parabolas of equal curvature that meet at height 1. Each branch shifts t to the middle of
// its arc and adds that arc's lowest value. At t = 1/2.75 the first gives 1, and the second gives
// 7.5625 * (0.5/2.75)^2 + 0.75 = 0.25 + 0.75 = 1, so there is no jump.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Indexed by the enumerator's number, so the order must match Ease exactly; a swapped pair would
// make both lookups name the wrong curve.
constexpr const char* NAMES[] = {
    "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
    "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
    "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
    "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
    "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
    "InOutBounce",
};

}  // namespace

float EaseValue(Ease ease, float t) {
    // The ends are exact for every curve, so a finished tween lands on its end value.
    if (t <= 0.0f) {
        return 0.0f;
    }
    // Some formulas miss the ends by themselves: InExpo at 0 would give 2^-10, about 0.001.
    if (t >= 1.0f) {
        return 1.0f;
    }
    constexpr float s = BACK_OVERSHOOT;
    constexpr float s2 = BACK_OVERSHOOT * 1.525f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * PI / 2.0f);
        case Ease::OutSine:
            return std::sin(t * PI / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(PI * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // The in-out power curves join two halves at 0.5. The first factor is 2^(n-1), here 2,
            // then 4, 8 and 16, which makes the first half reach 0.5: 2 * 0.25 = 0.5. The second
            // half starts from 1 - 1/2 = 0.5.
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * t * t * t * t * t
                            : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            // With t strictly between 0 and 1 the root's argument stays positive.
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        case Ease::InBack:
            // Negative while (s + 1) * t is below s, so for a positive s the curve dips under 0
            // before rising. Callers must accept results outside 0 to 1.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            const float u = t * 2.0f;
            if (u < 1.0f) {
                return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
            }
            // Shifts the second half to run from -1 to 0. At t = 0.5, v is -1 and the result is
            // 0.5 * (-1 + 2) = 0.5, whatever s2 is.
            const float v = u - 2.0f;
            return 0.5f * (v * v * ((s2 + 1.0f) * v + s2) + 2.0f);
        }
        case Ease::InElastic:
            // A sine with a period of 0.3 in t, under an envelope that doubles every 0.1. The
            // phase makes the sine -1 at t = 1, so the curve approaches 1 there.
            return -std::pow(2.0f, 10.0f * t - 10.0f) *
                   std::sin((t * 10.0f - 10.75f) * (2.0f * PI / 3.0f));
        case Ease::OutElastic:
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * PI / 3.0f)) +
                   1.0f;
        case Ease::InOutElastic: {
            constexpr float c5 = (2.0f * PI) / 4.5f;
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) *
                                std::sin((20.0f * t - 11.125f) * c5)) /
                                  2.0f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) *
                               std::sin((20.0f * t - 11.125f) * c5)) /
                                      2.0f +
                                  1.0f;
        }
        case Ease::InBounce:
            // OutBounce turned around in both time and value.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a bounce at double speed and half height. At t = 0.25, OutBounce(0.5)
            // is 0.765625, giving (1 - 0.765625) / 2 = 0.1171875.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    return t;
}

const char* EaseName(Ease ease) {
    // Needs a declared enumerator, since the number is used as the index directly.
    return NAMES[static_cast<int>(ease)];
}

std::optional<Ease> ParseEase(std::string_view name) {
    // The bound assumes InOutBounce is the last enumerator; a curve added after it would not be
    // found until this changes. The match is exact, including case.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        if (name == NAMES[i]) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

}  // namespace engine
