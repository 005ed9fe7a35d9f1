/*
 * Runs the queue's BeginFrame in the engine's Input stage; the system holds only a reference, so
 * the queue must outlive it.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/InputQueue.h"

namespace engine {

void InstallInputSystem(Engine& engine, InputQueue& input) {
    engine.AddSystem(Engine::Stage::Input, [&input](Engine&) { input.BeginFrame(); });
}

}  // namespace engine
