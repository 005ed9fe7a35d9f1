#pragma once
// A sequence: tweens and callbacks laid out on one timeline and played as one tween.
// `Append` puts a tween after everything so far, `Join` starts it with the last appended one,
// `Insert` at a given time. The sequence takes the tweens put in it over from the manager
// and drives them itself; it may loop, be delayed and have a completion callback like any
// tween. Its own ease is ignored.

#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence final : public Tween {
public:
    Sequence();
    // A sequence added to the current manager.
    static std::shared_ptr<Sequence> Create();

    Sequence& Append(TweenRef tween);
    Sequence& Join(TweenRef tween);
    Sequence& Insert(double at, TweenRef tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(Callback callback);

protected:
    void Render(double cycleTime, bool backwards) override;

private:
    struct Entry {
        double at;
        TweenRef tween;  // or
        Callback callback;
    };
    void Grow(double end);

    std::vector<Entry> entries_;
    double lastAppendStart_ = 0;
    double end_ = 0;
    double lastRendered_ = -1;
};

}  // namespace engine
