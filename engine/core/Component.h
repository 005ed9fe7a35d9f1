#pragma once
// A component: behaviour attached to one GameObject, which owns it. The engine calls its hooks
// in a fixed order (see docs/architecture.md, "Frame order"):
//   Awake      once, when its object is first active in the hierarchy (at creation if it is)
//   OnEnable   each time it becomes enabled and its object active in the hierarchy
//   Start      once, before its first Update
//   FixedUpdate/Update/LateUpdate every frame while enabled and active, in creation order
//   OnDisable  each time it stops being enabled-and-active, and before destruction
//   OnDestroy  once, at the deferred destruction, if it was ever awake
// Routines started on a component stop when it is disabled or destroyed.

#include <cstdint>
#include <type_traits>

#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Time;

class Component : public Lifetime {
public:
    virtual ~Component();

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, awake, and its object active in the hierarchy: the hooks run.
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Deferred: the component goes away at the end of the frame.
    void Destroy();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* owner_ = nullptr;
    std::uint64_t order_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool pendingDestroy_ = false;
};

template <typename T>
concept ComponentType = std::is_base_of_v<Component, T>;

}  // namespace engine
