#pragma once
// Plays animation clips on its object as named states: `Play("Dice_003")` starts that state's
// clip from its beginning, `CrossFade` blends into a state over some seconds, `currentState`
// says which state plays. One state plays at a time (two while a cross-fade runs).
//
// Timing. The animator advances in LateUpdate, after routines and tweens, so what it writes
// wins over them for the properties its clips drive. It runs on scaled time (standing still
// at time scale 0) or, with UpdateMode::Unscaled, on real time; `speed` multiplies either.
// `Play` writes the clip's first instant at once and the clip starts moving on the next
// frame, so a state played from a routine or an Update shows its first key that frame.
//
// Events. `onEvent` is raised with an event's name when playback reaches or passes its time:
// events at the start time fire inside Play, a looping clip fires its events on every lap,
// a cross-fade fires only the incoming state's. A handler may play another state; the rest
// of that frame's events of the old state are then dropped.
//
// A clip played once stops on its last instant (`isPlaying` turns false, the state stays
// current). Tracks whose object (`path`) is missing are skipped; the object is looked up
// again each time a state starts.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine {

class ClipLibrary;
class GameObject;

class Animator : public Component {
public:
    enum class UpdateMode : std::uint8_t { Scaled, Unscaled };

    UpdateMode updateMode = UpdateMode::Scaled;
    // Multiplies the playback rate of every state.
    float speed = 1;
    Event<const std::string&> onEvent;

    // A state plays `clip` at `stateSpeed` times its rate. A state of that name is replaced.
    void AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                  float stateSpeed = 1);
    // A state for each clip, named like it. Throws std::out_of_range for a clip the library
    // lacks.
    void AddStates(const ClipLibrary& library, const std::vector<std::string>& clipNames);
    bool HasState(std::string_view name) const;

    // Starts the state at `normalizedTime` (0 the start, 1 the end) of its clip. Returns false
    // (and logs an error) for a state the animator does not have; the current state plays on.
    bool Play(std::string_view state, float normalizedTime = 0);
    // Blends from what plays now into the state over `seconds`; the incoming state starts
    // at its beginning. Properties the outgoing state does not drive blend from their values
    // when the fade began. A fade of 0 seconds, or with nothing playing, is a Play.
    bool CrossFade(std::string_view state, double seconds);
    // Stops playback where it is; the properties keep their values.
    void Stop();

    // The state playing (or last played); empty before the first Play.
    const std::string& currentState() const { return current_.name; }
    bool isPlaying() const { return playing_; }
    bool inTransition() const { return fading_; }
    // Seconds into the current state's clip (wrapped for a looping clip).
    double stateTime() const;
    // stateTime over the clip's length: laps of a looping clip count on (1.5 is half way
    // through the second lap).
    float normalizedTime() const;

    // Advances playback by `seconds` of the animator's own time (speed not yet applied) and
    // writes the clips' values. LateUpdate calls it with the frame's delta.
    void Advance(double seconds);

protected:
    void LateUpdate() override;

private:
    struct State {
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1;
    };
    // A track bound to the object it drives.
    struct Binding {
        const AnimTrack* track = nullptr;
        Handle<GameObject> target;
        std::array<float, 4> fadeFrom{};  // the value when a cross-fade began
        int outgoing = -1;                // index of the same property's binding in `from_`
    };
    struct Playback {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1;
        double time = 0;  // unwrapped seconds into the clip
        std::vector<Binding> bindings;
    };

    Playback Begin(std::string_view state, double startTime);
    void Bind(Playback& playback);
    void Write(const Playback& playback, double fadeWeight);
    // Raises the events of `playback` in (from, to]; false when a handler changed the state.
    bool RaiseEvents(const Playback& playback, double from, double to, bool includeFrom);
    double Local(const Playback& playback, double time) const;

    std::map<std::string, State, std::less<>> states_;
    Playback current_;
    Playback from_;
    bool playing_ = false;
    bool fading_ = false;
    double fadeTime_ = 0;
    double fadeLength_ = 0;
    std::uint64_t generation_ = 0;
    std::int64_t startedFrame_ = -1;
};

}  // namespace engine
