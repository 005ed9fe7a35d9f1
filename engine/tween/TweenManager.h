#pragma once
// Runs every live tween. The manager owns its tweens; the factories (Tweens.h) add theirs to
// the current manager and hand back a TweenRef. Advanced once per frame by an engine system
// in Stage::Animation (after routines, before late-update), each tween on scaled or unscaled
// time as it asks. Finished and killed tweens are dropped at the end of the advance.
//
// One manager runs at a time, like the Engine: `Current()` names it for the factories.
// Callbacks may make and kill tweens while the manager advances; a tween made during an
// advance first moves on the next one.

#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Engine;

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager* Current();

    // Adds the Stage::Animation system that advances this manager from `engine`'s time.
    void Install(Engine& engine);

    TweenRef Add(TweenRef tween);
    // Takes a tween back out (to be put into a sequence).
    TweenRef Detach(const TweenRef& tween);
    void Update(double scaledDelta, double unscaledDelta);

    // Every tween bound to `target`; with `complete` they jump to their ends first.
    int Kill(const void* target, bool complete = false);
    void KillAll();
    bool IsTweening(const void* target) const;
    std::size_t ActiveCount() const;

private:
    std::vector<TweenRef> tweens_;
    TweenManager* previous_ = nullptr;
    bool updating_ = false;
};

}  // namespace engine
