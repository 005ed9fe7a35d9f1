#pragma once
// The tween factories: each makes a tween on a target, adds it to the current TweenManager
// and returns it for further settings (ease, delay, loops, callbacks). Start values are read
// when the tween starts (after its delay), so chained tweens pick up where the last ended.
// Tweens on a Transform are bound to its GameObject: kill them with Kill(&transform) or
// KillTweens(transform), and they stop by themselves when the object is destroyed.
//
// Without a current manager the tween is still made and returned, but nothing advances it
// (it is logged as an error).

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// World position.
TweenRef Move(Transform& target, Vec3 to, double seconds);
TweenRef LocalMove(Transform& target, Vec3 to, double seconds);
// World Euler angles, each axis the short way round.
TweenRef Rotate(Transform& target, Vec3 eulerTo, double seconds);
TweenRef LocalRotate(Transform& target, Vec3 eulerTo, double seconds);
// Local scale.
TweenRef Scale(Transform& target, Vec3 to, double seconds);
TweenRef Scale(Transform& target, float to, double seconds);
// A bare value from `from` to `to`; `onUpdate` gets each value.
TweenRef Value(float from, float to, double seconds, std::function<void(float)> onUpdate);
int KillTweens(Transform& target, bool complete = false);

// Building block for typed tweens (the UI's colour, fade and fill tweens use it): reads the
// start with `get` when it starts and writes `set(lerp(start, to, eased))`.
template <typename T>
TweenRef MakeTween(const void* key, std::shared_ptr<LifeToken> life, std::function<T()> get,
                   std::function<void(const T&)> set, T to, double seconds,
                   std::function<T(const T&, const T&, float)> lerp);

// Adds a made tween to the current manager.
TweenRef AddToCurrentManager(TweenRef tween);

template <typename T>
TweenRef MakeTween(const void* key, std::shared_ptr<LifeToken> life, std::function<T()> get,
                   std::function<void(const T&)> set, T to, double seconds,
                   std::function<T(const T&, const T&, float)> lerp) {
    auto start = std::make_shared<T>();
    auto tween = std::make_shared<Tween>(
        seconds, [start, get] { *start = get(); },
        [start, set, to, lerp](float e) { set(lerp(*start, to, e)); });
    tween->SetTarget(key, std::move(life));
    return AddToCurrentManager(std::move(tween));
}

// a * (1 - t) + b * t lands exactly on b at t = 1 (a + (b - a) * t may miss it by a bit).
inline float LerpExact(float a, float b, float t) {
    return a * (1.0f - t) + b * t;
}

}  // namespace engine
