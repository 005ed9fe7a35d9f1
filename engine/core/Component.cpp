/*
 * Passes a component's requests on to its owner and the engine; `owner_` is followed unchecked, so
 * none of this works in a constructor, where it is still null.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

Engine& Component::engine() const {
    return owner_->engine();
}

const Time& Component::time() const {
    return owner_->engine().time();
}

bool Component::isActiveAndEnabled() const {
    return live_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    owner_->RefreshActivation();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // The routine is dropped here, and the caller gets an empty handle.
    if (!live_) {
        Log::Warning("StartRoutine on an inactive component of \"" + owner_->name() +
                     "\": the routine does not run");
        return {};
    }
    return engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    engine().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    engine().routines().StopAllOf(this);
}

void Component::Destroy() {
    // The flag is only read here, so calls made once destruction is pending do nothing.
    if (!pendingDestroy_) {
        owner_->engine().QueueDestroy(*this);
    }
}

}  // namespace engine
