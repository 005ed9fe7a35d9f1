// The board's server functions over real HTTP on loopback: the level-3 reward of a tile
// requested through the backend client against a canned service, and a failing function.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "game/backend/BackendClient.h"
#include "game/board/CategoryTile.h"
#include "game/board/CloudScriptTileBackend.h"
#include "tests/game/board/BoardScene.h"

namespace boardtest {
namespace {

// Answers ExecuteCloudScript with a fixed envelope and keeps the request bodies.
class CannedFunctions {
public:
    // The handler is registered and the port bound before the thread starts, so url() is valid as
    // soon as the object exists. The system picks a free port, which lets several test runs share
    // a machine.
    CannedFunctions() {
        server_.Post("/Client/ExecuteCloudScript",
                     [this](const httplib::Request& req, httplib::Response& res) {
                         // Requests are handled on the server's threads while the test sets
                         // answers and reads bodies on its own, so both fields are touched only
                         // under the mutex.
                         std::lock_guard lock(mutex_);
                         bodies_.push_back(req.body);
                         res.set_content(answer_, "application/json");
                     });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~CannedFunctions() {
        // Stopping has an effect only on a server that is already running. Without this wait a
        // very short test could call stop too early, and join would then wait for ever.
        while (!server_.is_running()) {
            std::this_thread::yield();
        }
        server_.stop();
        thread_.join();
    }
    void Answer(std::string envelope) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(envelope);
    }
    std::vector<std::string> bodies() {
        // A copy is returned, so the caller can go through it while further requests arrive.
        std::lock_guard lock(mutex_);
        return bodies_;
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::string answer_;
    std::vector<std::string> bodies_;
};

class CloudScriptTileBackendTest : public BoardScene {
protected:
    // The members below are already built when this body runs, so the board gets the address of a
    // finished object. The fixture keeps ownership of it.
    CloudScriptTileBackendTest() { objects.boards->backend = &functions; }

    // Runs frames until `done`; the wall-clock guard only stops a broken test from hanging.
    bool RunUntilAnswered(const std::function<bool()>& done) {
        // The scene's clock is advanced by hand, but the HTTP exchange takes real time, so the
        // limit is measured on the system's steady clock.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            // The transport works through the engine's dispatcher, so frames have to keep running
            // while the test waits for the answer.
            RunFrame();
            std::this_thread::yield();
        }
        return true;
    }

    // The order of these three members matters: the client needs the service's address and the
    // functions need the client. They are destroyed in reverse, so the service goes last.
    CannedFunctions service;
    BackendComms::BackendClient client{
        std::make_unique<BackendComms::HttpBackendTransport>(engine.dispatcher(), service.url()),
        "QRV1"};
    CloudScriptTileBackend functions{client};
};

TEST_F(CloudScriptTileBackendTest, LevelThreeRewardArrivesFromTheServerFunction) {
    // FunctionResult is itself JSON text inside a string, hence the escaped quotes; it has to be
    // parsed a second time to reach the reward.
    service.Answer(
        R"({"code":200,"status":"OK","data":{"FunctionName":"RewardServer","FunctionResult":)"
        R"("{\"rewardKey\":\"S1_L3R\",\"rewardName\":\"Lantern room dinner\"}"}})");
    // Starting at level 2 makes the single upgrade below the one that asks for the level-3 reward.
    Own("main", 7, 2);
    auto& s1 = dynamic_cast<CategoryTile&>(MainTile(7));
    s1.UpgradeTile();
    ASSERT_TRUE(RunUntilAnswered([&] { return s1.currentLevel == 3; }));
    ASSERT_EQ(service.bodies().size(), 1u);
    EXPECT_NE(service.bodies()[0].find(R"("FunctionName":"RewardServer")"), std::string::npos);
    EXPECT_NE(service.bodies()[0].find(R"("FunctionParameter":{"RewardTileCode":"S1"})"),
              std::string::npos);
    ASSERT_EQ(inv().rewardsOwned().size(), 1u);
    EXPECT_EQ(inv().rewardsOwned()[0].rewardName, "Lantern room dinner");
}

TEST_F(CloudScriptTileBackendTest, AFailingFunctionLeavesTheTileWhereItWas) {
    // The HTTP call and the envelope both report success; the failure is found just in the Error
    // object inside data, which must not be taken for a reward.
    service.Answer(R"({"code":200,"status":"OK","data":{"FunctionName":"RewardServer",)"
                   R"("Error":{"Error":"JavascriptException","Message":"pool empty"}}})");
    Own("main", 7, 2);
    auto& s1 = dynamic_cast<CategoryTile&>(MainTile(7));
    engine::ScopedLogCapture capture;
    s1.UpgradeTile();
    // A failure leaves the level unchanged, so the log line is the thing to wait for.
    ASSERT_TRUE(RunUntilAnswered([&] { return capture.Sink().Contains("L3 Reward Error: "); }));
    EXPECT_TRUE(capture.Sink().Contains("pool empty"));
    EXPECT_EQ(s1.currentLevel, 2);
    EXPECT_TRUE(inv().rewardsOwned().empty());
}

}  // namespace
}  // namespace boardtest
