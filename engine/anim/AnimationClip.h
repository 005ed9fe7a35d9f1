#pragma once
// An animation clip: keyframed tracks on properties of an object and its descendants, and
// events at named times. A clip is plain data (usually loaded from JSON by ClipLibrary) and
// is shared, read-only, by every Animator that plays it.
//
// A track animates one property of the object at `path` (slash-joined child names from the
// animated object; empty for the object itself): a transform's local position, Euler angles
// or scale, a UI graphic's colour, a canvas group's alpha, an image's fill or sprite, a
// rectangle's anchored position or size, or the object's active flag. A numeric track may
// drive one component of its property only (`component`, 0 = x or r). Between two keys a
// numeric value moves along the ease of the earlier key; sprites and the active flag step
// (they hold a key's value until the next key). Before the first key a track holds the first
// value, after the last key the last value.
//
//     AnimationClip jump;
//     jump.name = "Hop";
//     jump.length = 0.35;
//     jump.tracks.push_back({"Model", AnimProperty::LocalPosition, 1,
//                            {{0.0, {0}, Ease::OutQuad}, {0.17, {0.4f}, Ease::InQuad},
//                             {0.35, {0}}}});
//     jump.events.push_back({0.35, "land"});

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class AnimProperty : std::uint8_t {
    LocalPosition,     // Transform, 3 values
    LocalEulerAngles,  // Transform, 3 values (degrees; not wrapped, so keys may spin past 360)
    LocalScale,        // Transform, 3 values
    Color,             // ui::Graphic, 4 values
    Alpha,             // ui::CanvasGroup when the object has one, else the graphic's alpha
    FillAmount,        // ui::Image
    AnchoredPosition,  // ui::RectTransform, 2 values
    SizeDelta,         // ui::RectTransform, 2 values
    Sprite,            // ui::Image, stepped
    Active,            // the GameObject's own active flag, stepped (value >= 0.5 is active)
};

// How many values the property has (Sprite: none, it carries a sprite).
int AnimPropertyWidth(AnimProperty property);
bool AnimPropertyIsStepped(AnimProperty property);
const char* AnimPropertyName(AnimProperty property);
std::optional<AnimProperty> ParseAnimProperty(std::string_view name);

struct AnimKey {
    double time = 0;
    // The property's values, or the one value of a single-component track, from index 0.
    std::array<float, 4> value{};
    // The curve from this key to the next.
    Ease ease = Ease::Linear;
    SpriteRef sprite;  // Sprite tracks
};

struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::LocalPosition;
    // -1: every component of the property; otherwise the one component driven.
    int component = -1;
    // In time order.
    std::vector<AnimKey> keys;

    // The number of values the track writes.
    int Width() const;
    // The value at `time`, for numeric tracks (components beyond Width() are 0).
    std::array<float, 4> Sample(double time) const;
    // The key in force at `time`, for stepped tracks: the last key at or before it (the first
    // key before the first).
    const AnimKey& StepAt(double time) const;
};

struct AnimEvent {
    double time = 0;
    std::string name;
};

struct AnimationClip {
    std::string name;
    // Seconds; a looping clip wraps at its length, a clip played once stops there.
    double length = 0;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    // In time order.
    std::vector<AnimEvent> events;

    // Checks keys and events are in order and inside the clip, and tracks fit their
    // properties; throws std::invalid_argument naming the clip and what is wrong.
    void Validate() const;
};

}  // namespace engine
