// A returning player's board scene as the game runs it: the in-process backend on a real SQLite
// file, the device sign-in, the record and the economy loaded from it on the manual clock, each
// answer on the frame after it was asked for (as in a driven run). Until the record is in use
// and the economy is loaded the board must neither report a turn state nor let a press reach
// the roll button; from the first frame that reports IDLE, the roll button takes the press.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WorkerThread.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/views/Popup.h"
#include "engine/views/UiPlatform.h"
#include "game/backend/BackendClient.h"
#include "game/backend/BackendTransport.h"
#include "game/backend/EmbeddedBackend.h"
#include "game/backend/FrontBackInterface.h"
#include "game/board/GameBoards.h"
#include "game/core/GameManager.h"
#include "game/core/GameStartupHandler.h"
#include "game/player/PlayerData.h"
#include "game/scenes/BoardScreensScene.h"
#include "game/scenes/ScreensFrontEnd.h"
#include "game/scenes/TileScreensBuilder.h"
#include "game/screens/GameStateSnapshot.h"
#include "server/Settings.h"
#include "tests/engine/ui/FixedFonts.h"
#include "tests/game/support/AssetText.h"
#include "tests/game/support/BoardSceneFixture.h"
#include "tests/game/support/GameFixture.h"

namespace {

constexpr const char* DEVICE_ID = "device-returning";
constexpr int MAX_START_FRAMES = 60;

// One run of the game on the shared backend and data folder: its own engine, UI, client and
// board scene, as one process start would have. `beforeBoard` runs with the client before the
// board's scene loads, as an earlier scene of the run would.
class GameRun : public gametest::BoardSceneRun {
public:
    // `endpoint`, when given, stands between the client and the backend (to fail calls).
    GameRun(BackendComms::EmbeddedBackend& backend, const std::filesystem::path& deviceFolder,
            const std::function<void(GameRun&)>& beforeBoard = {},
            const std::function<BackendComms::ServiceEndpoint(BackendComms::ServiceEndpoint)>&
                endpoint = {})
        : prefs(deviceFolder) {
        client = std::make_unique<BackendComms::BackendClient>(
            std::make_unique<BackendComms::InProcessBackendTransport>(
                engine.dispatcher(), endpoint ? endpoint(backend.Endpoint()) : backend.Endpoint()),
            "QRV1");
        settings.prefs = &prefs;
        settings.client = client.get();
        settings.deviceId = DEVICE_ID;
        RegisterBoardScene();
        if (beforeBoard) {
            beforeBoard(*this);
        }
        LoadBoardScene();
    }
    ~GameRun() { CloseBoardScene(true); }

    // One frame once every answer asked for so far is waiting, as the driver runs them.
    void Frame() {
        ASSERT_TRUE(engine::WorkerThread::WaitUntilAllIdle());
        engine.StepFrames(clock, 1);
    }
    // Frames of a tenth of a second until `seconds` have passed or `done` holds.
    void FramesFor(double seconds, const std::function<bool()>& done) {
        for (double t = 0; t < seconds && !done(); t += 0.1) {
            ASSERT_TRUE(engine::WorkerThread::WaitUntilAllIdle());
            engine.StepFrames(clock, 1, 0.1);
        }
    }
    nlohmann::json State() const { return nlohmann::json::parse(snapshot.StateJson()); }
    static GameManager* Manager() { return GameManager::instance.Get(); }
    // The centre of the roll button on the screen, and what a press there reaches.
    engine::Vec2 RollButtonCentre() const {
        const engine::GameObject* button = GameBoards::Get().diceBtn.Get();
        const engine::Rect& r = button->GetComponent<engine::ui::RectTransform>()->screenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    engine::GameObject* PressedAtRollButton() { return platform.ui.Raycast(RollButtonCentre()); }
    bool RollButtonTakesAPress() {
        const engine::GameObject* hit = PressedAtRollButton();
        return hit != nullptr && hit == GameBoards::Get().diceBtn.Get();
    }
    void Tap(engine::Vec2 at) {
        platform.input.PushTouch(1, engine::TouchPhase::Began, at);
        Frame();
        platform.input.PushTouch(1, engine::TouchPhase::Ended, at);
        Frame();
    }
    std::vector<std::string> VisiblePopups() {
        std::vector<std::string> names;
        for (engine::views::Popup* p : platform.popups.VisiblePopups()) {
            names.push_back(p->popupName);
        }
        return names;
    }

    engine::PreferenceStore prefs;
    std::unique_ptr<BackendComms::BackendClient> client;
    GameStateSnapshot snapshot;
};

class BoardStartupSceneTest : public ::testing::Test {
protected:
    BoardStartupSceneTest() {
        engine::Log::SetStderrEnabled(false);
        gametest::InstallShippedSeal();
        server::Settings serverSettings;
        serverSettings.passwordCost = server::crypto::PasswordCost::Minimum();
        // The service keeps the game's time, as the embedded backend of a driven run does.
        serverSettings.clock = [] { return engine::ManualClock().UtcMilliseconds() / 1000; };
        backend = std::make_unique<BackendComms::EmbeddedBackend>(
            folder.path() / BackendComms::EmbeddedBackend::DATABASE_FILE_NAME,
            gametest::AssetRoot(), serverSettings);
        std::filesystem::create_directories(DeviceFolder());
        // The first run makes the player: a new game, saved locally and to the backend.
        GameRun first(*backend, DeviceFolder());
        for (int i = 0; i < MAX_START_FRAMES && !IsReady(); ++i) {
            first.Frame();
        }
        EXPECT_TRUE(IsReady()) << "the first run started no game";
        for (int i = 0; i < 5; ++i) {
            first.Frame();
        }
        // A returning player made the first token choice (a player who left it open is
        // offered it again, which covers the board).
        GameStartupHandler::FirstChoiceMade(&first.prefs);
        firstRunState = first.State();
    }
    ~BoardStartupSceneTest() override { engine::Log::SetStderrEnabled(true); }

    std::filesystem::path DeviceFolder() const { return folder.path() / "device"; }
    // The record is there and the economy it is played with too.
    static bool IsReady() {
        const GameManager* gm = GameRun::Manager();
        return gm != nullptr && gm->currentPD && gm->frntBkInterface() != nullptr &&
               gm->frntBkInterface()->IsGameVarsLoaded();
    }

    engine::ScopedLogCapture log;
    gametest::TempFolder folder;
    std::unique_ptr<BackendComms::EmbeddedBackend> backend;
    nlohmann::json firstRunState;
};

TEST_F(BoardStartupSceneTest, AReturningPlayersBoardIsIdleOnlyOnceItsRollButtonCanBePressed) {
    GameRun run(*backend, DeviceFolder());
    run.Frame();
    EXPECT_TRUE(run.State()["state"].is_null()) << run.State().dump();
    EXPECT_FALSE(run.RollButtonTakesAPress());

    int idleFrame = -1;
    for (int frame = 1; frame < MAX_START_FRAMES && idleFrame < 0; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const nlohmann::json state = run.State();
        const GameManager* gm = GameRun::Manager();
        ASSERT_NE(gm, nullptr);
        if (state["state"] == "IDLE") {
            idleFrame = frame;
            ASSERT_TRUE(gm->currentPD);
            ASSERT_TRUE(gm->frntBkInterface()->IsGameVarsLoaded());
            EXPECT_FALSE(state["playerId"].is_null());
            EXPECT_FALSE(state["activeToken"].is_null());
            EXPECT_TRUE(run.RollButtonTakesAPress());
        } else {
            EXPECT_TRUE(state["state"].is_null()) << state.dump();
            EXPECT_FALSE(run.RollButtonTakesAPress())
                << "the roll button is live before the game can play: record "
                << (gm->currentPD ? "in" : "not in") << ", economy "
                << (gm->frntBkInterface()->IsGameVarsLoaded() ? "loaded" : "not loaded");
            run.Frame();
        }
    }
    ASSERT_GT(idleFrame, 0) << "the board never became ready: " << run.State().dump();

    // The first IDLE is real: a press on the roll button takes a roll.
    const int rolls = run.State()["rolls"];
    run.Tap(run.RollButtonCentre());

    EXPECT_EQ(run.State()["rolls"], rolls - 1);
    EXPECT_EQ(run.State()["state"], "DICE");
}

TEST_F(BoardStartupSceneTest, ATapOnTheRollButtonWhileLoadingNeitherRollsNorSaysThereAreNoDice) {
    GameRun run(*backend, DeviceFolder());
    run.Frame();
    ASSERT_FALSE(IsReady());
    run.Tap(run.RollButtonCentre());
    EXPECT_EQ(run.VisiblePopups(), std::vector<std::string>{});
    for (int i = 0; i < MAX_START_FRAMES && !IsReady(); ++i) {
        run.Frame();
    }
    ASSERT_TRUE(IsReady());
    for (int i = 0; i < 30; ++i) {
        run.Frame();
    }
    const nlohmann::json state = run.State();
    EXPECT_EQ(state["state"], "IDLE");
    EXPECT_EQ(run.VisiblePopups(), std::vector<std::string>{});
    EXPECT_EQ(state["playerId"], firstRunState["playerId"]);
    EXPECT_EQ(state["rolls"], firstRunState["rolls"]) << "no roll was taken while loading";
    EXPECT_EQ(state["location"], firstRunState["location"]);
}

// A scene before the board (the landing page) signs the player in; the board plays on as that
// player with the same session, without a sign-in of its own.
TEST_F(BoardStartupSceneTest, ABoardLoadedAfterASignInPlaysAsThatPlayerWithoutSigningInAgain) {
    std::string signedIn;
    std::filesystem::create_directories(folder.path() / "other-device");
    GameRun run(*backend, folder.path() / "other-device", [&](GameRun& r) {
        bool done = false;
        r.client->RegisterPlayFabUser(
            "landing@example.com", "landing-pass", "landing_player",
            [&](const BackendComms::RegisterResult& result) {
                signedIn = result.playFabId;
                done = true;
            },
            [&](const BackendComms::BackendError& e) {
                ADD_FAILURE() << e.GenerateErrorReport();
                done = true;
            });
        for (int i = 0; i < MAX_START_FRAMES && !done; ++i) {
            r.Frame();
        }
    });
    ASSERT_FALSE(signedIn.empty());
    ASSERT_TRUE(run.client->isSignedIn());
    for (int i = 0; i < MAX_START_FRAMES && !IsReady(); ++i) {
        run.Frame();
    }
    ASSERT_TRUE(IsReady()) << run.State().dump();
    EXPECT_EQ(run.State()["playerId"], signedIn);
    EXPECT_EQ(GameRun::Manager()->loggedInPId, signedIn);
    EXPECT_EQ(run.client->playFabId(), signedIn);
    EXPECT_NE(signedIn, firstRunState["playerId"]) << "the device's own account was used";
    EXPECT_FALSE(log.Sink().Contains("Device sign-in failed"));
}

// The record the device holds, as its preference store has it.
std::string LocalRecordText(const std::filesystem::path& deviceFolder) {
    engine::PreferenceStore prefs(deviceFolder);
    return prefs.GetString("pd");
}

TEST_F(BoardStartupSceneTest, ADeviceUnknownToANewDatabaseKeepsItsRecordAsideAndSaysSo) {
    const std::string before = LocalRecordText(DeviceFolder());
    ASSERT_FALSE(before.empty());
    // The same device, now pointed at a service whose database is new.
    server::Settings serverSettings;
    serverSettings.passwordCost = server::crypto::PasswordCost::Minimum();
    serverSettings.clock = [] { return engine::ManualClock().UtcMilliseconds() / 1000; };
    std::filesystem::create_directories(folder.path() / "restored");
    BackendComms::EmbeddedBackend fresh(folder.path() / "restored" / "backend.db",
                                        gametest::AssetRoot(), serverSettings);
    GameRun run(fresh, DeviceFolder());
    for (int i = 0; i < MAX_START_FRAMES && !IsReady(); ++i) {
        run.Frame();
    }
    ASSERT_TRUE(IsReady());
    EXPECT_NE(run.State()["playerId"], firstRunState["playerId"]) << "a new account plays";
    run.FramesFor(5.0, [&] {
        const auto shown = run.VisiblePopups();
        return std::find(shown.begin(), shown.end(), GameStartupHandler::PROGRESS_KEPT_POPUP) !=
               shown.end();
    });
    const auto shown = run.VisiblePopups();
    EXPECT_NE(std::find(shown.begin(), shown.end(), GameStartupHandler::PROGRESS_KEPT_POPUP),
              shown.end())
        << "the player is not told";
    // The earlier record is kept whole beside the new game, which saves over "pd".
    const std::string keptKey =
        "pdKept." + std::to_string(engine::ManualClock().UtcMilliseconds() / 1000);
    EXPECT_EQ(run.prefs.GetString(keptKey), before);
    PlayerData kept;
    kept.UnwrapAndLoadFromJson(run.prefs.GetString(keptKey));
    EXPECT_EQ(kept.playerId(), firstRunState["playerId"].get<std::string>());
}

struct LoadFailure {
    const char* name;
    const char* operation;
    int status;
    const char* body;
    int failures;  // answers that fail before the service answers properly
    bool offline;  // the game ends up playing offline on the local record
};

void PrintTo(const LoadFailure& c, std::ostream* out) {
    *out << c.name;
}

class LoadFailureTest : public BoardStartupSceneTest,
                        public ::testing::WithParamInterface<LoadFailure> {};

constexpr const char* BUSY =
    R"({"code":500,"status":"InternalServerError","error":"InternalServerError","errorCode":1110,"errorMessage":"busy"})";

TEST_P(LoadFailureTest, TheLoadIsAskedAgainAndAfterABoundTheGameStartsOffline) {
    const LoadFailure& c = GetParam();
    auto left = std::make_shared<int>(c.failures);
    GameRun run(*backend, DeviceFolder(), {}, [&c, left](BackendComms::ServiceEndpoint real) {
        return [&c, left, real](const std::string& operation, const std::string& body,
                                const std::string& ticket) {
            if (operation == c.operation && *left > 0) {
                --*left;
                return BackendComms::TransportAnswer{c.status, c.body, {}};
            }
            return real(operation, body, ticket);
        };
    });
    // The retries wait 1, 2, 4 and 8 s: 20 s is past the bound.
    run.FramesFor(20.0, [] { return IsReady(); });
    ASSERT_TRUE(IsReady()) << "the game stayed on the loading screen";
    EXPECT_EQ(run.State()["playerId"], firstRunState["playerId"]);
    EXPECT_EQ(GameRun::Manager()->currentPD->inventory().moneyBalance(),
              firstRunState["money"].get<std::int32_t>());
    EXPECT_EQ(log.Sink().Contains("playing offline"), c.offline);
}

INSTANTIATE_TEST_SUITE_P(
    Load, LoadFailureTest,
    ::testing::Values(LoadFailure{"userDataFails", "GetUserData", 500, BUSY, 1000, true},
                      LoadFailure{"titleDataFails", "GetTitleData", 500, BUSY, 1000, true},
                      LoadFailure{"timeFails", "GetTime", 500, BUSY, 1000, true},
                      LoadFailure{"userDataMalformed", "GetUserData", 200,
                                  R"({"code":200,"data":[)", 1000, true},
                      LoadFailure{"userDataUnreachable", "GetUserData", 0, "", 1000, true},
                      LoadFailure{"userDataRecovers", "GetUserData", 500, BUSY, 2, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
