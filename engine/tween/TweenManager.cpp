/*
 * Keeps a list of tweens and moves the active ones by a frame's time step. Callbacks run from
 * inside Update and may change the list, so Detach and Kill only mark tweens while updating_ is
 * set, and the sweep at the end drops them. Managers stack through previous_: destroying the
 * current one makes the one before it current again.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {
namespace {
TweenManager* current = nullptr;
}  // namespace

TweenManager::TweenManager() : previous_(current) {
    current = this;
}

TweenManager::~TweenManager() {
    if (current == this) {
        current = previous_;
    }
}

TweenManager* TweenManager::Current() {
    return current;
}

void TweenManager::Install(Engine& engine) {
    // The system holds a bare pointer, so the manager must outlive the engine's use of it.
    engine.AddSystem(Engine::Stage::Animation, [this](Engine& e) {
        Update(e.time().deltaTime(), e.time().unscaledDeltaTime());
    });
}

TweenRef TweenManager::Add(TweenRef tween) {
    if (tween) {
        tweens_.push_back(tween);
    }
    return tween;
}

TweenRef TweenManager::Detach(const TweenRef& tween) {
    if (!tween) {
        return tween;
    }
    tween->detached_ = true;
    // During an update the list is being walked: the update drops it when it ends.
    if (!updating_) {
        std::erase(tweens_, tween);
    }
    return tween;
}

void TweenManager::Update(double scaledDelta, double unscaledDelta) {
    // Tweens added by callbacks land behind `count` and wait for the next update.
    const std::size_t count = tweens_.size();
    updating_ = true;
    // The size is checked again because a callback may call KillAll and empty the list.
    for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
        // A copy, not a reference: it keeps the tween alive if a callback grows or clears the
        // list.
        TweenRef tween = tweens_[i];
        if (tween->active() && !tween->detached_) {
            tween->Advance(tween->unscaled() ? unscaledDelta : scaledDelta);
        }
    }
    updating_ = false;
    std::erase_if(tweens_, [](const TweenRef& t) { return !t->active() || t->detached_; });
}

int TweenManager::Kill(const void* target, bool complete) {
    int killed = 0;
    // Completing runs callbacks that may add tweens: walk a copy.
    const std::vector<TweenRef> snapshot = tweens_;
    for (const TweenRef& tween : snapshot) {
        // Activity is checked at each step, since completing one tween may end another. A null
        // target matches tweens bound to nothing, such as those from Value.
        if (tween->target() == target && tween->active()) {
            tween->Kill(complete);
            ++killed;
        }
    }
    if (updating_) {
        return killed;  // the running update drops them when it ends
    }
    std::erase_if(tweens_, [](const TweenRef& t) { return !t->active(); });
    return killed;
}

void TweenManager::KillAll() {
    for (const TweenRef& tween : tweens_) {
        // Killing without completion runs no callbacks, so the list can't change during this walk.
        tween->Kill(false);
    }
    tweens_.clear();
}

bool TweenManager::IsTweening(const void* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [target](const TweenRef& t) {
        // Finished tweens can stay listed until the update ends, so being listed is not enough.
        return t->target() == target && t->active();
    });
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                                  [](const TweenRef& t) { return t->active(); }));
}

}  // namespace engine
