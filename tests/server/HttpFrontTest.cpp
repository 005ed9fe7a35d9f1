// The HTTP front under a burst of new connections, as when many games start at once, and
// its start and stop.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "tests/server/ServerFixture.h"

namespace server::test {
namespace {

class HttpFrontTest : public ServerFixture {};

TEST_F(HttpFrontTest, ABurstOfNewConnectionsIsServedWithoutDrops) {
    Player p = SignInCustom("burst");
    constexpr int CLIENTS = 64;
    std::atomic<int> served{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> clients;
    for (int i = 0; i < CLIENTS; ++i) {
        clients.emplace_back([&] {
            while (!go) {
                std::this_thread::yield();
            }
            httplib::Client client("127.0.0.1", port_);
            auto res = client.Post("/Client/GetTime", {{"X-Authorization", p.ticket}}, "{}",
                                   "application/json");
            if (res && res->status == 200) {
                ++served;
            }
        });
    }
    go = true;
    for (auto& c : clients) {
        c.join();
    }
    EXPECT_EQ(served, CLIENTS);
}

TEST_F(HttpFrontTest, QueryStringsAreIgnoredAndOtherMethodsRefused) {
    Player p = SignInCustom("query");
    EXPECT_EQ(CallRaw("GetTime?debug=1&x=2", "{}", p.ticket).status, 200);
    httplib::Client client("127.0.0.1", port_);
    auto res = client.Get("/Client/GetTitleData");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    EXPECT_NE(res->body.find("InvalidAPIEndpoint"), std::string::npos);
}

TEST_F(HttpFrontTest, APlainGetOfTheTimeAnswersWithoutATicket) {
    // The clients' reachability probe: the time, and nothing that needs a session.
    httplib::Client client("127.0.0.1", port_);
    auto res = client.Get("/Client/GetTime");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    const json body = json::parse(res->body);
    EXPECT_EQ(body["code"], 200);
    EXPECT_TRUE(body["data"]["Time"].is_string());
    EXPECT_EQ(body["data"].size(), 1u);
}

TEST_F(HttpFrontTest, ASaveIsAnsweredWhileEveryRequestThreadIsBusy) {
    // A save's requests wait for their write without a request thread: with the only one held
    // by a slow request, a save is still answered (and a store whose writes hold their caller
    // has no such path).
    if (!store_->WritesWithoutWaiting()) {
        GTEST_SKIP() << "this store's writes hold their caller";
    }
    Player p = SignInCustom("while-busy");
    http::HttpOptions options;
    options.threads = 1;
    http::HttpServer front(*service_, options);
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    front.AddAdminRoute(
        "/slow",
        [&] {
            entered.set_value();
            released.wait();
            return http::RouteAnswer{};
        },
        true);
    const int port = front.Bind("127.0.0.1", 0);
    std::thread serving([&] { front.Run(); });
    std::thread slow([&] {
        httplib::Client client("127.0.0.1", port);
        client.Get("/slow");
    });
    entered.get_future().wait();
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10, 0);
    const httplib::Headers headers = {{"X-Authorization", p.ticket}};
    auto saved =
        client.Post("/Client/UpdateUserData", headers,
                    json{{"Data", {{"SaveData", "while-busy"}}}}.dump(), "application/json");
    auto reported = client.Post(
        "/Client/ExecuteCloudScript", headers,
        json{{"FunctionName", "SendToServerPlayerInventory"},
             {"FunctionParameter", {{"quorvaleDollar", 10}, {"diceRolls", 5}, {"rides", 0}}}}
            .dump(),
        "application/json");
    release.set_value();
    slow.join();
    front.Stop();
    serving.join();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->status, 200);
    EXPECT_EQ(json::parse(saved->body)["data"]["DataVersion"], 1);
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->status, 200);
    EXPECT_FALSE(json::parse(reported->body)["data"].contains("Error")) << reported->body;
}

TEST_F(HttpFrontTest, AStopThatComesBeforeServingIsNotLost) {
    // As when the stop signal arrives right after start-up, before the serving loop begins:
    // Run returns at once and the port no longer takes connections.
    http::HttpServer early(*service_, http::HttpOptions{});
    const int port = early.Bind("127.0.0.1", 0);
    early.Stop();
    early.Run();
    httplib::Client client("127.0.0.1", port);
    EXPECT_FALSE(client.Get("/Client/GetTime"));
}

}  // namespace
}  // namespace server::test
