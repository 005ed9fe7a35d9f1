#pragma once
// A backend service on a real store (a SQLite file in a temporary folder, or a database of
// the PostgreSQL test cluster: tests/server/TestStore.h), served over real HTTP on an
// ephemeral loopback port from its own thread, with a clock the test moves by hand and the
// minimum password cost. `Call` speaks to it as the game would.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "server/Service.h"
#include "server/http/HttpServer.h"
#include "tests/server/TestStore.h"

namespace server::test {

using nlohmann::json;

struct Reply {
    int status = 0;
    json body;
    std::string raw;  // the body as sent, for what depends on key order
    const json& Data() const { return body.at("data"); }
    std::string Error() const { return body.value("error", ""); }
};

// A signed-in player.
struct Player {
    std::string id;
    std::string ticket;
};

class ServerFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t START_TIME = 1'800'000'000;

    void SetUp() override;
    // A test changes the service's settings here, before the service starts.
    virtual void AdjustSettings(Settings&) {}
    void TearDown() override;

    // POST /Client/<operation> with the JSON text as body and the ticket when not empty.
    Reply CallRaw(const std::string& operation, const std::string& body,
                  const std::string& ticket = "");
    Reply Call(const std::string& operation, const json& body, const std::string& ticket = "");
    // ExecuteCloudScript; answers the data object (FunctionResult, Error).
    json Function(const Player& player, const std::string& name,
                  const json& argument = json::object());

    // Serves the same service again through a front with these options (on a new port).
    void RestartFront(const http::HttpOptions& options);

    Player SignInCustom(const std::string& customId);
    Player Register(const std::string& email, const std::string& password,
                    const std::string& username);
    void Report(const Player& player, int money, int rolls = 5, int rides = 0);
    // Saves a game record ("SaveData") that owns these tiles (string id -> level), in the
    // game's sealed value form.
    void SaveRecord(const Player& player, const std::map<std::string, int>& tiles);
    // A string id for a tile of that code (the server reads only the code and the level).
    static std::string TileId(const std::string& code) { return "1" + code + "40"; }

    std::filesystem::path folder_;
    std::atomic<std::int64_t> now_{START_TIME};
    std::unique_ptr<TestStore> testStore_;
    store::Store* store_ = nullptr;
    std::unique_ptr<Service> service_;
    std::unique_ptr<http::HttpServer> http_;
    std::thread serving_;
    int port_ = 0;
};

}  // namespace server::test
