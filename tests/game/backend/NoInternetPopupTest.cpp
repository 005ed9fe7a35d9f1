// The connectivity watch against a real loopback web server that can answer, fail, or hold
// its answer until the test lets it go, on the manual clock.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WebProbe.h"
#include "game/backend/NoInternetPopup.h"
#include "tests/support/UnusedPort.h"

namespace BackendComms {
namespace {

class ProbeServer {
public:
    enum class Mode { Answer, Fail, Hold };

    ProbeServer() {
        server_.Get("/probe", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            std::unique_lock lock(mutex_);
            if (mode_ == Mode::Hold) {
                released_.wait(lock, [this] { return mode_ != Mode::Hold; });
            }
            res.status = mode_ == Mode::Fail ? 503 : 200;
            res.set_content("ok", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~ProbeServer() {
        SetMode(Mode::Answer);
        // stop() only ends a loop that has begun: wait for it so that it cannot start later.
        while (!server_.is_running()) {
            std::this_thread::yield();
        }
        server_.stop();
        thread_.join();
    }
    void SetMode(Mode mode) {
        {
            std::lock_guard lock(mutex_);
            mode_ = mode;
        }
        released_.notify_all();
    }
    int hits() const { return hits_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/probe"; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    Mode mode_ = Mode::Answer;
    std::atomic<int> hits_{0};
};

class NoInternetPopupTest : public ::testing::Test {
protected:
    NoInternetPopupTest() { engine::Log::SetStderrEnabled(false); }
    ~NoInternetPopupTest() override { engine::Log::SetStderrEnabled(true); }

    // The popup with its panels and spinner under an object that carries the watch; with
    // `landing`, the landing page's start view as well.
    void Build(const std::string& probeUrl, bool landing = false) {
        scene = &engine.CreateScene("MainGameBoard");
        engine::GameObject& root = scene->CreateObject("Connectivity");
        root.SetActive(false);
        popup = &root.CreateChild("PopUp");
        popup->SetActive(false);
        reconnecting = &popup->CreateChild("Reconnecting");
        fail = &popup->CreateChild("NetworkFail");
        fail->SetActive(false);
        icon = &popup->CreateChild("LoadIcon");
        watch = &root.AddComponent<NoInternetPopup>();
        watch->PopUp = popup;
        watch->ReconnectingPanel = reconnecting;
        watch->NetworkFailPanel = fail;
        watch->LoadIcon = icon;
        if (landing) {
            start = &scene->CreateObject("TapToEnter");
            watch->TapToEnter = start;
        }
        watch->probeUrl = probeUrl;
        opened = clock.MonotonicSeconds();
        root.SetActive(true);
    }

    double Now() const { return clock.MonotonicSeconds(); }
    // A loopback address nobody listens on, for as long as the test runs.
    std::string ClosedAddress() const {
        return "http://127.0.0.1:" + std::to_string(closedPort.port()) + "/probe";
    }

    // Frames of 1/60 s; a probe's answer is taken in as soon as it is sent (the answer arrives
    // at once in game time) unless the server holds it.
    void Advance(double seconds, bool answersArrive = true) {
        const double end = Now() + seconds;
        while (Now() + 1e-9 < end) {
            engine.StepFrames(clock, 1, std::min(1.0 / 60.0, end - Now()));
            if (answersArrive) {
                TakeInAnswer();
            }
        }
    }
    void AdvanceTo(double moment, bool answersArrive = true) {
        Advance(moment - Now(), answersArrive);
    }
    void TakeInAnswer() {
        const engine::WebProbe* probe = watch->probe();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (probe != nullptr && probe->started() && !probe->finished()) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the probe never answered";
            engine.StepFrames(clock, 1, 0.0);
            std::this_thread::yield();
        }
    }
    // Advances until `condition` holds; answers the moment it first held.
    double AdvanceUntil(const std::function<bool()>& condition, double limit) {
        while (!condition()) {
            EXPECT_LT(Now(), limit) << "did not happen in time";
            if (Now() >= limit) {
                break;
            }
            Advance(1.0 / 60.0);
        }
        return Now();
    }

    bool Shown(engine::GameObject* object) const { return object->activeSelf(); }

    // Declared first, so it outlives the probe's connection, which closes with the engine.
    std::unique_ptr<ProbeServer> server = std::make_unique<ProbeServer>();
    const testsupport::ClosedLoopbackPort closedPort;
    engine::ScopedLogCapture log;
    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::Scene* scene = nullptr;
    engine::GameObject* popup = nullptr;
    engine::GameObject* reconnecting = nullptr;
    engine::GameObject* fail = nullptr;
    engine::GameObject* icon = nullptr;
    engine::GameObject* start = nullptr;
    NoInternetPopup* watch = nullptr;
    double opened = 0.0;
};

TEST_F(NoInternetPopupTest, AProbeThatAnswersAfterFiveSecondsCountsAsAFailure) {
    Build(server->url());

    AdvanceTo(4.9);
    EXPECT_EQ(server->hits(), 1);
    server->SetMode(ProbeServer::Mode::Hold);  // the next probe gets no answer for now
    AdvanceTo(5.1, false);
    EXPECT_FALSE(Shown(popup)) << "the first probe answered in time";
    EXPECT_FALSE(log.Sink().Contains("No Internet!"));

    AdvanceTo(9.9, false);
    EXPECT_FALSE(Shown(popup));
    AdvanceTo(10.1, false);
    EXPECT_TRUE(log.Sink().Contains("No Internet!", engine::LogLevel::Error));
    EXPECT_TRUE(Shown(popup));
    EXPECT_TRUE(Shown(reconnecting));
    EXPECT_FALSE(Shown(fail));
    EXPECT_TRUE(watch->spinnerTurning());

    // A late answer changes nothing: it was examined once, at the 5-second mark.
    server->SetMode(ProbeServer::Mode::Answer);
    TakeInAnswer();
    EXPECT_TRUE(Shown(popup));
}

TEST_F(NoInternetPopupTest, AnAnswerDuringReconnectClosesThePopupAtTheTwoSecondMark) {
    server->SetMode(ProbeServer::Mode::Fail);
    Build(server->url());
    AdvanceTo(1.0);
    server->SetMode(ProbeServer::Mode::Answer);  // back before the watch looks again

    const double reconnect = AdvanceUntil([&] { return Shown(popup); }, 5.5);
    EXPECT_NEAR(reconnect, 5.0, 0.05);
    EXPECT_TRUE(log.Sink().Contains("No Internet!"));
    const int probes = server->hits();

    AdvanceTo(reconnect + 0.5);
    EXPECT_NE(icon->transform().localEulerAngles().z, 0.0f) << "the spinner turns";
    AdvanceTo(reconnect + 1.9);
    EXPECT_TRUE(Shown(popup)) << "answered at once, but examined only at the 2-second mark";
    EXPECT_TRUE(watch->probe()->succeeded());

    const double closed = AdvanceUntil([&] { return !Shown(popup); }, reconnect + 2.2);
    EXPECT_NEAR(closed - reconnect, 2.0, 0.05);
    EXPECT_EQ(server->hits(), probes + 1) << "the watch probes again at once";
    // The spinner stops repeating; it ends the turn it is in and rests.
    AdvanceTo(reconnect + 3.1);
    EXPECT_FALSE(watch->spinnerTurning());
    EXPECT_EQ(icon->transform().localEulerAngles().z, 0.0f);
    AdvanceTo(reconnect + 2.0 + 5.1);
    EXPECT_FALSE(Shown(popup)) << "and the watch goes on";
    EXPECT_EQ(server->hits(), probes + 2);
}

TEST_F(NoInternetPopupTest, WithTheConnectionGoneTheFailPanelShowsAfterAboutSixSeconds) {
    struct Case {
        const char* name;
        bool serverAnswersWithAnError;  // else nothing listens at all
    };
    for (const Case& c : {Case{"refused", false}, Case{"HTTP 503", true}}) {
        SCOPED_TRACE(c.name);
        server = std::make_unique<ProbeServer>();
        server->SetMode(ProbeServer::Mode::Fail);
        Build(c.serverAnswersWithAnError ? server->url() : ClosedAddress());

        const double reconnect = AdvanceUntil([&] { return Shown(popup); }, opened + 5.5);
        AdvanceTo(reconnect + 5.9);
        EXPECT_TRUE(Shown(reconnecting));
        EXPECT_FALSE(Shown(fail));
        const double failed = AdvanceUntil([&] { return Shown(fail); }, reconnect + 6.2);
        EXPECT_NEAR(failed - reconnect, 6.0, 0.1);
        EXPECT_FALSE(Shown(reconnecting));
        EXPECT_TRUE(Shown(popup));
        if (c.serverAnswersWithAnError) {
            EXPECT_EQ(server->hits(), 1 + 2) << "the watch's, then the retries at 0 and about 3 s";
        }

        // The button tries again.
        watch->OnBtnToExitClicked();
        EXPECT_TRUE(Shown(reconnecting));
        EXPECT_FALSE(Shown(fail));
        EXPECT_TRUE(watch->spinnerTurning());
        AdvanceTo(Now() + 6.2);
        EXPECT_TRUE(Shown(fail));
        engine.UnloadScene(*scene);  // closes the probe's connection before the server goes
    }
}

TEST_F(NoInternetPopupTest, OnTheLandingPageTheButtonRestoresTheStartViewWithoutProbing) {
    server->SetMode(ProbeServer::Mode::Fail);
    Build(server->url(), true);
    EXPECT_FALSE(Shown(start)) << "the watch covers the start view";

    AdvanceUntil([&] { return Shown(fail); }, 12.0);
    const int probes = server->hits();
    watch->OnBtnToExitClicked();
    EXPECT_FALSE(Shown(popup));
    EXPECT_TRUE(Shown(start));
    AdvanceTo(Now() + 12.0);
    EXPECT_EQ(server->hits(), probes);
    EXPECT_TRUE(Shown(start));

    // The start view's own button checks the connection first.
    server->SetMode(ProbeServer::Mode::Answer);
    watch->OnTapToEnterClicked();
    EXPECT_TRUE(Shown(popup));
    TakeInAnswer();
    EXPECT_EQ(server->hits(), probes + 1);
    const double began = Now();
    AdvanceUntil([&] { return !Shown(popup); }, began + 2.2);
}

TEST_F(NoInternetPopupTest, WithoutAnAddressThereIsNothingToWatch) {
    Build("");
    AdvanceTo(20.0);
    EXPECT_EQ(watch->probe(), nullptr);
    EXPECT_FALSE(Shown(popup));
    EXPECT_TRUE(log.Sink().Contains("Connectivity watch off"));
}

}  // namespace
}  // namespace BackendComms
