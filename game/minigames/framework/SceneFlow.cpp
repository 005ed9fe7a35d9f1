/*
 * Carries the game from one scene to the next behind a loading screen. A button or the start-up
 * routine finds the scene manager by its interface; it clears the shared StaticVariable::isLoaded
 * and starts a routine that shows the screen, requests the scene and waits twice: first for the
 * load or the animation's isDone, then for the flag, which MainManager raises. The flag must be
 * cleared before the request, or the screen would go down on an earlier scene's report. Map scenes
 * take a shorter path, added beside the active scene without the screen.
 */
#include "game/minigames/framework/SceneFlow.h"

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "game/minigames/framework/BackgroundPopup.h"
#include "game/minigames/framework/LogSystem.h"
#include "game/minigames/framework/RuntimeStorageData.h"
#include "game/minigames/framework/StaticVariable.h"
#include "game/minigames/framework/WaitForSecondCache.h"

namespace framework {

const char* SceneNameText(SceneName scene) {
    static const char* const NAMES[] = {"INIT", "MAIN", "GAME", "MODEL_1", "MODEL_2", "NULL"};
    const int index = static_cast<int>(scene);
    // NAMES is in the order of the SceneName values, so a new value needs its text at the same
    // index and a higher bound here. MODEL_2 is 4 and gives "MODEL_2"; a value cast from 9 gives
    // "NULL".
    return index >= 0 && index <= 5 ? NAMES[index] : "NULL";
}

// Loading screen.

void Loading::SetLoadType(TypeLoading type) {
    // Both forms are hidden before one is shown, so a change from bar to circle leaves no bar
    // behind. Either handle may be empty, and that form is then skipped.
    if (engine::ui::Slider* slider = bar.Get()) {
        slider->gameObject().SetActive(false);
    }
    if (engine::GameObject* spinner = circle.Get()) {
        spinner->SetActive(false);
    }
    typeLoading = type;
    if (type == TypeLoading::Circle && circle) {
        circle->SetActive(true);
    } else if (type == TypeLoading::Bar && bar) {
        // Not the full bar of the last load for the moment before this one starts filling.
        bar->SetValue(0);
        bar->gameObject().SetActive(true);
    }
}

void Loading::OnLoading() {
    // LoadSceneWithScreen polls this flag, so a true left from the last run would count as a
    // finished animation at once.
    isDone = false;
    // Only one animation may run: an older one still waiting would set isDone in the middle of the
    // new run.
    StopRoutine(running_);
    if (typeLoading == TypeLoading::Circle) {
        running_ = StartRoutine(CircleAnimation());
    } else if (typeLoading == TypeLoading::Bar) {
        running_ = StartRoutine(BarAnimation());
    }
}

void Loading::StopLoading() {
    StopRoutine(running_);
}

engine::Routine Loading::CircleAnimation() {
    co_await WaitForSecondCache::GetWFSCache(CIRCLE_SECONDS);
    isDone = true;
}

engine::Routine Loading::BarAnimation() {
    float value = 0;
    float counted = 0;
    barSteps = 0;
    while (value < 0.99f) {
        value += BAR_STEP;
        ++barSteps;
        // The bar moves before the wait, so it shows 0.01 at once. It is looked up at each step,
        // and without a slider the steps and their timing stay the same.
        if (engine::ui::Slider* slider = bar.Get()) {
            slider->SetValue(value);
        }
        co_await WaitForSecondCache::GetWFSCache(BAR_STEP_SECONDS);
        // Adds up the requested waits, not measured time: 100 steps and the closing wait log about
        // 1.01 s, however long the frames were.
        counted += static_cast<float>(BAR_STEP_SECONDS);
    }
    co_await WaitForSecondCache::GetWFSCache(BAR_STEP_SECONDS);
    counted += static_cast<float>(BAR_STEP_SECONDS);
    isDone = true;
    LogSystem::LogSuccess("Loading took " + std::to_string(counted) + " s");
}

// Scene loader.

const std::string* LoadSceneManager::EngineName(SceneName scene) const {
    const int index = GetIndexScene(scene);
    // NULL_ is 5 and the table has five entries, so it has no engine scene, like an entry left
    // empty. The pointer returned refers into sceneNames and is good only while that entry is
    // unchanged.
    if (index < 0 || index >= static_cast<int>(sceneNames.size()) || sceneNames[index].empty()) {
        return nullptr;
    }
    return &sceneNames[static_cast<std::size_t>(index)];
}

void LoadSceneManager::LoadMain() {
    StaticVariable::isLoaded = false;
    // Set at the request, so CurrentSceneName() already gives the target while the old scene is
    // still up.
    sceneName = SceneName::MAIN;
    LoadBehindScreen(SceneName::MAIN);
}

void LoadSceneManager::LoadGameplay() {
    StaticVariable::isLoaded = false;
    sceneName = SceneName::GAME;
    LoadBehindScreen(SceneName::GAME);
}

void LoadSceneManager::LoadBehindScreen(SceneName scene) {
    // A new request replaces the one under way, so two routines never show and hide the same
    // canvas. busy() follows this handle.
    StopRoutine(loading_);
    loading_ = StartRoutine(LoadSceneWithScreen(scene));
}

engine::Routine LoadSceneManager::LoadSceneWithScreen(SceneName scene) {
    Loading* loading = Services::Find<Loading>();
    const int index = GetIndexScene(scene);
    const TypeLoading type = index >= 0 && index < static_cast<int>(loadingTypes.size())
                                 ? loadingTypes[static_cast<std::size_t>(index)]
                                 : TypeLoading::Circle;
    if (loading != nullptr) {
        // The form is chosen before the canvas is shown, so the screen does not open with the form
        // of the previous load.
        loading->SetLoadType(type);
    }
    co_await WaitForSecondCache::GetWFSCache(STEP_SECONDS);
    if (engine::GameObject* screen = canvas.Get()) {
        screen->SetActive(true);
    }
    co_await WaitForSecondCache::GetWFSCache(STEP_SECONDS);

    const std::string* name = EngineName(scene);
    // Shared by the event callback and the wait's predicate, so neither depends on the other's
    // lifetime.
    auto loaded = std::make_shared<bool>(false);
    engine::ScopedSubscription<engine::Scene&> watch;
    if (name != nullptr) {
        // Subscribed before the load is requested, so the event cannot be missed however soon it
        // comes. The name is compared because another scene, such as a map, may finish loading
        // meanwhile.
        watch = engine::ScopedSubscription<engine::Scene&>(
            engine().onSceneLoaded, [loaded, target = *name](engine::Scene& s) {
                if (s.name() == target) {
                    *loaded = true;
                }
            });
        engine().LoadScene(*name);
    } else {
        LogSystem::LogError(std::string("No scene for ") + SceneNameText(scene));
    }
    // The waits below span frames in which the loading object may go, so it is tested through a
    // handle each time instead of through the raw pointer.
    engine::Handle<Loading> animation(loading);
    if (loading != nullptr) {
        loading->OnLoading();
    }
    // Named, not a temporary of the co_await: GCC 12 destroys such temporaries twice.
    std::function<bool()> loadedOrDone = [loaded, animation, type] {
        // Without a Loading object, done stays false and the load alone ends the wait. With the
        // circle, a load of 0.3 s ends it at about 0.3 s, and one of 3 s leaves it at the circle's
        // 1 s.
        const bool done = animation && animation->isDone;
        // The bar shows how far the load has come: it is not taken down part filled.
        return type == TypeLoading::Bar && animation ? *loaded && done : *loaded || done;
    };
    co_await engine::WaitUntil(loadedOrDone);
    if (Loading* l = animation.Get()) {
        l->StopLoading();
    }
    watch.Reset();
    co_await WaitForSecondCache::GetWFSCache(SETTLE_SECONDS);
    std::function<bool()> sceneStarted = [] { return StaticVariable::isLoaded; };
    // A loaded scene has not yet reported its start, so the screen stays up for this second
    // signal, even when the circle ended the first wait before the load did.
    co_await engine::WaitUntil(sceneStarted);
    if (engine::GameObject* screen = canvas.Get()) {
        screen->SetActive(false);
    }
}

void LoadSceneManager::LoadMap(SceneName ID) {
    sceneMap = ID;
    // The handle is not kept: busy() does not cover map loads, and a second call does not stop the
    // first.
    StartRoutine(LoadMapAdditive(ID));
}

engine::Routine LoadSceneManager::LoadMapAdditive(SceneName scene) {
    co_await WaitForSecondCache::GetWFSCache(STEP_SECONDS);
    const std::string* name = EngineName(scene);
    if (name == nullptr) {
        LogSystem::LogError(std::string("No scene for ") + SceneNameText(scene));
        co_return;
    }
    auto loaded = std::make_shared<bool>(false);
    engine::ScopedSubscription<engine::Scene&> watch(engine().onSceneLoaded,
                                                     [loaded, target = *name](engine::Scene& s) {
                                                         if (s.name() == target) {
                                                             *loaded = true;
                                                         }
                                                     });
    engine().LoadScene(*name, engine::LoadSceneMode::Additive);
    std::function<bool()> mapLoaded = [loaded] { return *loaded; };
    co_await engine::WaitUntil(mapLoaded);
}

void LoadSceneManager::UnloadCurrentMap() {
    sceneMap = SceneName::NULL_;
    // At the end of the frame, so that nothing of the frame still runs in a scene that goes.
    StartRoutine(UnloadMapsAtEndOfFrame());
}

engine::Routine LoadSceneManager::UnloadMapsAtEndOfFrame() {
    co_await engine::EndOfFrame();
    engine::Engine& e = engine();
    // Gathered first, so the walk over loadedScenes() is over before any scene is taken out. Every
    // scene but the active one goes, not just the last map requested.
    std::vector<engine::Scene*> others;
    for (const auto& scene : e.loadedScenes()) {
        if (scene.get() != e.activeScene()) {
            others.push_back(scene.get());
        }
    }
    for (engine::Scene* scene : others) {
        LogSystem::LogError(scene->name());
        e.UnloadScene(*scene);
    }
}

// Application manager.

void Manager::Start() {
    LogSystem::LogWarning("Create everyone");
    // Read before the gameplay scene is requested, because services there, such as SoundManager,
    // take their settings from this data.
    RuntimeStorageData::ReadAllData();
    StartRoutine(OpenGameplay());
}

engine::Routine Manager::OpenGameplay() {
    co_await WaitForSecondCache::GetWFSCache(1.0);
    // Looked up after the wait, not in Start, so a scene manager registered in the meantime is
    // found.
    if (ISceneManager* scenes = Services::Find<ISceneManager>()) {
        scenes->LoadGameplay();
    }
}

void Manager::OnObjectDestroyed() {
    // Quitting: the stored record is saved as it is.
    RuntimeStorageData::SaveAllData();
}

// Main manager.

void MainManager::Start() {
    StartRoutine(ReportStarted());
}

engine::Routine MainManager::ReportStarted() {
    co_await WaitForSecondCache::GetWFSCache(REPORT_DELAY_SECONDS);
    // Lets LoadSceneWithScreen pass its last wait and hide the screen.
    StaticVariable::isLoaded = true;
}

void MainManager::ShowPopup(PopupType type) {
    // Other popup types are ignored here.
    if (type == PopupType::OOPS_POPUP) {
        if (BackgroundPopup* stack = popup.Get()) {
            stack->ShowPopup(PopupType::OOPS_POPUP);
        }
    }
}

// Buttons.

void MainButton::BtnPlay() {
    if (ISceneManager* scenes = Services::Find<ISceneManager>()) {
        scenes->LoadGameplay();
    }
}

void MainButton::BtnHome() {
    if (ISceneManager* scenes = Services::Find<ISceneManager>()) {
        scenes->LoadMain();
    }
}

void MainButton::BtnRemoveScene() {
    if (ISceneManager* scenes = Services::Find<ISceneManager>()) {
        scenes->UnloadCurrentMap();
    }
}

void MainButton::BtnOosp() {
    if (MainManager* main = Services::Find<MainManager>()) {
        main->ShowPopup(PopupType::OOPS_POPUP);
    }
}

}  // namespace framework
