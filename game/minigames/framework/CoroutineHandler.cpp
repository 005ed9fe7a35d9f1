#include "game/minigames/framework/CoroutineHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace framework {
namespace {

engine::Handle<CoroutineHandler>& Instance() {
    static engine::Handle<CoroutineHandler> handler;
    return handler;
}

}  // namespace

CoroutineHandler* CoroutineHandler::instance() {
    CoroutineHandler* handler = Instance().Get();
    // A runner being torn down (switched off this frame) is no runner.
    if (handler != nullptr && handler->isActiveAndEnabled() &&
        &handler->engine() == engine::Engine::Current()) {
        return handler;
    }
    engine::Engine* engine = engine::Engine::Current();
    if (engine == nullptr) {
        engine::Log::Error("no engine is running: delayed calls cannot run");
        return nullptr;
    }
    handler = &engine->persistentScene().CreateObject(OBJECT_NAME).AddComponent<CoroutineHandler>();
    Instance() = handler;
    return handler;
}

engine::RoutineHandle CoroutineHandler::StartStaticCoroutine(engine::Routine routine) {
    CoroutineHandler* handler = instance();
    return handler != nullptr ? handler->StartRoutine(std::move(routine)) : engine::RoutineHandle{};
}

void CoroutineHandler::StopStaticCoroutine(engine::RoutineHandle& handle) {
    if (CoroutineHandler* handler = Instance().Get()) {
        handler->StopRoutine(handle);
    }
}

void CoroutineHandler::OnDisable() {
    StopAllRoutines();
    gameObject().Destroy();
}

engine::RoutineHandle CoroutineUtils::PlayCoroutine(Action action, double delay) {
    return CoroutineHandler::StartStaticCoroutine(DelaySeconds(std::move(action), delay));
}

engine::RoutineHandle CoroutineUtils::PlayManyCoroutine(double timeDelay, double timeBetween,
                                                        std::vector<Action> actions) {
    return CoroutineHandler::StartStaticCoroutine(
        DelayManySeconds(timeDelay, timeBetween, std::move(actions)));
}

engine::RoutineHandle CoroutineUtils::PlayCoroutineRequire(Action action, double delay,
                                                           std::function<bool()> req) {
    return CoroutineHandler::StartStaticCoroutine(
        DelaySecondsAndRequire(std::move(action), delay, std::move(req)));
}

engine::Routine CoroutineUtils::DelaySeconds(Action action, double delay) {
    co_await engine::WaitSeconds(delay);
    if (action) {
        action();
    }
}

engine::Routine CoroutineUtils::DelayManySeconds(double timeDelay, double timeBetween,
                                                 std::vector<Action> actions) {
    co_await engine::WaitSeconds(timeDelay);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (i > 0) {
            co_await engine::WaitSeconds(timeBetween);
        }
        if (actions[i]) {
            actions[i]();
        }
    }
}

engine::Routine CoroutineUtils::DelaySecondsAndRequire(Action action, double delay,
                                                       std::function<bool()> req) {
    co_await engine::WaitSeconds(delay);
    co_await engine::WaitUntil(req);
    if (action) {
        action();
    }
}

engine::Routine CoroutineUtils::Do(Action action) {
    if (action) {
        action();
    }
    co_await engine::NextFrame();
}

}  // namespace framework
