#pragma once
// The framework's process-wide runner of delayed routines, and the delayed and chained calls
// made on it.
//
//     CoroutineUtils::PlayCoroutine([] { ... }, 0.5);                  // in 0.5 s
//     CoroutineUtils::PlayManyCoroutine(1, 0.5, {a, b, c});            // at 1, 1.5 and 2 s
//     CoroutineUtils::PlayCoroutineRequire(act, 0.2, [] { return ready; });
//
// The runner is a component on an object named "CoroutineHandler" in the persistent scene of the
// running engine, made on first use. Switched off, it stops its routines and destroys itself;
// the next use makes a new one. Waits are in scaled time. Main thread only.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace framework {

class CoroutineHandler : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "CoroutineHandler";

    // The runner of the running engine, made when there is none; nullptr without an engine.
    static CoroutineHandler* instance();
    static engine::RoutineHandle StartStaticCoroutine(engine::Routine routine);
    static void StopStaticCoroutine(engine::RoutineHandle& handle);

protected:
    void OnDisable() override;
};

class CoroutineUtils {
public:
    using Action = std::function<void()>;

    static engine::RoutineHandle PlayCoroutine(Action action, double delay);
    static engine::RoutineHandle PlayManyCoroutine(double timeDelay, double timeBetween,
                                                   std::vector<Action> actions);
    // After `delay`, waits until `req()` holds (tested once a frame), then runs `action`.
    static engine::RoutineHandle PlayCoroutineRequire(Action action, double delay,
                                                      std::function<bool()> req);

    // The routines behind the calls above, for running on another component.
    static engine::Routine DelaySeconds(Action action, double delay);
    static engine::Routine DelayManySeconds(double timeDelay, double timeBetween,
                                            std::vector<Action> actions);
    static engine::Routine DelaySecondsAndRequire(Action action, double delay,
                                                  std::function<bool()> req);
    // Runs `action`, then waits one frame.
    static engine::Routine Do(Action action);
};

}  // namespace framework
