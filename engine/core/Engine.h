#pragma once
// The engine: owns the clock reading (Time), the scenes, the routine scheduler, the
// dispatcher and the frame loop. One Engine runs at a time; `Engine::Current()` names it for
// code that has no other way in (the game's class-wide managers).
//
// One frame (RunFrame), in this order:
//   1. time advances from the clock
//   2. input systems poll                  (Stage::Input)
//   3. the dispatcher delivers asynchronous results
//   4. fixed steps: FixedUpdate, then physics systems, as often as the fixed step fits
//   5. Start for components that have not started, then Update, in creation order
//   6. routines resume
//   7. animation systems advance           (Stage::Animation, tweens)
//   8. LateUpdate, in creation order
//   9. deferred destruction
//  10. render systems draw                 (Stage::Render)
//  11. end-of-frame routines resume
//  12. a requested scene load replaces the scene(s)

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class SceneHooks;

// Scene builders by name; a scene's build index is its position of registration.
class SceneRegistry {
public:
    using Builder = std::function<void(Scene&)>;
    void Register(std::string name, Builder builder);
    bool Has(std::string_view name) const;
    // -1 when unknown.
    int IndexOf(std::string_view name) const;
    const std::string* NameAt(int buildIndex) const;
    const Builder* Find(std::string_view name) const;
    std::size_t size() const { return entries_.size(); }

private:
    std::vector<std::pair<std::string, Builder>> entries_;
};

class Engine {
public:
    enum class Stage { Input, FixedStep, Animation, Render };
    using System = std::function<void(Engine&)>;

    // The engine reads `clock`, which must outlive it.
    explicit Engine(Clock& clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    Clock& clock() const { return clock_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Dispatcher& dispatcher() { return dispatcher_; }
    RoutineScheduler& routines() { return routines_; }
    SceneRegistry& scenes() { return registry_; }

    // Systems are engine-wide services that run in a stage of every frame, in the order added.
    void AddSystem(Stage stage, System system);

    // Seconds of one fixed step (physics), 0.02 by default.
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(double seconds);

    void RunFrame();
    // With a ManualClock: advances it by `step` and runs one frame, `frames` times.
    void StepFrames(ManualClock& clock, int frames, double step = 1.0 / 60.0);
    // Runs frames of `step` until `seconds` of clock time have passed.
    void Advance(ManualClock& clock, double seconds, double step = 1.0 / 60.0);

    // Scenes. Loads are carried out at the end of the current frame (or the next frame, when
    // asked between frames). An unknown name or index is logged and ignored.
    void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads a scene right away, outside any frame (start-up, tests).
    Scene& LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // An empty scene, not from the registry (tests, tools).
    Scene& CreateScene(std::string name);
    Scene* activeScene() const;
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }
    // The scene of objects that survive loads.
    Scene& persistentScene() { return *persistent_; }
    void UnloadScene(Scene& scene);

    // Raised after a scene has been built.
    Event<Scene&> onSceneLoaded;

    // The application was paused (sent to the background: its window minimised or out of
    // focus) or resumed. SetApplicationPaused raises onApplicationPause only on a change.
    Event<bool> onApplicationPause;
    void SetApplicationPaused(bool paused) {
        if (paused != applicationPaused_) {
            applicationPaused_ = paused;
            onApplicationPause.Raise(paused);
        }
    }
    bool applicationPaused() const { return applicationPaused_; }

    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Visits every object of every scene, persistent scene last.
    void ForEachScene(const std::function<void(Scene&)>& visit) const;

    // The hooks of the scene (or scene root) shown now: the most recently enabled SceneHooks
    // component still enabled, or null when no loaded object brings any.
    const SceneHooks* currentHooks() const { return hooks_.empty() ? nullptr : hooks_.back(); }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneHooks;

    void Register(Component& component);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void RunDestroyQueue();
    void EnableHooks(SceneHooks& hooks);
    void DisableHooks(SceneHooks& hooks);
    void RunPendingLoad();
    Scene& BuildScene(const std::string& name, LoadSceneMode mode);
    void TearDown(Scene& scene);
    template <typename Hook>
    void ForEachLiveComponent(Hook hook);

    Clock& clock_;
    Time time_;
    Dispatcher dispatcher_;
    RoutineScheduler routines_;
    SceneRegistry registry_;
    std::map<Stage, std::vector<System>> systems_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::vector<Component*> components_;  // creation order; nulls are compacted away
    std::vector<SceneHooks*> hooks_;      // enabled hooks, in the order they were enabled
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
    };
    std::optional<PendingLoad> pendingLoad_;
    std::uint64_t nextOrder_ = 1;
    double fixedDeltaTime_ = 0.02;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
    bool applicationPaused_ = false;
    Engine* previousCurrent_ = nullptr;
};

}  // namespace engine
