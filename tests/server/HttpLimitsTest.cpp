// What the HTTP front refuses, and how: bodies over the limit however they are framed or
// encoded, oversized or overlong headers, a doubled length, connections past the caps, requests
// that never finish. Each refusal is the envelope, and the server goes on serving.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <vector>

#include "tests/server/RawHttp.h"
#include "tests/server/ServerFixture.h"

namespace server::test {
namespace {

class HttpLimitsTest : public ServerFixture {
protected:
    // The player's value of `key`, or null when it holds none.
    json StoredValue(const Player& p, const std::string& key) {
        Reply reply = Call("GetUserData", {{"Keys", {key}}}, p.ticket);
        EXPECT_EQ(reply.status, 200);
        const json& data = reply.Data()["Data"];
        return data.contains(key) ? data[key]["Value"] : json();
    }

    static json Envelope(const RawAnswer& answer) {
        return json::parse(answer.body, nullptr, false);
    }
};

TEST_F(HttpLimitsTest, BodiesOverTheLimitAreRefusedHoweverTheyAreSent) {
    Player p = SignInCustom("bodies");
    const std::string small = json{{"Data", {{"Saved", std::string(10 * 1024, 's')}}}}.dump();
    const std::string large = json{{"Data", {{"Saved", std::string(300 * 1024, 'l')}}}}.dump();
    // Inflates from about 16 KiB to 16 MiB: refused once the limit is passed.
    const std::string bomb = json{{"Data", {{"Saved", std::string(16 << 20, 'x')}}}}.dump();
    struct Case {
        const char* name;
        std::string request;
        int status;
        bool stored;
    };
    const Case cases[] = {
        {"plain under the limit", PostText("UpdateUserData", small, p.ticket), 200, true},
        {"plain over the limit", PostText("UpdateUserData", large, p.ticket), 413, false},
        {"chunked under the limit",
         PostText("UpdateUserData", Chunked(small, 4096), p.ticket,
                  "Transfer-Encoding: chunked\r\n"),
         200, true},
        {"chunked over the limit",
         PostText("UpdateUserData", Chunked(large, 16384), p.ticket,
                  "Transfer-Encoding: chunked\r\n"),
         413, false},
        {"gzip under the limit",
         PostText("UpdateUserData", Gzip(small), p.ticket, "Content-Encoding: gzip\r\n"), 200,
         true},
        {"gzip over the limit",
         PostText("UpdateUserData", Gzip(large), p.ticket, "Content-Encoding: gzip\r\n"), 413,
         false},
        {"gzip bomb",
         PostText("UpdateUserData", Gzip(bomb), p.ticket, "Content-Encoding: gzip\r\n"), 413,
         false},
        {"gzip chunked over the limit",
         PostText("UpdateUserData", Chunked(Gzip(large), 512), p.ticket,
                  "Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n"),
         413, false},
        {"corrupt gzip",
         PostText("UpdateUserData", Gzip(small).substr(0, 40), p.ticket,
                  "Content-Encoding: gzip\r\n"),
         400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Call("UpdateUserData", {{"Data", {{"Saved", nullptr}}}}, p.ticket);
        RawConnection connection(port_);
        ASSERT_TRUE(connection.Connected());
        connection.Send(c.request);
        auto answer = connection.Read();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        EXPECT_EQ(Envelope(*answer).value("code", 0), c.status) << answer->body;
        if (c.status == 413) {
            EXPECT_EQ(Envelope(*answer).value("error", ""), "BodyTooLarge");
            EXPECT_TRUE(connection.ClosedByServer());
        }
        EXPECT_EQ(StoredValue(p, "Saved").is_string(), c.stored);
    }
}

TEST_F(HttpLimitsTest, OversizedOrOverlongHeadersAreRefused) {
    Player p = SignInCustom("headers");
    std::string many;
    for (int i = 0; i < 1000; ++i) {
        many += "X-Filler-" + std::to_string(i) + ": 1\r\n";
    }
    const std::string huge = "X-Huge: " + std::string(64 * 1024, 'h') + "\r\n";
    const std::string endless = "X-Endless: " + std::string(4 << 20, 'e');  // never ends
    struct Case {
        const char* name;
        std::string request;
    };
    const Case cases[] = {
        {"a thousand fields", PostText("GetTime", "{}", p.ticket, many)},
        {"one 64 KiB field", PostText("GetTime", "{}", p.ticket, huge)},
        {"a header that never ends", "POST /Client/GetTime HTTP/1.1\r\n" + endless},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(port_);
        connection.Send(c.request);
        auto answer = connection.Read();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 431);
        EXPECT_EQ(Envelope(*answer).value("error", ""), "InvalidRequest");
        EXPECT_TRUE(connection.ClosedByServer());
    }
    EXPECT_EQ(Call("GetTime", json::object(), p.ticket).status, 200);
}

TEST_F(HttpLimitsTest, ALengthGivenTwiceIsRefusedAndNothingStored) {
    Player p = SignInCustom("lengths");
    const std::string body = json{{"Data", {{"Twice", "stored"}}}}.dump();
    const std::string n = std::to_string(body.size());
    const std::string cases[] = {
        "Content-Length: " + n + "\r\nContent-Length: " + n + "\r\n",
        "Content-Length: " + n + "\r\nContent-Length: 5\r\n",
        "Content-Length: " + n + "\r\nTransfer-Encoding: chunked\r\n",
    };
    for (const auto& headers : cases) {
        SCOPED_TRACE(headers);
        RawConnection connection(port_);
        connection.Send(PostText("UpdateUserData", body, p.ticket, headers));
        auto answer = connection.Read();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 400);
        EXPECT_EQ(Envelope(*answer).value("error", ""), "InvalidRequest");
        EXPECT_TRUE(connection.ClosedByServer());
        EXPECT_TRUE(StoredValue(p, "Twice").is_null());
    }
}

TEST_F(HttpLimitsTest, PipelinedRequestsAreAllAnsweredInOrder) {
    Player p = SignInCustom("pipeline");
    std::string burst;
    for (int i = 0; i < 100; ++i) {
        burst += PostText("UpdateUserData", json{{"Data", {{"Step", std::to_string(i)}}}}.dump(),
                          p.ticket);
    }
    RawConnection connection(port_);
    ASSERT_TRUE(connection.Send(burst));  // one write: the requests arrive together
    // Each write bumps the player's data version by one, so answers in order count up.
    std::int64_t previous = -1;
    for (int i = 0; i < 100; ++i) {
        auto answer = connection.Read();
        ASSERT_TRUE(answer) << "answer " << i << " missing";
        ASSERT_EQ(answer->status, 200) << answer->body;
        std::int64_t version = Envelope(*answer)["data"]["DataVersion"];
        if (previous >= 0) {
            EXPECT_EQ(version, previous + 1) << "answer " << i;
        }
        previous = version;
    }
    EXPECT_EQ(StoredValue(p, "Step"), "99");
}

TEST_F(HttpLimitsTest, ConnectionsPastACapAreToldToTryLater) {
    struct Case {
        const char* name;
        std::size_t total;
        std::size_t perAddress;
    };
    const Case cases[] = {{"per address", 0, 4}, {"in all", 4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        http::HttpOptions options;
        options.maxConnections = c.total;
        options.maxConnectionsPerAddress = c.perAddress;
        options.retryAfterSeconds = 7;
        RestartFront(options);
        std::vector<std::unique_ptr<RawConnection>> held;
        for (int i = 0; i < 4; ++i) {
            held.push_back(std::make_unique<RawConnection>(port_));
            // Each is answered, so each is open on the server's side before the next.
            held.back()->Send("GET /Client/GetTime HTTP/1.1\r\nHost: x\r\n\r\n");
            ASSERT_TRUE(held.back()->Read());
        }
        RawConnection past(port_);
        past.Send("GET /Client/GetTime HTTP/1.1\r\nHost: x\r\n\r\n");
        auto refused = past.Read();
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 503);
        EXPECT_EQ(refused->Header("retry-after"), "7");
        EXPECT_EQ(Envelope(*refused).value("error", ""), "ServiceUnavailable");
        EXPECT_EQ(Envelope(*refused).value("retryAfterSeconds", 0), 7);
        EXPECT_TRUE(past.ClosedByServer());
        // A place given back is a place for the next client.
        held.front().reset();
        bool served = false;
        for (int attempt = 0; attempt < 100 && !served; ++attempt) {
            RawConnection next(port_);
            next.Send("GET /Client/GetTime HTTP/1.1\r\nHost: x\r\n\r\n");
            auto answer = next.Read();
            served = answer && answer->status == 200;
        }
        EXPECT_TRUE(served);
    }
}

TEST_F(HttpLimitsTest, RequestsThatNeverFinishAndIdleConnectionsAreClosed) {
    http::HttpOptions options;
    options.requestTimeout = std::chrono::milliseconds(300);
    options.idleTimeout = std::chrono::milliseconds(300);
    RestartFront(options);
    Player p = SignInCustom("timeouts");
    const std::string full = PostText("GetTime", "{}", p.ticket);
    struct Case {
        const char* name;
        std::string sent;
    };
    const Case cases[] = {
        {"half a header", full.substr(0, 30)},
        {"a header without its body", full.substr(0, full.size() - 1)},
        {"nothing after an answer", full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(port_);
        connection.Send(c.sent);
        // Generous: the server's time-out is 0.3 s; this only tells a close from a hang.
        EXPECT_TRUE(connection.ClosedByServer(std::chrono::seconds(20)));
    }
}

TEST_F(HttpLimitsTest, UnknownPathsAndEncodingsGetTheEnvelopeAndKeepTheConnection) {
    Player p = SignInCustom("unknown");
    RawConnection connection(port_);
    connection.Send("GET /nothing/here HTTP/1.1\r\nHost: x\r\n\r\n");
    auto missing = connection.Read();
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(Envelope(*missing).value("error", ""), "InvalidAPIEndpoint");
    connection.Send(PostText("GetTime", "{}", p.ticket, "Content-Encoding: br\r\n"));
    auto unknown = connection.Read();
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 400);
    connection.Send(PostText("GetTime", "{}", p.ticket));
    auto served = connection.Read();
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_FALSE(served->Header("x-request-id").empty());
}

// Behind a load balancer every connection comes from the balancer: the per-address limits
// count the player it names in X-Forwarded-For, from a balancer the server trusts only.
class ForwardedAddressTest : public ServerFixture {
protected:
    void AdjustSettings(Settings& settings) override {
        settings.limits.passwordSignInsPerAddress = {2, 60};
    }

    // A wrong sign-in's status on a new connection, with that X-Forwarded-For (none: empty).
    int GuessFrom(const std::string& forwardedFor) {
        RawConnection connection(port_);
        const std::string body = json{
            {"TitleId", "QRV1"},
            {"Email", "nobody@example.com"},
            {"Password",
             "wrong-password"}}.dump();
        const std::string header =
            forwardedFor.empty() ? "" : "X-Forwarded-For: " + forwardedFor + "\r\n";
        connection.Send(PostText("LoginWithEmailAddress", body, "", header));
        auto answer = connection.Read();
        return answer ? answer->status : 0;
    }
};

TEST_F(ForwardedAddressTest, LimitsCountTheAddressATrustedBalancerNamesAndNoOneElses) {
    struct Step {
        const char* what;
        std::string forwardedFor;
        int status;
    };
    // The fixture's front trusts no one: whatever a client writes, it is counted as 127.0.0.1.
    const Step untrusted[] = {
        {"first guess", "198.51.100.7", 400},
        {"a second, claiming another address", "198.51.100.8", 400},
        {"a third, claiming yet another, is over the limit", "198.51.100.9", 429},
    };
    for (const auto& step : untrusted) {
        EXPECT_EQ(GuessFrom(step.forwardedFor), step.status) << step.what;
    }

    now_ += 60;  // the next window
    http::HttpOptions options;
    options.trustedProxies = {"127.0.0.1"};
    RestartFront(options);
    const Step trusted[] = {
        {"player 1", "198.51.100.1", 400},
        {"player 1 again", "198.51.100.1", 400},
        {"player 1 over the limit", "198.51.100.1", 429},
        {"player 2 counts apart", "198.51.100.2", 400},
        {"the balancer's entry is the last one; what the client sent before it is not believed",
         "198.51.100.1, 198.51.100.3", 400},
        {"a second header field: the last one counts",
         "198.51.100.1\r\nX-Forwarded-For: 198.51.100.4", 400},
        {"no header: the balancer itself", "", 400},
        {"not an address: the balancer itself", "unknown", 400},
        {"the balancer's own count is spent", "", 429},
    };
    for (const auto& step : trusted) {
        EXPECT_EQ(GuessFrom(step.forwardedFor), step.status) << step.what;
    }
    options.trustedProxies = {"proxy.local"};
    EXPECT_THROW(http::HttpServer(*service_, options), std::invalid_argument);
}

}  // namespace
}  // namespace server::test
