// The HTTP front under a burst of new connections, as when many games start at once, and
// its start and stop.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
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
