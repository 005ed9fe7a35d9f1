/*
 * Turns a position in seconds into a rendered value. Advance, Seek and a completing Kill all go
 * through Goto, which waits out the delay, calls Begin once, then either renders a point within a
 * cycle or renders the end and completes. A killed tween never moves again, while a completed one
 * can be reopened by Seek.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {
// Frame steps add up in floating point: 12 steps of 1/60 s fall a hair short of 0.2 s.
constexpr double TIME_EPSILON = 1e-9;
}  // namespace

Tween::Tween(double duration, Callback onStart, Apply apply)
    : duration_(duration > 0 ? duration : 0),
      onStart_(std::move(onStart)),
      apply_(std::move(apply)) {}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(double seconds) {
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    loops_ = count < 0 ? -1 : (count == 0 ? 1 : count);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(const void* key, std::shared_ptr<LifeToken> life) {
    targetKey_ = key;
    life_ = std::move(life);
    return *this;
}

double Tween::TotalDuration() const {
    if (loops_ < 0) {
        // A finite number, so a sequence can still add to it and clamp against it.
        return std::numeric_limits<double>::max();
    }
    return delay_ + duration_ * loops_;
}

bool Tween::TargetAlive() const {
    return !life_ || life_->alive;
}

void Tween::Kill(bool complete) {
    if (!active()) {
        return;
    }
    // Endless tweens and those with a dead target are just killed, without the completion
    // callback.
    if (complete && loops_ >= 0 && TargetAlive()) {
        Goto(TotalDuration());
        return;
    }
    killed_ = true;
}

void Tween::Seek(double position) {
    if (killed_) {
        return;
    }
    // Goto ignores completed tweens. Reaching the end again runs onComplete_ again.
    complete_ = false;
    Goto(position);
}

void Tween::Begin() {
    if (onStart_) {
        onStart_();
    }
}

void Tween::Render(double cycleTime, bool backwards) {
    if (!apply_) {
        return;
    }
    // Zero duration goes straight to the end value instead of dividing by zero.
    float t = duration_ > 0 ? static_cast<float>(cycleTime / duration_) : 1.0f;
    if (backwards) {
        // Mirrored before easing, so the way back retraces the same curve.
        t = 1.0f - t;
    }
    apply_(EaseValue(ease_, t));
}

void Tween::Goto(double position) {
    if (!active()) {
        return;
    }
    if (!TargetAlive()) {
        killed_ = true;
        return;
    }
    position_ = position;
    const double t = position - delay_;
    if (t < -TIME_EPSILON) {
        return;
    }
    if (!started_) {
        // Set first, so a Goto made from the start callback can't begin the tween twice.
        started_ = true;
        Begin();
    }
    const bool finite = loops_ >= 0;
    if (finite && t >= duration_ * loops_ - TIME_EPSILON) {
        // An even number of yoyo cycles ends on the start value: 2 cycles go out and back.
        const bool endsBackwards = loopType_ == LoopType::Yoyo && loops_ % 2 == 0;
        Render(endsBackwards ? 0.0 : duration_, false);
        complete_ = true;
        if (onComplete_) {
            // The callback may make new tweens or kill this one's target; it runs last, on a
            // copy, so it may replace itself.
            Callback done = onComplete_;
            done();
        }
        return;
    }
    double cycle = 0;
    double within = t;
    if (duration_ > 0) {
        // With duration 2 and t 3.5 this gives cycle 1 and within 1.5, so a yoyo renders backwards
        // at progress 0.25.
        cycle = std::floor(t / duration_);
        within = t - cycle * duration_;
    }
    const bool backwards = loopType_ == LoopType::Yoyo && static_cast<long long>(cycle) % 2 == 1;
    Render(within, backwards);
}

}  // namespace engine
