// The board scene against a networked backend: a real service behind the HTTP front on
// loopback. When the front stops during play the connectivity popup opens; when it is back on
// the same address the popup closes by itself, and what the player earned meanwhile reaches
// the backend with the next save.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WorkerThread.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/views/UiPlatform.h"
#include "game/backend/BackendClient.h"
#include "game/backend/BackendTransport.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerData.h"
#include "game/scenes/BoardScreensScene.h"
#include "game/scenes/ConnectivityWatchBuilder.h"
#include "game/scenes/ScreensFrontEnd.h"
#include "game/scenes/TileScreensBuilder.h"
#include "server/Service.h"
#include "server/http/HttpServer.h"
#include "server/store/SqliteStore.h"
#include "tests/engine/ui/FixedFonts.h"
#include "tests/game/support/AssetText.h"
#include "tests/game/support/BoardSceneFixture.h"
#include "tests/game/support/GameFixture.h"

namespace {

// The service's HTTP front on a fixed loopback port, which can be stopped and started again
// over the same service and database.
class Front {
public:
    Front(server::Service& service, int port) : http_(service, Options()) {
        port_ = http_.Bind("127.0.0.1", port);
        thread_ = std::thread([this] { http_.Run(); });
    }
    ~Front() {
        http_.Stop();
        thread_.join();
    }
    int port() const { return port_; }

private:
    static server::http::HttpOptions Options() {
        server::http::HttpOptions options;
        options.threads = 2;
        return options;
    }
    server::http::HttpServer http_;
    int port_ = 0;
    std::thread thread_;
};

class ConnectivitySceneTest : public ::testing::Test, public gametest::BoardSceneRun {
protected:
    ConnectivitySceneTest()
        : store_(StoreOptions(folder.path())),
          service_(store_, ServiceSettings()),
          prefs(folder.path()) {
        engine::Log::SetStderrEnabled(false);
        gametest::InstallShippedSeal();
    }
    ~ConnectivitySceneTest() override {
        CloseBoardScene();
        engine::Log::SetStderrEnabled(true);
    }
    static server::store::SqliteOptions StoreOptions(const std::filesystem::path& folder) {
        server::store::SqliteOptions options;
        options.path = (folder / "remote.sqlite").string();
        return options;
    }
    static server::Settings ServiceSettings() {
        server::Settings settings;
        settings.passwordCost = server::crypto::PasswordCost::Minimum();
        return settings;
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void StartFront() {
        front_.emplace(service_, port_);
        port_ = front_->port();
    }
    void StopFront() { front_.reset(); }

    void OpenBoard() {
        client = std::make_unique<BackendComms::BackendClient>(
            std::make_unique<BackendComms::HttpBackendTransport>(engine.dispatcher(), Url()),
            "QRV1");
        settings.prefs = &prefs;
        settings.client = client.get();
        settings.deviceId = "device-networked";
        settings.probeUrl = Url() + "/Client/GetTime";
        LoadBoardScene();
    }
    // One frame of `step` once every answer asked for so far is in, as a driven run has them.
    void Frame(double step = 1.0 / 60.0) {
        ASSERT_TRUE(engine::WorkerThread::WaitUntilAllIdle());
        engine.StepFrames(clock, 1, step);
    }
    // Frames until `done`, at most `seconds` of game time; answers whether it came.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = clock.MonotonicSeconds() + seconds;
        while (!done()) {
            if (clock.MonotonicSeconds() >= end) {
                return false;
            }
            Frame(0.1);
        }
        return true;
    }
    bool PopupShown() {
        engine::GameObject* popup =
            engine.activeScene()->FindByPath(std::string(scenes::CONNECTIVITY_ROOT) + "/PopUp");
        return popup != nullptr && popup->activeSelf();
    }
    static GameManager* Manager() { return GameManager::instance.Get(); }
    std::int32_t BackendMoney() {
        BackendComms::BackendClient reader(
            std::make_unique<BackendComms::HttpBackendTransport>(engine.dispatcher(), Url()),
            "QRV1");
        std::optional<std::string> saved;
        reader.LoginWithAndroidDeviceID(
            "device-networked", false,
            [&](const BackendComms::LoginResult&) {
                reader.GetUserData(
                    {"SaveData"},
                    [&](const BackendComms::UserDataResult& r) {
                        saved = r.data.count("SaveData") != 0 ? r.data.at("SaveData").value : "";
                    },
                    [&](const BackendComms::BackendError&) { saved = ""; });
            },
            [&](const BackendComms::BackendError&) { saved = ""; });
        EXPECT_TRUE(RunUntil([&] { return saved.has_value(); }, 30));
        if (!saved || saved->empty()) {
            return -1;
        }
        PlayerData record;
        record.UnwrapAndLoadFromJson(*saved);
        return record.inventory().moneyBalance();
    }

    gametest::TempFolder folder;
    server::store::SqliteStore store_;
    server::Service service_;
    int port_ = 0;
    std::optional<Front> front_;
    engine::PreferenceStore prefs;
    std::unique_ptr<BackendComms::BackendClient> client;
};

TEST_F(ConnectivitySceneTest, PopupOpensWhenTheServiceStopsAndClosesWhenItReturns) {
    StartFront();
    OpenBoard();
    ASSERT_TRUE(
        RunUntil([] { return Manager() != nullptr && Manager()->currentPD != nullptr; }, 30));
    ASSERT_NE(engine.activeScene()->Find(scenes::CONNECTIVITY_ROOT), nullptr);
    // Watching quietly while the service answers.
    EXPECT_FALSE(RunUntil([this] { return PopupShown(); }, 12));

    StopFront();
    EXPECT_TRUE(RunUntil([this] { return PopupShown(); }, 8)) << "no popup while it was gone";
    // The player earns money while the service is away; the record is kept on the device.
    PlayerInventory& inventory = Manager()->currentPD->inventory();
    const std::int32_t before = inventory.moneyBalance();
    inventory.Increment(Enumerations::ResourceType::MONEY, 1234);
    EXPECT_EQ(inventory.moneyBalance(), before + 1234);

    StartFront();
    EXPECT_TRUE(RunUntil([this] { return !PopupShown(); }, 6)) << "the popup stayed";
    // The next automatic save carries the whole record, the money earned meanwhile included.
    RunUntil([] { return false; }, 61);
    EXPECT_EQ(BackendMoney(), before + 1234);
}

}  // namespace
