#include "game/scenes/BoardScreensScene.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/views/View.h"
#include "game/backend/FrontBackInterface.h"
#include "game/core/GameManager.h"
#include "game/play/BoardRenderer.h"
#include "game/play/JailUIController.h"
#include "game/play/MainBoardUIController.h"
#include "game/play/MovingCamera.h"
#include "game/player/SaveSeal.h"
#include "game/scenes/BoardPopups.h"
#include "game/scenes/BoardUiBuilder.h"
#include "game/scenes/HudBuilder.h"
#include "game/scenes/TokenSelectBuilder.h"
#include "game/scenes/TutorialBuilder.h"
#include "game/screens/FirstTokenScreenHandler.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/TutorialController.h"

namespace scenes {

using Enumerations::GameState;

namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loads the economy and the player's record on the first frame (after the game manager has
// subscribed to the data events) and keeps the backend clock on the device's UTC clock.
class BoardScreensStartup : public engine::Component {
public:
    std::string mutablesText;
    engine::Handle<BackendComms::FrontBackInterface> backend;
    // A new player chooses a first token.
    engine::Handle<FirstTokenScreenHandler> tokenSelect;

protected:
    void Start() override {
        Tick();
        GameManager* gm = GameManager::instance.Get();
        if (gm == nullptr || !backend) {
            return;
        }
        backend->LoadGameVarsFromText(mutablesText);
        const GameVariables& vars = backend->gameVars();
        std::string saved;
        if (gm->prefs != nullptr && gm->prefs->HasKey("pd")) {
            saved = gm->prefs->GetString("pd");
        }
        auto record = std::make_unique<PlayerData>();
        bool loaded = false;
        if (!saved.empty()) {
            try {
                record->UnwrapAndLoadFromJson(saved);
                loaded = true;
            } catch (const std::exception& e) {
                engine::Log::Warning(std::string("Saved record not usable: ") + e.what());
            }
        }
        if (!loaded) {
            record = std::make_unique<PlayerData>(
                "local-player",
                PlayerInventory(vars.startingrides, vars.startingrolls, vars.startingmoney));
            record->cBrd = "main";
        }
        gm->currentPD = std::move(record);
        GameManager::onPlayerDataLoaded.Raise();
        if (!loaded) {
            if (FirstTokenScreenHandler* tokens = tokenSelect.Get()) {
                tokens->OpenSelectTokenView(true);
            }
        }
    }
    void Update() override { Tick(); }

private:
    void Tick() {
        if (backend) {
            backend->serverUnixTime = engine().clock().UtcMilliseconds() / 1000;
        }
    }
};

// Carries the state changes the screens ask for, with the screens' part of each state's
// entry: the inputs, the top bar and the roll-dice button.
class ScreenStates : public engine::Component {
public:
    engine::Handle<NavigationManager> nav;
    engine::Handle<MainBoardUIController> hud;
    engine::Handle<engine::views::View> jailView;

    void GoToState(GameState state) {
        GameManager* gm = GameManager::instance.Get();
        if (gm == nullptr || gm->currentState == state) {
            return;
        }
        gm->currentState = state;
        engine::Log::Info(std::string("onEnterState ") + Name(state));
        MainBoardUIController* h = hud.Get();
        NavigationManager* n = nav.Get();
        switch (state) {
            case GameState::IDLE:
                if (gm->currentPD && gm->currentPD->ij && jailView) {
                    jailView->Show(true);
                }
                Block(h, false, n, false);
                if (n != nullptr) {
                    n->SetTopBarContentType(Enumerations::NavHeaderType::MAINGAME);
                }
                if (h != nullptr) {
                    h->ShowRollDiceButton();
                }
                break;
            case GameState::DICE:
                Block(h, true, n, true);
                if (h != nullptr) {
                    h->HideRollDiceButton();
                }
                break;
            case GameState::CONTENT:
            case GameState::UI:
                // The top bar's back button still works.
                Block(h, true, n, false);
                break;
            case GameState::PLAYERMOVE:
            case GameState::PASSBY:
            case GameState::LANDING:
            case GameState::TUTORIAL:
                Block(h, true, n, true);
                break;
        }
    }

private:
    static void Block(MainBoardUIController* h, bool hudBlocked, NavigationManager* n,
                      bool navBlocked) {
        if (h != nullptr) {
            h->BlockInput(hudBlocked);
        }
        if (n != nullptr) {
            n->BlockInput(navBlocked);
        }
    }

    static const char* Name(GameState s) {
        switch (s) {
            case GameState::IDLE:
                return "IDLE";
            case GameState::DICE:
                return "DICE";
            case GameState::PLAYERMOVE:
                return "PLAYERMOVE";
            case GameState::PASSBY:
                return "PASSBY";
            case GameState::LANDING:
                return "LANDING";
            case GameState::CONTENT:
                return "CONTENT";
            case GameState::UI:
                return "UI";
            case GameState::TUTORIAL:
                return "TUTORIAL";
        }
        return "?";
    }
};

}  // namespace

void BuildBoardScreensScene(engine::Scene& scene, engine::views::PopupManager& popups,
                            const BoardSceneSettings& settings) {
    engine::GameObject& netM = scene.CreateObject("netM");
    auto& backend = netM.AddComponent<BackendComms::FrontBackInterface>();

    engine::GameObject& gmObject = scene.CreateObject("GameManager");
    gmObject.SetActive(false);
    auto& gm = gmObject.AddComponent<GameManager>();
    gm.netM = netM;
    gm.jsonDataFile = ReadText(settings.assetFolder / "content" / "gamedata.json");
    const char* sealSetting = std::getenv(SaveSeal::KEY_VARIABLE);
    gm.saveSealKey = SaveSeal::KeyFromSetting(
        sealSetting != nullptr ? std::optional<std::string>(sealSetting) : std::nullopt,
        settings.assetFolder);
    gm.prefs = settings.prefs;
    gm.cloudSave = settings.cloudSave;
    gmObject.SetActive(true);

    engine::GameObject& startupObject = scene.CreateObject("Startup");
    startupObject.SetActive(false);
    auto& startup = startupObject.AddComponent<BoardScreensStartup>();
    startup.mutablesText = ReadText(settings.assetFolder / "title" / "mutables.json");
    startup.backend = backend;
    startupObject.SetActive(true);

    // The main camera over the board, and the board drawn through it.
    engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.transform().SetPosition({0, 14.0f, -13.5f});
    cameraObject.transform().SetLocalEulerAngles({50, 0, 0});
    auto& touch = cameraObject.AddComponent<TouchCameraController>();
    touch.fieldOfViewDegrees = 60;
    touch.maxHeight = 16;
    touch.useCustomClamp = false;
    auto& moving = cameraObject.AddComponent<MovingCamera>();
    engine::GameObject& tokenCam = scene.CreateObject("Token Cam");
    tokenCam.transform().SetPosition({0, 7, -6});
    tokenCam.transform().SetLocalEulerAngles({50, 0, 0});
    moving.tokenCam = tokenCam;
    auto& renderer = scene.CreateObject("Board").AddComponent<BoardRenderer>();
    renderer.cameraController = touch;

    RegisterBoardPopups(popups);
    BoardUi ui = BuildBoardUi(scene, popups);
    TutorialController& tutorial = BuildTutorial(ui);
    engine::views::View* tutorialView = tutorial.gameObject().GetComponent<engine::views::View>();
    Hud hud = BuildHud(ui, popups, tutorialView);
    FirstTokenScreenHandler& tokens = BuildTokenSelect(ui, popups, hud.controller);
    startup.tokenSelect = tokens;

    auto& states = scene.CreateObject("Screen States").AddComponent<ScreenStates>();
    states.nav = ui.navigation;
    states.hud = hud.controller;
    states.jailView = hud.jailView;
    ScreenStates* s = &states;
    auto go = [s](GameState state) { s->GoToState(state); };
    ui.navigation->goToState = go;
    hud.controller->goToState = go;
    tutorial.goToState = go;
}

void RegisterBoardScreensScene(engine::SceneRegistry& scenes, engine::views::PopupManager& popups,
                               const BoardSceneSettings& settings) {
    engine::views::PopupManager* manager = &popups;
    const BoardSceneSettings* s = &settings;
    scenes.Register(BOARD_SCENE_NAME, [manager, s](engine::Scene& scene) {
        BuildBoardScreensScene(scene, *manager, *s);
    });
}

}  // namespace scenes
