#pragma once
// A tween: a value animated from where it is when the tween starts to an end value, over a
// duration, after an optional delay, along an ease, looping if asked. Made by the factory
// functions of Tweens.h and owned by the TweenManager (a Sequence owns the tweens put in it);
// callers keep a TweenRef to adjust, query or kill it.
//
// The state of a tween is a function of its position (seconds since it was made): Goto
// renders that instant, so a sequence can drive its children exactly. The start value is
// read when the delay has passed, the first time.
//
// A tween bound to a target (an object, a component) dies silently with it; `Kill` by
// target stops every tween of one target.

#include <functional>
#include <memory>

#include "engine/core/Handle.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType : std::uint8_t { Restart, Yoyo };

class Tween {
public:
    using Callback = std::function<void()>;
    // Receives eased progress (0 start value, 1 end value; may overshoot).
    using Apply = std::function<void(float)>;

    Tween(double duration, Callback onStart, Apply apply);
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(double seconds);
    // `count` cycles in all (-1: forever); yoyo cycles run backwards every other time.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs on unscaled time (ignores the time scale: popups in a paused game).
    Tween& SetUnscaled(bool unscaled = true);
    Tween& OnComplete(Callback callback);
    // Binds the tween to a target: `key` for kill-by-target, `life` so it dies with it.
    Tween& SetTarget(const void* key, std::shared_ptr<LifeToken> life);

    double duration() const { return duration_; }
    double delay() const { return delay_; }
    Ease ease() const { return ease_; }
    int loops() const { return loops_; }
    bool unscaled() const { return unscaled_; }
    const void* target() const { return targetKey_; }
    double position() const { return position_; }
    // Delay plus every cycle; infinite loops: a huge number.
    double TotalDuration() const;
    bool complete() const { return complete_; }
    bool killed() const { return killed_; }
    bool active() const { return !complete_ && !killed_; }
    bool TargetAlive() const;

    // Stops the tween. With `complete`, it first jumps to its end and runs its callback.
    void Kill(bool complete = false);
    void Advance(double seconds) { Goto(position_ + seconds); }
    void Goto(double position);

protected:
    friend class Sequence;
    friend class TweenManager;
    void SetDuration(double seconds) { duration_ = seconds; }
    // Goto for a sequence driving its children: also moves a finished tween back.
    void Seek(double position);
    // Renders one instant of a cycle: `cycleTime` in [0, duration], `backwards` on the
    // return half of a yoyo.
    virtual void Render(double cycleTime, bool backwards);
    virtual void Begin();

private:
    double duration_;
    double delay_ = 0;
    Ease ease_ = Ease::OutQuad;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    Callback onStart_;
    Apply apply_;
    Callback onComplete_;
    const void* targetKey_ = nullptr;
    std::shared_ptr<LifeToken> life_;
    double position_ = 0;
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool detached_ = false;  // taken over by a sequence; the manager no longer drives it
};

using TweenRef = std::shared_ptr<Tween>;

}  // namespace engine
