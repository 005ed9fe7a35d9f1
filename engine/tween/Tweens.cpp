/*
 * Builds tweens from a pair of callbacks: one reads the start value when the tween begins, the
 * other writes the blended value on each render. Position and scale go through MakeTween; rotation
 * has its own pair because angles wrap; Value needs only the writing half. All of them end in
 * AddToCurrentManager.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// Progress outside [0, 1] extrapolates, which is how overshooting eases pass the target and come
// back.
Vec3 LerpVec(const Vec3& a, const Vec3& b, float t) {
    return {LerpExact(a.x, b.x, t), LerpExact(a.y, b.y, t), LerpExact(a.z, b.z, t)};
}

// Euler angles the short way: the end is the start plus the wrapped difference per axis.
TweenRef RotateTween(Transform& target, Vec3 eulerTo, double seconds, bool local) {
    Transform* t = &target;
    // Shared, because the start callback fills these and the apply callback reads them later.
    auto start = std::make_shared<Vec3>();
    auto delta = std::make_shared<Vec3>();
    auto tween = std::make_shared<Tween>(
        seconds,
        [t, start, delta, eulerTo, local] {
            *start = local ? t->localEulerAngles() : t->eulerAngles();
            *delta = {DeltaAngle(start->x, eulerTo.x), DeltaAngle(start->y, eulerTo.y),
                      DeltaAngle(start->z, eulerTo.z)};
        },
        [t, start, delta, local](float e) {
            // From 350 to 10 degrees the difference is 20, so the angle runs up to 370 instead of
            // back through 180.
            const Vec3 v = *start + *delta * e;
            if (local) {
                t->SetLocalEulerAngles(v);
            } else {
                t->SetEulerAngles(v);
            }
        });
    // The callbacks hold a bare pointer; Goto checks this life token before it calls them. The key
    // is the Transform's address, which KillTweens looks for.
    tween->SetTarget(t, target.gameObject().lifeToken());
    return AddToCurrentManager(std::move(tween));
}

}  // namespace

TweenRef AddToCurrentManager(TweenRef tween) {
    if (TweenManager* manager = TweenManager::Current()) {
        return manager->Add(std::move(tween));
    }
    Log::Error("Tween made without a tween manager: it will not run");
    // Still returned, so settings chained on the result have a tween to act on.
    return tween;
}

TweenRef Move(Transform& target, Vec3 to, double seconds) {
    Transform* t = &target;
    return MakeTween<Vec3>(
        t, target.gameObject().lifeToken(), [t] { return t->position(); },
        [t](const Vec3& v) { t->SetPosition(v); }, to, seconds, LerpVec);
}

TweenRef LocalMove(Transform& target, Vec3 to, double seconds) {
    Transform* t = &target;
    return MakeTween<Vec3>(
        t, target.gameObject().lifeToken(), [t] { return t->localPosition(); },
        [t](const Vec3& v) { t->SetLocalPosition(v); }, to, seconds, LerpVec);
}

TweenRef Rotate(Transform& target, Vec3 eulerTo, double seconds) {
    return RotateTween(target, eulerTo, seconds, false);
}

TweenRef LocalRotate(Transform& target, Vec3 eulerTo, double seconds) {
    return RotateTween(target, eulerTo, seconds, true);
}

TweenRef Scale(Transform& target, Vec3 to, double seconds) {
    Transform* t = &target;
    return MakeTween<Vec3>(
        t, target.gameObject().lifeToken(), [t] { return t->localScale(); },
        [t](const Vec3& v) { t->SetLocalScale(v); }, to, seconds, LerpVec);
}

TweenRef Scale(Transform& target, float to, double seconds) {
    return Scale(target, Vec3{to, to, to}, seconds);
}

TweenRef Value(float from, float to, double seconds, std::function<void(float)> onUpdate) {
    // No target is set, so what onUpdate captures must live until the tween ends or is killed
    // through its TweenRef. onUpdate must be callable, as calling an empty std::function throws.
    // From 2 to 6, eased progress 0.25 gives 3.
    auto tween = std::make_shared<Tween>(
        seconds, nullptr,
        [from, to, onUpdate = std::move(onUpdate)](float e) { onUpdate(LerpExact(from, to, e)); });
    return AddToCurrentManager(std::move(tween));
}

int KillTweens(Transform& target, bool complete) {
    TweenManager* manager = TweenManager::Current();
    return manager != nullptr ? manager->Kill(&target, complete) : 0;
}

}  // namespace engine
