#include "game/scenes/BoardScreensScene.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneHooks.h"
#include "engine/core/Transform.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/views/View.h"
#include "game/backend/FrontBackInterface.h"
#include "game/board/CategoryTile.h"
#include "game/board/GameBoards.h"
#include "game/board/QuorvaleBoard.h"
#include "game/board/ZoneCategoryTile.h"
#include "game/content/BoardInfo.h"
#include "game/content/BoardSizes.h"
#include "game/core/AchievementTracker.h"
#include "game/core/GameManager.h"
#include "game/core/GameStartupHandler.h"
#include "game/core/GameStateManager.h"
#include "game/minigames/delivery/CityData.h"
#include "game/minigames/framework/BGMController.h"
#include "game/play/BoardFraming.h"
#include "game/play/BoardRenderer.h"
#include "game/play/BoardTapInput.h"
#include "game/play/BoardWorldView.h"
#include "game/play/CollectRentAnimController.h"
#include "game/play/DiceController.h"
#include "game/play/JailUIController.h"
#include "game/play/MainBoardUIController.h"
#include "game/play/MovingCamera.h"
#include "game/play/PlayerController.h"
#include "game/play/PlayerToken.h"
#include "game/play/RidesUIController.h"
#include "game/player/SaveSeal.h"
#include "game/scenes/AccountPageBuilder.h"
#include "game/scenes/AnnouncementsBuilder.h"
#include "game/scenes/ArtPreload.h"
#include "game/scenes/BoardPopups.h"
#include "game/scenes/BoardUiBuilder.h"
#include "game/scenes/ConnectivityWatchBuilder.h"
#include "game/scenes/DashboardBuilder.h"
#include "game/scenes/DeliveryMiniGameBuilder.h"
#include "game/scenes/HudBuilder.h"
#include "game/scenes/LoadingFaderBuilder.h"
#include "game/scenes/MainGameBoardScene.h"
#include "game/scenes/RewardsStoreBuilder.h"
#include "game/scenes/ScreensFrontEnd.h"
#include "game/scenes/TileScreensBuilder.h"
#include "game/scenes/TokenSelectBuilder.h"
#include "game/scenes/TutorialBuilder.h"
#include "game/scenes/UiParts.h"
#include "game/scenes/VideoParts.h"
#include "game/screens/DashboardViewController.h"
#include "game/screens/FirstTokenScreenHandler.h"
#include "game/screens/FriendsListController.h"
#include "game/screens/GameStateSnapshot.h"
#include "game/screens/MyRewardsViewController.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/PartnerContentLayoutController.h"
#include "game/screens/TileContentView.h"
#include "game/screens/TutorialController.h"
#include "game/screens/UpgradeTileEventView.h"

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

// Starts the game on the first frame, after the game manager and the start-up handler have
// subscribed to the data events. With a backend client: signs in with the device id (or, when
// an earlier scene has signed the client in, plays on as that player), and the backend
// interface loads the economy and the record (a new game when there is none); if the sign-in
// fails, or the load gives up after its retries, the game starts offline. Offline: loads the
// shipped economy and the local record (else a new game) itself, keeping what the load already
// brought, and keeps the backend clock on the device's UTC clock.
class BoardScreensStartup : public engine::Component {
public:
    std::string mutablesText;
    engine::Handle<BackendComms::FrontBackInterface> backend;
    engine::Handle<GameStartupHandler> startup;
    BackendComms::BackendClient* client = nullptr;
    std::string deviceId;

protected:
    void Start() override {
        if (client == nullptr || !backend) {
            StartOffline();
            return;
        }
        engine::Handle<BoardScreensStartup> self(this);
        engine::Handle<BackendComms::FrontBackInterface> front = backend;
        backend->onLoadFailed = [self] {
            if (BoardScreensStartup* s = self.Get()) {
                s->StartOffline();
            }
        };
        if (client->isSignedIn()) {
            backend->OnLoginSuccess({client->playFabId(), false});
            return;
        }
        client->LoginWithAndroidDeviceID(
            deviceId, true,
            [front](const BackendComms::LoginResult& result) {
                if (BackendComms::FrontBackInterface* f = front.Get()) {
                    f->OnLoginSuccess(result);
                }
            },
            [self](const BackendComms::BackendError& error) {
                engine::Log::Error("Device sign-in failed, playing offline: " +
                                   error.GenerateErrorReport());
                if (BoardScreensStartup* s = self.Get()) {
                    s->StartOffline();
                }
            });
    }
    void Update() override {
        if (offline_) {
            Tick();
        }
    }

private:
    void StartOffline() {
        offline_ = true;
        Tick();
        GameManager* gm = GameManager::instance.Get();
        if (gm == nullptr || !backend) {
            return;
        }
        if (!backend->IsGameVarsLoaded()) {
            backend->LoadGameVarsFromText(mutablesText);
        }
        if (gm->currentPD) {
            return;  // the backend's record arrived before the load gave up
        }
        if (gm->prefs != nullptr && gm->prefs->HasKey("pd")) {
            auto record = std::make_unique<PlayerData>();
            try {
                record->UnwrapAndLoadFromJson(gm->prefs->GetString("pd"));
                gm->currentPD = std::move(record);
                GameManager::onPlayerDataLoaded.Raise();
                return;
            } catch (const std::exception& e) {
                engine::Log::Warning(std::string("Saved record not usable: ") + e.what());
            }
        }
        if (GameStartupHandler* s = startup.Get()) {
            s->StartNewGame();
        }
    }
    void Tick() {
        if (backend) {
            backend->serverUnixTime = engine().clock().UtcMilliseconds() / 1000;
        }
    }
    bool offline_ = false;
};

// The camera's anchor behind and above the token, where the camera flies at the start of a
// walk and which it follows while the token walks. On the main board it sits halfway between
// the token and the board's middle: the ring always turns inwards, so a view pulled towards
// the middle shows the tiles ahead and the next side instead of the table around the board,
// with the token off centre but clear of the top bar and the roll button. A partner board is
// small enough to be seen whole, so the anchor frames it in the open part of the frame, between
// the top bar and the roll button, from a steeper pitch: foreshortened less, the board fills
// more of that part, which is taller than it is wide.
class TokenCamAnchor : public engine::Component {
public:
    static constexpr float PITCH_DEGREES = 55.0f;
    static constexpr float WHOLE_BOARD_PITCH_DEGREES = 70.0f;
    // Boards whose half width is at most this are seen whole.
    static constexpr float WHOLE_BOARD_HALF = 2.4f;
    // Pixels kept between a board seen whole and the HUD or the frame's sides.
    static constexpr float WHOLE_BOARD_MARGIN = 8.0f;
    // Far enough forward that the far side's name plates stand below the buttons in the
    // board's top corners when the view rests on the start.
    engine::Vec3 offset{0, 6.5f, -3.9f};
    float pullToMiddle = 0.5f;
    // The camera a whole board is framed for (its field of view and frame).
    engine::Handle<TouchCameraController> camera;

protected:
    void Update() override {
        const PlayerController* player =
            GameBoards::instance ? GameBoards::instance->playerctl() : nullptr;
        if (player == nullptr) {
            return;
        }
        if (const int side = WholeBoardSide(); side > 0 && camera) {
            transform().SetLocalEulerAngles({WHOLE_BOARD_PITCH_DEGREES, 0, 0});
            transform().SetPosition(FramedPosition(side));
            return;
        }
        transform().SetLocalEulerAngles({PITCH_DEGREES, 0, 0});
        const engine::Vec3 t =
            const_cast<PlayerController*>(player)->Token().transform().position();
        const float keep = 1.0f - pullToMiddle;
        transform().SetPosition({t.x * keep + offset.x, offset.y, t.z * keep + offset.z});
    }

private:
    // The active board's side length when it is seen whole, else 0.
    static int WholeBoardSide() {
        const engine::GameObject* active = GameBoards::instance->GetActiveBoard();
        const QuorvaleBoard* board =
            active != nullptr ? active->GetComponent<QuorvaleBoard>() : nullptr;
        if (board == nullptr || board->sideLength < QuorvaleBoard::MIN_BOARD_SIZE) {
            return 0;
        }
        const float half = QuorvaleBoard::TileLocalPosition(0, 0, board->sideLength).x +
                           QuorvaleBoard::TILE_HEIGHT / 2;
        return half <= WHOLE_BOARD_HALF ? board->sideLength : 0;
    }
    engine::Vec3 FramedPosition(int side) {
        if (side != framedSide_) {
            engine::PerspectiveCamera view = camera->Camera();
            view.rotationDegrees = {WHOLE_BOARD_PITCH_DEGREES, 0, 0};
            const play::FrameBand band{scenes::TOP_BAR_HEIGHT + WHOLE_BOARD_MARGIN,
                                       view.viewport.y + view.viewport.h -
                                           scenes::BOTTOM_BAR_HEIGHT - scenes::ROLL_AREA_HEIGHT -
                                           WHOLE_BOARD_MARGIN,
                                       WHOLE_BOARD_MARGIN};
            framed_ = play::FrameSquare(view, BoardRenderer::DrawnHalf(side), band);
            framedSide_ = side;
        }
        return framed_;
    }

    int framedSide_ = 0;
    engine::Vec3 framed_;
};

// The jail rules switch a scene object on and off; the jail view follows it. The view's own
// ways out that only close it (to the store, escaping) switch the object off in turn, so the
// view stays closed until the next IDLE in jail shows it again. Another page up beside it
// (one the player opened as the token went to jail) keeps the view away until that page has
// gone: the jail view belongs over the board, never over a page.
class JailViewMirror : public engine::Component {
public:
    engine::Handle<engine::GameObject> jailUI;
    engine::Handle<engine::views::View> jailView;

protected:
    void Start() override {
        if (engine::views::View* view = jailView.Get()) {
            hideToken_ = view->onHideStart.SubscribeScoped([this] {
                if (jailUI && !givingWay_) {
                    jailUI->SetActive(false);
                }
            });
        }
    }
    void OnDestroy() override { hideToken_.Reset(); }
    void Update() override {
        engine::views::View* view = jailView.Get();
        if (!jailUI || view == nullptr) {
            return;
        }
        const bool inJail = jailUI->activeSelf();
        const bool wanted = inJail && !AnotherPageShown(*view);
        if (wanted && !view->visible()) {
            view->Show(true);
        } else if (!wanted && view->visible()) {
            // Giving way to a page leaves the player in jail: the view comes back after it.
            givingWay_ = inJail;
            view->Hide(true);
            givingWay_ = false;
        }
    }

private:
    // Whether a page other than the jail view is up among the jail view's siblings.
    static bool AnotherPageShown(const engine::views::View& view) {
        const engine::Transform* parent = view.transform().parent();
        if (parent == nullptr) {
            return false;
        }
        for (const auto& child : parent->gameObject().children()) {
            if (child.get() != &view.gameObject() && child->activeSelf() &&
                child->GetComponent<engine::views::View>() != nullptr) {
                return true;
            }
        }
        return false;
    }

    engine::ScopedSubscription<> hideToken_;
    bool givingWay_ = false;
};

// The achievement tracker on the game manager's object: main board category tiles (placed
// under the main board when it is built) check the titles at every level change, and each
// partner board's completion tries the weekly grand prize.
void WireAchievements(engine::GameObject& gmObject, engine::views::PopupManager& popups,
                      const BoardSceneObjects& objects, engine::UrlOpener* urlOpener) {
    auto& t = gmObject.AddComponent<AchievementTracker>();
    t.popups = &popups;
    t.openUrl = [urlOpener](const std::string& url) {
        if (urlOpener != nullptr) {
            urlOpener->Open(url);
        } else {
            engine::Log::Error("No URL opener to open " + url);
        }
    };
    engine::Handle<AchievementTracker> tracker(&t);
    for (const auto& child : objects.mainBoard->gameObject().children()) {
        auto* tile = child->GetComponent<CategoryTile>();
        if (tile == nullptr || dynamic_cast<ZoneCategoryTile*>(tile) != nullptr) {
            continue;
        }
        tile->onTileLevelChanged.Subscribe([tracker] {
            if (AchievementTracker* live = tracker.Get()) {
                live->CheckAndRegisterAchievements();
            }
        });
    }
    for (std::string_view slug : PARTNER_BOARD_SLUGS) {
        if (QuorvaleBoard* board = objects.boards->GetBoardBySlug(slug)) {
            board->onBoardComplete.Subscribe([tracker] {
                if (AchievementTracker* live = tracker.Get()) {
                    live->TrySubmitWeeklyGrandPrize();
                }
            });
        } else {
            engine::Log::Warning("no partner board \"" + std::string(slug) +
                                 "\" for the weekly grand prize");
        }
    }
}

}  // namespace

void BuildBoardScreensScene(engine::Scene& scene, engine::views::PopupManager& popups,
                            const BoardSceneSettings& settings) {
    // The backend interface is wired before it wakes, as its object stays inactive until then.
    engine::GameObject& netM = scene.CreateObject("netM");
    netM.SetActive(false);
    auto& backend = netM.AddComponent<BackendComms::FrontBackInterface>();
    backend.client = settings.client;
    backend.prefs = settings.prefs;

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
    // With a backend the record's cloud copy goes to the backend interface, and the player id
    // comes from the device sign-in.
    gm.cloudSave = settings.client != nullptr ? &backend : settings.cloudSave;
    gm.loggedInPId = settings.client != nullptr ? "" : "local-player";
    // The board's music, at the level the player's "BGM" switch asks for.
    auto& bgm = gmObject.AddComponent<framework::BGMController>();
    bgm.currentSceneBGMName = BOARD_SCENE_NAME;
    bgm.prefs = settings.prefs;
    gmObject.SetActive(true);

    // The main camera over the board, and the board drawn through it.
    engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.transform().SetPosition({0, 8.6f, -8.4f});
    cameraObject.transform().SetLocalEulerAngles({TokenCamAnchor::PITCH_DEGREES, 0, 0});
    auto& touch = cameraObject.AddComponent<TouchCameraController>();
    touch.fieldOfViewDegrees = 60;
    touch.minHeight = 3;
    touch.maxHeight = 11;
    auto& moving = cameraObject.AddComponent<MovingCamera>();
    // A short flight: the dice come to rest just before the walk, and the token should set off
    // as they settle rather than wait on a slow camera.
    moving.moveDuration = 0.35f;
    cameraObject.AddComponent<BoardTapInput>();
    engine::GameObject& tokenCam = scene.CreateObject("Token Cam");
    tokenCam.transform().SetLocalEulerAngles({TokenCamAnchor::PITCH_DEGREES, 0, 0});
    tokenCam.AddComponent<TokenCamAnchor>().camera = touch;
    moving.tokenCam = tokenCam;
    engine::GameObject& boardView = scene.CreateObject("Board View");
    auto& renderer = boardView.AddComponent<BoardRenderer>();
    renderer.cameraController = touch;
    renderer.popups = &popups;
    // The board drawn under the UI, its tiles pressed where they are drawn, and the game's
    // fields of the driver's `state`.
    auto& hooks = boardView.AddComponent<engine::SceneHooks>();
    // Under the fully shown dashboard, an opaque page over the whole screen, nothing of the
    // board would show.
    hooks.renderWorld = [view = engine::Handle<BoardRenderer>(&renderer), front = settings.front](
                            engine::DrawList& frame, const engine::FontMetrics& fonts) {
        const DashboardViewController* dashboard =
            front != nullptr ? front->dashboard.Get() : nullptr;
        if (dashboard != nullptr && dashboard->coversScreen()) {
            return;
        }
        if (const BoardRenderer* r = view.Get(); r != nullptr && r->isActiveAndEnabled()) {
            r->Render(frame, fonts);
        }
    };
    hooks.worldView = std::make_shared<BoardWorldView>();
    hooks.state = std::make_shared<GameStateSnapshot>();

    RegisterBoardPopups(popups);
    BoardUi ui = BuildBoardUi(scene, popups);
    BuildAccountPage(ui, backend, settings.prefs, settings.urlOpener);
    // The friends page lists the backend's friends whenever it shows.
    if (engine::views::View* friendsView = ui.navigation->view_Friends.Get()) {
        auto& friends = friendsView->gameObject().AddComponent<FriendsListController>();
        friends.client = settings.client;
        for (const auto& part : friendsView->gameObject().children()) {
            if (part->name() == "Content") {
                friends.list = engine::Handle<engine::ui::Text>(
                    part->GetComponentInChildren<engine::ui::Text>(true));
            }
        }
        engine::Handle<FriendsListController> handle(&friends);
        friendsView->onShowStart.Subscribe([handle] {
            if (FriendsListController* f = handle.Get()) {
                f->Refresh();
            }
        });
    }
    TutorialController& tutorial = BuildTutorial(ui);
    Hud hud = BuildHud(ui, popups, tutorial.gameObject().GetComponent<engine::views::View>());
    FirstTokenScreenHandler& tokens = BuildTokenSelect(ui, popups, hud.controller);
    scenes::BuildAnnouncements(ui, settings.urlOpener, settings.media, settings.imageDecoder);
    // The board's names keep clear of the HUD's controls over it.
    for (const auto& [root, name] :
         {std::pair{ui.canvas, "Top Bar"}, std::pair{ui.canvas, "Bottom Bar"},
          std::pair{ui.boardHudRoot, "News"}, std::pair{ui.boardHudRoot, "Tutorial"},
          std::pair{ui.boardHudRoot, "Roll Dice"}, std::pair{ui.boardHudRoot, "Dice CD Tab"}}) {
        if (engine::Transform* control = root->transform().Find(name)) {
            renderer.hudControls.emplace_back(&control->gameObject());
        } else {
            engine::Log::Error(std::string("no HUD control \"") + name +
                               "\" for the board to keep clear of");
        }
    }
    settings.tileScreens->urlOpener = settings.urlOpener;
    settings.tileScreens->Build(ui, popups);

    ScreensFrontEnd& front = *settings.front;
    {
        ScreensFrontEnd* f = &front;
        scenes::BuildRewardsStore(
            ui, popups, front, [f](const Reward& reward) { f->ShowL3AsGenericReward(reward); },
            {settings.reports, settings.clipboard, settings.urlOpener, &tokens});
        DashboardWiring dashboard;
        dashboard.screens = &front;
        dashboard.openReward = [f](const Reward& reward) { f->ShowL3AsGenericReward(reward); };
        if (engine::Transform* rewards = ui.viewsRoot->transform().Find("Rewards View")) {
            if (auto* list = rewards->gameObject().GetComponent<MyRewardsViewController>()) {
                dashboard.makeRewardEntry = list->p_RewardsItem;
            }
        }
        BuildDashboard(ui, popups, dashboard);
    }
    front.popups = &popups;
    front.nav = ui.navigation;
    front.hud = hud.controller;
    front.camera = moving;
    front.renderer = renderer;
    front.tokens = tokens;
    front.dashboard = engine::Handle<DashboardViewController>(ui.dashboard);
    front.goBanners = hud.collectGoAnimView;
    front.plainBanners = hud.collectPlainAnimView;
    front.houseBanners = hud.collectHouseAnimView;
    front.hotelBanners = hud.collectHotelAnimView;
    front.journey = settings.tileScreens;
    front.fader = BuildLoadingFader(*ui.canvas);

    BoardSizes sizes =
        BoardSizes::FromJsonText(ReadText(settings.assetFolder / "content" / "boards.json"));
    BoardSceneObjects objects = BuildBoardObjects(
        scene, gm, sizes, {&front, &front, settings.reports, settings.tileBackend});
    // The board's rules switch the HUD's own roll button; the dice show through the renderer.
    objects.boards->diceBtn = hud.controller->diceBtn->gameObject();
    WireAchievements(gmObject, popups, objects, settings.urlOpener);
    // A newly earned title shows on its dashboard header at once.
    if (auto* tracker = gmObject.GetComponent<AchievementTracker>()) {
        tracker->updateMainDashTitles = [dashboard = front.dashboard] {
            if (DashboardViewController* d = dashboard.Get()) {
                d->UpdateMainDashTitles();
            }
        };
    }
    renderer.dice = objects.dice;
    auto& jail = scene.CreateObject("Jail View Mirror").AddComponent<JailViewMirror>();
    jail.jailUI = objects.jailUI;
    jail.jailView = hud.jailView;

    auto go = [](GameState state) { GameStateManager::GoToState(state); };
    ui.navigation->goToState = go;
    hud.controller->goToState = go;
    tutorial.goToState = go;
    hud.controller->rollDiceAndTakeTurn = [] { GameBoards::Get().RollDiceButtonPressed(); };
    auto travel = [](const std::string& board) { GameBoards::Get().GoToNewBoardUsingRide(board); };
    hud.rides->goToNewBoardUsingRide = travel;
    hud.jailRides->goToNewBoardUsingRide = travel;
    // Escaping closes the jail view and leaves the player in jail: only a ride takes the token
    // out, and a jailed player rolls on (passing the start tile pays nothing meanwhile).
    engine::Handle<engine::views::View> jailView(hud.jailView);
    hud.jail->escape = [jailView] {
        if (engine::views::View* view = jailView.Get()) {
            view->Hide(true);
        }
    };
    hud.jailRides->setInJail = [](bool inJail) {
        if (PlayerController* player = GameBoards::Get().playerctl()) {
            player->SetInJail(inJail);
        }
    };

    // The delivery ride, the type-C level 2 of tile "F5", in place of the board behind a fader.
    DeliverySettings deliverySettings;
    deliverySettings.city = std::make_shared<const delivery::CityData>(
        delivery::CityData::FromFile(settings.assetFolder / delivery::CITY_FILE));
    deliverySettings.prefs = settings.prefs;
    deliverySettings.reports = settings.reports;
    const DeliveryMiniGame deliveryGame = BuildDeliveryMiniGame(scene, deliverySettings);
    engine::views::View& minigameFader = BuildMinigameFader(scene);
    if (UpgradeTileEventView* journey = settings.tileScreens->journey.Get()) {
        if (TileContentView* typeC = journey->l2c_content.Get()) {
            typeC->fp_MiniGame = deliveryGame.root;
            typeC->fader = minigameFader;
            typeC->ctlr = bgm;
            typeC->reports = settings.reports;
            typeC->boardParts = {engine::Handle<engine::GameObject>(&cameraObject),
                                 engine::Handle<engine::GameObject>(&renderer.gameObject()),
                                 engine::Handle<engine::GameObject>(ui.canvas)};
            if (engine::GameObject* events = scene.Find("geCanvas")) {
                typeC->boardParts.emplace_back(events);
            }
        }
    }

    // The partner pages fit their pictures' frames to the pictures' sizes.
    if (engine::SpriteLibrary* sprites = settings.sprites) {
        auto size = [sprites](const engine::SpriteRef& ref) {
            if (!sprites->Has(ref.atlas, ref.name)) {
                return engine::Vec2{0, 0};
            }
            const engine::Sprite& sprite = sprites->Get(ref);
            return engine::Vec2{sprite.width(), sprite.height()};
        };
        scene.ForEachObject([&size](engine::GameObject& object) {
            for (auto* layout : object.GetComponents<PartnerContentLayoutController>()) {
                layout->pictureSize = size;
            }
        });
        PreloadBoardArt(scene, *sprites);
    }
    // The content pages' videos: the built-in films, the board's music, the reports and the
    // full-screen movie player.
    scenes::BuildFullScreenMovie(scene);
    if (UpgradeTileEventView* journey = settings.tileScreens->journey.Get()) {
        for (TileContentView* page :
             {journey->l1_content.Get(), journey->l2a_content.Get(), journey->l2b_content.Get()}) {
            if (page != nullptr) {
                page->mediaFolder = settings.assetFolder / "media";
                page->ctlr = bgm;
                page->reports = settings.reports;
            }
        }
    }

    engine::GameObject& startupObject = scene.CreateObject("Startup");
    startupObject.SetActive(false);
    auto& startup = startupObject.AddComponent<BoardScreensStartup>();
    startup.mutablesText = ReadText(settings.assetFolder / "title" / "mutables.json");
    startup.backend = backend;
    startup.startup = objects.startup;
    startup.client = settings.client;
    startup.deviceId = settings.deviceId;
    backend.startupHandler = objects.startup;
    netM.SetActive(true);
    startupObject.SetActive(true);
    // A networked backend is watched: the player is told when it stops answering.
    BuildConnectivityWatch(scene, settings.probeUrl);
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
