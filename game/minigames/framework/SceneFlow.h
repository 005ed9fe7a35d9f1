#pragma once
// The framework's own scene flow, for a game built as several scenes: a start scene, a main
// (menu) scene, a gameplay scene, and map scenes loaded on top of them.
//
//   Manager           (start scene, survives loads) reads the stored settings, waits a second
//                     and opens the gameplay scene
//   LoadSceneManager  (survives loads; found as ISceneManager) replaces the scene behind the
//                     loading screen and keeps the screen up until the new scene reports its
//                     start (StaticVariable::isLoaded); loads and unloads map scenes additively.
//                     Each scene has its form of the loading screen (loadingTypes, the circle
//                     unless set): the circle's wait ends at the load or after its second,
//                     whichever comes first; the bar always runs its 100 steps to the end, so
//                     it is never taken down part filled
//   Loading           (survives loads) the loading screen's animation: a spinning circle that
//                     runs one second, or a bar that fills in 100 steps of 0.01
//   MainManager       (each main and gameplay scene) reports the scene started a second after
//                     its own start; a scene without one keeps the loading screen up
//   MainButton        the buttons that open the scenes
//
// SceneName values are the framework's scene indices; each names a scene of the engine's
// registry through LoadSceneManager::sceneNames. All waits are routines on the managers, in
// scaled time, on the shared waits of WaitForSecondCache. Main thread only.

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "game/minigames/framework/DbService.h"
#include "game/minigames/framework/PopupUIComponent.h"
#include "game/minigames/framework/Services.h"

namespace engine::ui {
class Slider;
}

namespace framework {

class BackgroundPopup;

enum class SceneName { INIT = 0, MAIN = 1, GAME = 2, MODEL_1 = 3, MODEL_2 = 4, NULL_ = 5 };
// "INIT", ..., "NULL".
const char* SceneNameText(SceneName scene);

class ISceneManager {
public:
    virtual ~ISceneManager() = default;
    virtual void LoadMain() = 0;
    virtual void LoadGameplay() = 0;
    virtual void LoadMap(SceneName ID) = 0;
    virtual void UnloadCurrentMap() = 0;
    virtual bool IsLoading() const = 0;
    virtual float LoadingProgress() const = 0;
    virtual std::string CurrentSceneName() const = 0;
    virtual std::string CurrentMap() const = 0;
};

enum class TypeLoading { Bar = 0, Circle = 1 };

class Loading : public DbSingletonService {
public:
    static constexpr double CIRCLE_SECONDS = 1.0;
    static constexpr float BAR_STEP = 0.01f;
    static constexpr double BAR_STEP_SECONDS = 0.01;

    TypeLoading typeLoading = TypeLoading::Circle;
    engine::Handle<engine::ui::Slider> bar;
    engine::Handle<engine::GameObject> circle;
    bool isDone = false;
    // Steps the bar has taken in its last run.
    int barSteps = 0;

    // Shows the form of `type` (the bar from empty) and hides the other.
    void SetLoadType(TypeLoading type);
    void OnLoading();
    void StopLoading();

private:
    engine::Routine CircleAnimation();
    engine::Routine BarAnimation();
    engine::RoutineHandle running_;
};

class LoadSceneManager : public DbSingletonService, public ISceneManager {
public:
    static constexpr double STEP_SECONDS = 0.1;
    static constexpr double SETTLE_SECONDS = 0.5;

    // The loading screen's canvas (a root object the builder keeps alive across loads).
    engine::Handle<engine::GameObject> canvas;
    SceneName sceneName = SceneName::INIT;
    SceneName sceneMap = SceneName::NULL_;
    // The engine's scene for each SceneName below NULL.
    std::array<std::string, 5> sceneNames;
    // The loading screen's form while each scene loads.
    std::array<TypeLoading, 5> loadingTypes{TypeLoading::Circle, TypeLoading::Circle,
                                            TypeLoading::Circle, TypeLoading::Circle,
                                            TypeLoading::Circle};

    void LoadMain() override;
    void LoadGameplay() override;
    void LoadMap(SceneName ID) override;
    void UnloadCurrentMap() override;
    bool IsLoading() const override { return false; }
    float LoadingProgress() const override { return 1; }
    std::string CurrentSceneName() const override { return SceneNameText(sceneName); }
    std::string CurrentMap() const override { return SceneNameText(sceneMap); }
    static int GetIndexScene(SceneName scene) { return static_cast<int>(scene); }

    // Whether a load behind the loading screen is under way (request to hidden screen).
    bool busy() const { return loading_.running(); }

protected:
    void OnRegisterServices() override { Services::RegisterAs<ISceneManager>(*this); }

private:
    void LoadBehindScreen(SceneName scene);
    engine::Routine LoadSceneWithScreen(SceneName scene);
    engine::Routine LoadMapAdditive(SceneName scene);
    engine::Routine UnloadMapsAtEndOfFrame();
    const std::string* EngineName(SceneName scene) const;

    engine::RoutineHandle loading_;
};

class Manager : public DbSingletonService {
protected:
    void Start() override;
    void OnObjectDestroyed() override;

private:
    engine::Routine OpenGameplay();
};

class MainManager : public DbSceneService {
public:
    static constexpr double REPORT_DELAY_SECONDS = 1.0;

    engine::Handle<BackgroundPopup> popup;

    void ShowPopup(PopupType type);

protected:
    void Start() override;

private:
    engine::Routine ReportStarted();
};

class MainButton : public engine::Component {
public:
    void BtnPlay();
    void BtnHome();
    void BtnRemoveScene();
    void BtnOosp();
};

}  // namespace framework
