/*
 * Samples keyframed tracks and checks that a clip is well formed. One constant table gives a
 * property its text name, width and stepping, and the lookups, the sampler's callers and the
 * validation all read it. Sample blends numeric tracks, while StepAt picks the key in force for
 * stepped ones. Both find keys by binary search on time, so they rely on the key order that
 * Validate enforces.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

struct PropertyInfo {
    AnimProperty property;
    const char* name;
    int width;
    bool stepped;
};

// Each enumerator needs a row here, or InfoOf throws for it. The width counts the floats used in
// AnimKey::value, so it cannot exceed 4.
constexpr PropertyInfo PROPERTIES[] = {
    {AnimProperty::LocalPosition, "localPosition", 3, false},
    {AnimProperty::LocalEulerAngles, "localEulerAngles", 3, false},
    {AnimProperty::LocalScale, "localScale", 3, false},
    {AnimProperty::Color, "color", 4, false},
    {AnimProperty::Alpha, "alpha", 1, false},
    {AnimProperty::FillAmount, "fillAmount", 1, false},
    {AnimProperty::AnchoredPosition, "anchoredPosition", 2, false},
    {AnimProperty::SizeDelta, "sizeDelta", 2, false},
    {AnimProperty::Sprite, "sprite", 0, true},
    {AnimProperty::Active, "active", 1, true},
};

const PropertyInfo& InfoOf(AnimProperty property) {
    for (const PropertyInfo& info : PROPERTIES) {
        if (info.property == property) {
            return info;
        }
    }
    throw std::invalid_argument("unknown animation property");
}

}  // namespace

int AnimPropertyWidth(AnimProperty property) {
    return InfoOf(property).width;
}

bool AnimPropertyIsStepped(AnimProperty property) {
    return InfoOf(property).stepped;
}

const char* AnimPropertyName(AnimProperty property) {
    return InfoOf(property).name;
}

// The match is exact and case-sensitive: "sizeDelta" is found, "SizeDelta" gives nullopt.
std::optional<AnimProperty> ParseAnimProperty(std::string_view name) {
    for (const PropertyInfo& info : PROPERTIES) {
        if (name == info.name) {
            return info.property;
        }
    }
    return std::nullopt;
}

// A localPosition track with component -1 writes 3 values; with component 1 it writes one, kept at
// index 0 of each key.
int AnimTrack::Width() const {
    return component >= 0 ? 1 : AnimPropertyWidth(property);
}

std::array<float, 4> AnimTrack::Sample(double time) const {
    if (keys.empty()) {
        return {};
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // The segment [a, b) holding `time`: b is the first key after it.
    const auto b = std::upper_bound(keys.begin(), keys.end(), time,
                                    [](double t, const AnimKey& key) { return t < key.time; });
    // The early returns leave `time` strictly between the first and last key, so b is neither
    // begin() nor end() and both neighbours exist.
    const AnimKey& from = *(b - 1);
    const AnimKey& to = *b;
    const double span = to.time - from.time;
    // With linear keys of 0 at 0 s and 10 at 2 s, time 0.5 gives t = 0.25 and the value 2.5.
    const float t = span > 0 ? static_cast<float>((time - from.time) / span) : 1.0f;
    const float e = EaseValue(from.ease, t);
    std::array<float, 4> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = from.value[i] * (1.0f - e) + to.value[i] * e;
    }
    return out;
}

const AnimKey& AnimTrack::StepAt(double time) const {
    if (keys.empty()) {
        throw std::logic_error("a stepped animation track without keys");
    }
    // The search passes over keys equal to `time`, so a key takes force exactly at its own time,
    // and of several keys at one time the last counts.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](double t, const AnimKey& key) { return t < key.time; });
    return after == keys.begin() ? keys.front() : *(after - 1);
}

void AnimationClip::Validate() const {
    const auto fail = [this](const std::string& what) {
        throw std::invalid_argument("animation clip \"" + name + "\": " + what);
    };
    if (name.empty()) {
        throw std::invalid_argument("animation clip without a name");
    }
    // Written as a negation so that a NaN length is refused too.
    if (!(length >= 0)) {
        fail("negative length");
    }
    for (const AnimTrack& track : tracks) {
        const std::string label =
            std::string(AnimPropertyName(track.property)) + " of \"" + track.path + "\"";
        if (track.keys.empty()) {
            fail(label + " has no keys");
        }
        const int width = AnimPropertyWidth(track.property);
        // A whole-property track (component -1) passes even for Sprite, whose width is 0. Active
        // has width 1 but still accepts no component, because stepped values switch whole.
        if (track.component >= width ||
            (track.component >= 0 && AnimPropertyIsStepped(track.property))) {
            fail(label + " has no component " + std::to_string(track.component));
        }
        for (std::size_t i = 0; i < track.keys.size(); ++i) {
            const double t = track.keys[i].time;
            if (t < 0 || t > length) {
                fail(label + " has a key outside the clip");
            }
            // Equal times are allowed: two neighbouring keys at one time make the value jump there
            // instead of blending.
            if (i > 0 && t < track.keys[i - 1].time) {
                fail(label + " has keys out of order");
            }
            if (track.property == AnimProperty::Sprite && track.keys[i].sprite.empty()) {
                fail(label + " has a key without a sprite");
            }
        }
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].time < 0 || events[i].time > length) {
            fail("event \"" + events[i].name + "\" is outside the clip");
        }
        if (i > 0 && events[i].time < events[i - 1].time) {
            fail("events out of order");
        }
    }
}

}  // namespace engine
