/*
 * Registers these hooks with the engine on enable, unregisters on disable.
 */
#include "engine/core/SceneHooks.h"

#include "engine/core/Engine.h"

namespace engine {

void SceneHooks::OnEnable() {
    engine().EnableHooks(*this);
}

void SceneHooks::OnDisable() {
    engine().DisableHooks(*this);
}

}  // namespace engine
