/*
 * Gives each test its own store, service and HTTP server, and takes them down in reverse order,
 * since each is built on the one before. The server runs on `serving_` while the test thread sends
 * requests and moves `now_`, which is atomic because both threads use it. The helpers that sign
 * in, report or save go through `Call` to `CallRaw`, so they pass over real HTTP and share its
 * checks on the answer.
 */
#include "tests/server/ServerFixture.h"

#include <httplib.h>

#include <random>

#include "server/Seed.h"

namespace server::test {

void ServerFixture::SetUp() {
    std::random_device seed;
    folder_ = std::filesystem::temp_directory_path() /
              ("quorvale-server-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(folder_);
    testStore_ = std::make_unique<TestStore>(folder_);
    store_ = &testStore_->Get();
    SeedFromAssets(*store_, QUORVALE_ASSETS_DIR, now_.load(), false);
    Settings settings;
    settings.passwordCost = crypto::PasswordCost::Minimum();
    // The service reads the time through this function on every use, so a test that changes `now_`
    // moves the clock of a running service.
    settings.clock = [this] { return now_.load(); };
    // Called after the defaults are set, so that a test can override them, and before the service
    // is built from them.
    AdjustSettings(settings);
    service_ = std::make_unique<Service>(*store_, settings);
    http_ = std::make_unique<http::HttpServer>(*service_, http::HttpOptions{});
    // Port 0 lets the system choose a free port. Binding happens before the thread starts, so
    // `port_` is known by the time `SetUp` returns.
    port_ = http_->Bind("127.0.0.1", 0);
    serving_ = std::thread([this] { http_->Run(); });
}

void ServerFixture::RestartFront(const http::HttpOptions& options) {
    http_->Stop();
    // The thread reaches the server through `http_`, so it must have ended before that pointer is
    // replaced. `service_` and the store stay, and with them the state from before the restart.
    serving_.join();
    http_ = std::make_unique<http::HttpServer>(*service_, options);
    port_ = http_->Bind("127.0.0.1", 0);
    serving_ = std::thread([this] { http_->Run(); });
}

void ServerFixture::TearDown() {
    // SetUp may have failed before serving (no test cluster).
    if (http_) {
        http_->Stop();
        serving_.join();
        http_.reset();
    }
    // The service holds a reference to the store, so it goes first; `store_` merely points into
    // `testStore_`. The folder is removed last, when nothing has files open in it.
    service_.reset();
    store_ = nullptr;
    testStore_.reset();
    std::filesystem::remove_all(folder_);
}

Reply ServerFixture::CallRaw(const std::string& operation, const std::string& body,
                             const std::string& ticket) {
    httplib::Client client("127.0.0.1", port_);
    httplib::Headers headers;
    if (!ticket.empty()) {
        headers.emplace("X-Authorization", ticket);
    }
    auto result = client.Post(("/Client/" + operation).c_str(), headers, body, "application/json");
    // With no answer the caller gets status 0 and a null body, along with a recorded failure.
    if (!result) {
        ADD_FAILURE() << operation << ": no answer from the server";
        return {};
    }
    // The false makes a body that is not JSON come back as a discarded value instead of an
    // exception, so the check below can show the text.
    Reply reply{result->status, json::parse(result->body, nullptr, false), result->body};
    EXPECT_FALSE(reply.body.is_discarded()) << "not JSON: " << result->body;
    // Every answer repeats its HTTP status as `code` in the body, and the two must agree.
    EXPECT_EQ(reply.body.value("code", 0), reply.status) << result->body;
    return reply;
}

Reply ServerFixture::Call(const std::string& operation, const json& body,
                          const std::string& ticket) {
    return CallRaw(operation, body.dump(), ticket);
}

json ServerFixture::Function(const Player& player, const std::string& name, const json& argument) {
    Reply reply = Call("ExecuteCloudScript",
                       {{"FunctionName", name},
                        {"FunctionParameter", argument},
                        {"GeneratePlayStreamEvent", true}},
                       player.ticket);
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    // Any status but 200 gives an empty object. A script's own error arrives with status 200, as
    // `Error` inside the data, which is what `Report` looks for.
    return reply.status == 200 ? reply.Data() : json::object();
}

Player ServerFixture::SignInCustom(const std::string& customId) {
    Reply reply = Call("LoginWithCustomID",
                       {{"TitleId", "QRV1"}, {"CustomId", customId}, {"CreateAccount", true}});
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    return {reply.Data().value("PlayFabId", ""), reply.Data().value("SessionTicket", "")};
}

Player ServerFixture::Register(const std::string& email, const std::string& password,
                               const std::string& username) {
    Reply reply = Call(
        "RegisterPlayFabUser",
        {{"TitleId", "QRV1"}, {"Email", email}, {"Password", password}, {"Username", username}});
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    return {reply.Data().value("PlayFabId", ""), reply.Data().value("SessionTicket", "")};
}

void ServerFixture::Report(const Player& player, int money, int rolls, int rides) {
    json result = Function(player, "SendToServerPlayerInventory",
                           {{"quorvaleDollar", money}, {"diceRolls", rolls}, {"rides", rides}});
    EXPECT_FALSE(result.contains("Error")) << result.dump();
}

void ServerFixture::SaveRecord(const Player& player, const std::map<std::string, int>& tiles) {
    // Ids and levels travel as two arrays matched by position: {"a": 1, "b": 3} becomes ["a", "b"]
    // and [1, 3]. Both are filled in the same pass to keep them aligned.
    json ids = json::array();
    json levels = json::array();
    for (const auto& [id, level] : tiles) {
        ids.push_back(id);
        levels.push_back(level);
    }
    json record = {{"ti_k", {{"h", "0"}, {"v", ids}}}, {"ti_v", {{"h", "0"}, {"v", levels}}}};
    // `SaveData` is a string holding JSON, not a nested object, hence the `dump` here.
    Reply reply = Call("UpdateUserData", {{"Data", {{"SaveData", record.dump()}}}}, player.ticket);
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
}

}  // namespace server::test
