/*
 * Drives objects from clips. Play and CrossFade build a Playback through Begin, which binds each
 * track to its object; Advance then moves the clock, Write samples the tracks into the objects,
 * and RaiseEvents calls the handlers. Values are written before events go out, so a handler sees
 * the new pose and what it changes is not overwritten by the same step. A handler may start
 * another state and so replace `current_`; each start raises `generation_`, and code that runs
 * after handlers compares it before going on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

using Values = std::array<float, 4>;

// The fourth value is padding that ToVec3 drops again.
Values FromVec3(Vec3 v) {
    return {v.x, v.y, v.z, 0};
}

Vec3 ToVec3(const Values& v) {
    return {v[0], v[1], v[2]};
}

// The property's current values on `object` (zeros where the object lacks the component).
Values Read(const GameObject& object, AnimProperty property) {
    const Transform& t = object.transform();
    switch (property) {
        case AnimProperty::LocalPosition:
            return FromVec3(t.localPosition());
        case AnimProperty::LocalEulerAngles:
            return FromVec3(t.localEulerAngles());
        case AnimProperty::LocalScale:
            return FromVec3(t.localScale());
        case AnimProperty::Color:
            if (const auto* g = object.GetComponent<ui::Graphic>()) {
                return {g->color.r, g->color.g, g->color.b, g->color.a};
            }
            return {};
        // A canvas group takes precedence over the graphic. WriteAll keeps the same order; if the
        // two differed, a fade would start from a value that the track does not drive.
        case AnimProperty::Alpha:
            if (const auto* group = object.GetComponent<ui::CanvasGroup>()) {
                return {group->alpha, 0, 0, 0};
            }
            if (const auto* g = object.GetComponent<ui::Graphic>()) {
                return {g->color.a, 0, 0, 0};
            }
            return {};
        case AnimProperty::FillAmount:
            if (const auto* image = object.GetComponent<ui::Image>()) {
                return {image->fillAmount, 0, 0, 0};
            }
            return {};
        case AnimProperty::AnchoredPosition:
            if (const auto* rect = object.GetComponent<ui::RectTransform>()) {
                return {rect->anchoredPosition.x, rect->anchoredPosition.y, 0, 0};
            }
            return {};
        case AnimProperty::SizeDelta:
            if (const auto* rect = object.GetComponent<ui::RectTransform>()) {
                return {rect->sizeDelta.x, rect->sizeDelta.y, 0, 0};
            }
            return {};
        case AnimProperty::Active:
            return {object.activeSelf() ? 1.0f : 0.0f, 0, 0, 0};
        case AnimProperty::Sprite:
            return {};
    }
    return {};
}

// Properties whose component is absent on the object are skipped silently. Sprite is not written
// here because it has no numeric value; Write assigns it directly.
void WriteAll(GameObject& object, AnimProperty property, const Values& v) {
    Transform& t = object.transform();
    switch (property) {
        case AnimProperty::LocalPosition:
            t.SetLocalPosition(ToVec3(v));
            return;
        case AnimProperty::LocalEulerAngles:
            t.SetLocalEulerAngles(ToVec3(v));
            return;
        case AnimProperty::LocalScale:
            t.SetLocalScale(ToVec3(v));
            return;
        case AnimProperty::Color:
            if (auto* g = object.GetComponent<ui::Graphic>()) {
                g->color = {v[0], v[1], v[2], v[3]};
            }
            return;
        case AnimProperty::Alpha:
            if (auto* group = object.GetComponent<ui::CanvasGroup>()) {
                group->alpha = v[0];
            } else if (auto* g = object.GetComponent<ui::Graphic>()) {
                g->color.a = v[0];
            }
            return;
        case AnimProperty::FillAmount:
            if (auto* image = object.GetComponent<ui::Image>()) {
                image->SetFillAmount(v[0]);
            }
            return;
        case AnimProperty::AnchoredPosition:
            if (auto* rect = object.GetComponent<ui::RectTransform>()) {
                rect->anchoredPosition = {v[0], v[1]};
            }
            return;
        case AnimProperty::SizeDelta:
            if (auto* rect = object.GetComponent<ui::RectTransform>()) {
                rect->sizeDelta = {v[0], v[1]};
            }
            return;
        case AnimProperty::Active:
            object.SetActive(v[0] >= 0.5f);
            return;
        case AnimProperty::Sprite:
            return;
    }
}

// Writes a track's values: every component, or the one it drives.
void WriteTrack(GameObject& object, const AnimTrack& track, const Values& v) {
    if (track.component < 0) {
        WriteAll(object, track.property, v);
        return;
    }
    // The setters take whole properties, so the other components are read back and kept. With
    // localPosition (2, 3, 4), component 1 and v[0] = 0.4, the object ends at (2, 0.4, 4).
    Values all = Read(object, track.property);
    all[static_cast<std::size_t>(track.component)] = v[0];
    WriteAll(object, track.property, all);
}

// Moves a single component to index 0, the layout Sample returns, so that Write can blend the two
// index by index.
Values ReadTrack(const GameObject& object, const AnimTrack& track) {
    const Values all = Read(object, track.property);
    if (track.component < 0) {
        return all;
    }
    return {all[static_cast<std::size_t>(track.component)], 0, 0, 0};
}

// The component counts as well: a track on the whole position and one on its y alone are not a
// match, since their values are laid out differently.
bool SameProperty(const AnimTrack& a, const AnimTrack& b) {
    return a.path == b.path && a.property == b.property && a.component == b.component;
}

}  // namespace

// A playback already running keeps its own clip pointer and speed, so replacing its state takes
// effect at the next start of that state.
void Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                        float stateSpeed) {
    states_[std::move(name)] = State{std::move(clip), stateSpeed};
}

// When a clip is missing, Get throws and the states added before it stay.
void Animator::AddStates(const ClipLibrary& library, const std::vector<std::string>& clipNames) {
    for (const std::string& name : clipNames) {
        AddState(name, library.Get(name));
    }
}

bool Animator::HasState(std::string_view name) const {
    return states_.find(name) != states_.end();
}

// Turns the unwrapped playback time into a time inside the clip. For a length of 2, time 5 becomes
// 1 when looping and 2 when not; a loop at exactly 2 is back at 0. An absent or zero-length clip
// gives 0, which also avoids dividing by zero in fmod.
double Animator::Local(const Playback& playback, double time) const {
    const double length = playback.clip ? playback.clip->length : 0;
    if (length <= 0) {
        return 0;
    }
    if (playback.clip->loop) {
        return std::fmod(time, length);
    }
    return std::min(time, length);
}

double Animator::stateTime() const {
    return Local(current_, current_.time);
}

// Divides the unwrapped time, so laps stay visible. Without a clip, or with one of zero length,
// the state counts as ended and the answer is 1.
float Animator::normalizedTime() const {
    const double length = current_.clip ? current_.clip->length : 0;
    return length > 0 ? static_cast<float>(current_.time / length) : 1.0f;
}

// Keeps one binding per track, in track order, even when the object is not found; Write skips
// those with an empty target. The track pointers point into the clip and stay valid because the
// Playback shares its ownership.
void Animator::Bind(Playback& playback) {
    playback.bindings.clear();
    for (const AnimTrack& track : playback.clip->tracks) {
        Binding binding;
        binding.track = &track;
        if (track.path.empty()) {
            binding.target = &gameObject();
        } else if (Transform* found = transform().Find(track.path)) {
            binding.target = &found->gameObject();
        }
        playback.bindings.push_back(std::move(binding));
    }
}

// The state must exist and hold a clip, since both are used unchecked.
Animator::Playback Animator::Begin(std::string_view state, double startTime) {
    const State& s = states_.find(state)->second;
    Playback playback;
    playback.name = std::string(state);
    playback.clip = s.clip;
    playback.speed = s.speed;
    playback.time = startTime;
    Bind(playback);
    return playback;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    const auto it = states_.find(state);
    if (it == states_.end() || !it->second.clip) {
        Log::Error("Animator on " + gameObject().name() + ": no state \"" + std::string(state) +
                   "\"");
        return false;
    }
    // The fraction is clamped first: 0.25 of a 2-second clip starts at 0.5 s, and 1.5 starts at
    // its end.
    const double start =
        std::clamp(static_cast<double>(normalizedTime), 0.0, 1.0) * it->second.clip->length;
    current_ = Begin(state, start);
    from_ = Playback{};
    fading_ = false;
    playing_ = true;
    ++generation_;
    // LateUpdate compares this with the current frame, so that the first pose is not advanced past
    // before it is shown.
    startedFrame_ = time().frameCount();
    Write(current_, 1);
    const std::uint64_t generation = generation_;
    // An empty range with its start included fires just the events lying exactly at `start`. If a
    // handler started another state, `playing_` now belongs to that one and must be left alone;
    // the answer is still true because this state did start.
    if (!RaiseEvents(current_, start, start, true) || generation != generation_) {
        return true;
    }
    // A one-shot clip of zero length, or one started at its end, has nothing left to play.
    if (!current_.clip->loop && current_.time >= current_.clip->length) {
        playing_ = false;
    }
    return true;
}

bool Animator::CrossFade(std::string_view state, double seconds) {
    if (seconds <= 0 || !current_.clip || !HasState(state)) {
        return Play(state);
    }
    // Moving the playback keeps its clip alive and its clock running, so outgoing motion carries
    // on during the fade.
    from_ = std::move(current_);
    current_ = Begin(state, 0);
    for (Binding& binding : current_.bindings) {
        for (std::size_t i = 0; i < from_.bindings.size(); ++i) {
            if (SameProperty(*from_.bindings[i].track, *binding.track) &&
                from_.bindings[i].target == binding.target) {
                // The search runs on after a match, so the last matching track wins, just as the
                // last one written wins in Write.
                binding.outgoing = static_cast<int>(i);
            }
        }
        if (const GameObject* target = binding.target.Get()) {
            // Must be read before the Write below changes the objects. Write uses it for tracks
            // that have no outgoing partner.
            binding.fadeFrom = ReadTrack(*target, *binding.track);
        }
    }
    fading_ = true;
    fadeTime_ = 0;
    fadeLength_ = seconds;
    playing_ = true;
    ++generation_;
    startedFrame_ = time().frameCount();
    // At weight 0 numeric tracks write their starting values, taken from the outgoing track or the
    // object, and stepped tracks are left alone, so the incoming pose does not show yet.
    Write(current_, 0);
    RaiseEvents(current_, 0, 0, true);
    return true;
}

// `current_` is kept, so its name and time can still be read. A fade under way is frozen at its
// present mix, and dropping `from_` releases the outgoing clip.
void Animator::Stop() {
    playing_ = false;
    fading_ = false;
    from_ = Playback{};
}

// Applies `playback` at its present time, mixed with the outgoing side by `fadeWeight`: 0 is all
// outgoing, 1 all incoming. The weight is clamped here because the last step of a fade usually
// overshoots 1.
void Animator::Write(const Playback& playback, double fadeWeight) {
    const double local = Local(playback, playback.time);
    const double fromLocal = Local(from_, from_.time);
    const float w = static_cast<float>(std::clamp(fadeWeight, 0.0, 1.0));
    for (const Binding& binding : playback.bindings) {
        GameObject* target = binding.target.Get();
        if (target == nullptr) {
            continue;
        }
        const AnimTrack& track = *binding.track;
        if (AnimPropertyIsStepped(track.property)) {
            // Stepped values cannot blend: they switch half way through a fade.
            if (w < 0.5f) {
                continue;
            }
            const AnimKey& key = track.StepAt(local);
            if (track.property == AnimProperty::Sprite) {
                if (auto* image = target->GetComponent<ui::Image>()) {
                    image->sprite = key.sprite;
                }
            } else {
                WriteTrack(*target, track, key.value);
            }
            continue;
        }
        Values value = track.Sample(local);
        if (w < 1.0f) {
            const Values base =
                binding.outgoing >= 0
                    ? from_.bindings[static_cast<std::size_t>(binding.outgoing)].track->Sample(
                          fromLocal)
                    : binding.fadeFrom;
            for (std::size_t i = 0; i < value.size(); ++i) {
                // A quarter of the way through a fade, a base of 10 and an incoming 20 give 10 *
                // 0.75 + 20 * 0.25 = 12.5.
                value[i] = base[i] * (1.0f - w) + value[i] * w;
            }
        }
        WriteTrack(*target, track, value);
    }
}

// Works on unwrapped time and tries each event once for every lap the range touches. With length 2
// and an event at 0.5, going from 1.5 to 4.6 covers laps 0 to 2, whose candidates are 0.5, 2.5 and
// 4.5; the last two fire. Excluding `from` in ordinary steps keeps an event on the border of two
// steps from firing twice.
bool Animator::RaiseEvents(const Playback& playback, double from, double to, bool includeFrom) {
    if (!playback.clip || playback.clip->events.empty()) {
        return true;
    }
    const AnimationClip& clip = *playback.clip;
    const std::uint64_t generation = generation_;
    const bool laps = clip.loop && clip.length > 0;
    const double firstLap = laps ? std::floor(from / clip.length) : 0;
    const double lastLap = laps ? std::floor(to / clip.length) : 0;
    for (double lap = firstLap; lap <= lastLap; lap += 1) {
        for (const AnimEvent& event : clip.events) {
            const double at = lap * clip.length + event.time;
            const bool after = includeFrom ? at >= from : at > from;
            if (after && at <= to) {
                onEvent.Raise(event.name);
                // The handler may have replaced `current_`, which `playback` refers to, and
                // released the clip. Neither may be touched after this, so the loop leaves at
                // once.
                if (generation != generation_) {
                    return false;
                }
            }
        }
    }
    return true;
}

void Animator::Advance(double seconds) {
    if (!playing_ || !current_.clip) {
        return;
    }
    // The animator's speed scales the fade as well as the clips: at speed 2 a fade of 1 second
    // takes half a second. The speeds of the states change just their own clocks.
    const double step = seconds * static_cast<double>(speed);
    const double before = current_.time;
    current_.time += step * static_cast<double>(current_.speed);
    bool finished = false;
    if (!current_.clip->loop && current_.time >= current_.clip->length) {
        // Stopping exactly on the length makes the last key's values land in full and lets an
        // event at the very end fire.
        current_.time = current_.clip->length;
        finished = true;
    }
    double weight = 1;
    if (fading_) {
        from_.time += step * static_cast<double>(from_.speed);
        if (from_.clip && !from_.clip->loop) {
            from_.time = std::min(from_.time, from_.clip->length);
        }
        fadeTime_ += step;
        weight = fadeLength_ > 0 ? fadeTime_ / fadeLength_ : 1;
    }
    Write(current_, weight);
    // Ended after the write, which still needs `from_`, and before the events, so handlers no
    // longer see a transition.
    if (fading_ && weight >= 1) {
        fading_ = false;
        from_ = Playback{};
    }
    if (!RaiseEvents(current_, before, current_.time, false)) {
        return;
    }
    // Cleared after the events, so a handler of the final event still finds the animator playing.
    // If that handler started a state, the return above keeps it running.
    if (finished) {
        playing_ = false;
    }
}

void Animator::LateUpdate() {
    if (startedFrame_ == time().frameCount()) {
        return;
    }
    Advance(updateMode == UpdateMode::Scaled ? time().deltaTime() : time().unscaledDeltaTime());
}

}  // namespace engine
