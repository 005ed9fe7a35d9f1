// The backend client over real HTTP on loopback, against a small canned-answer service: the
// wire format, the ticket, error answers and unreachable services, and when answers arrive.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/backend/BackendClient.h"
#include "tests/support/UnusedPort.h"

namespace BackendComms {
namespace {

struct Seen {
    std::string operation;
    std::string body;
    std::string ticket;
};

// An HTTP server on its own thread that gives each operation the answer set for it and records
// what it was sent. The handler runs off the test's thread, so it, Answer and Seen_ all take the
// mutex that guards answers_ and seen_.
class CannedService {
public:
    CannedService() {
        server_.Post(R"(/Client/(\w+))", [this](const httplib::Request& req,
                                                httplib::Response& res) {
            std::lock_guard lock(mutex_);
            const std::string op = req.matches[1];
            // Recorded before the answer is looked up, so a call that ends in 404 is seen too.
            seen_.push_back({op, req.body, req.get_header_value("X-Authorization")});
            auto it = answers_.find(op);
            if (it == answers_.end()) {
                res.status = 404;
                res.set_content(
                    R"({"code":404,"status":"NotFound","error":"APINotFound","errorCode":1133,"errorMessage":"no such call"})",
                    "application/json");
                return;
            }
            res.status = it->second.first;
            res.set_content(it->second.second, "application/json");
        });
        // The system picks a free port. Binding comes before the thread starts because url() needs
        // the port as soon as the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Bound and listening already: connections wait in the backlog until the loop runs.
    }
    ~CannedService() {
        // stop() only ends a loop that has begun: wait for it so that it cannot start later.
        while (!server_.is_running()) {
            std::this_thread::yield();
        }
        server_.stop();
        // Destroying a std::thread that is still joinable ends the program. Joining also means
        // that the handler, which uses this object's members, is finished before they are
        // destroyed.
        thread_.join();
    }
    void Answer(const std::string& op, int status, const std::string& body) {
        std::lock_guard lock(mutex_);
        answers_[op] = {status, body};
    }
    // Returns a copy, so the caller can read it without the lock.
    std::vector<Seen> Seen_() {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, std::pair<int, std::string>> answers_;
    std::vector<Seen> seen_;
};

// Wraps data in the envelope of a successful answer. It must be JSON already, as it is pasted in
// without quoting or escaping.
std::string Ok(const std::string& data) {
    return R"({"code":200,"status":"OK","data":)" + data + "}";
}

// The order of the members matters: the client's transport takes the engine's dispatcher and the
// service's address, so both are built before the client and destroyed after it. The client is
// held by pointer so that a test can destroy it early.
class BackendClientTest : public ::testing::Test {
protected:
    CannedService service;
    engine::ManualClock clock;
    engine::Engine engine{clock};
    std::unique_ptr<BackendClient> client = std::make_unique<BackendClient>(
        std::make_unique<HttpBackendTransport>(engine.dispatcher(), service.url()), "QRV1");

    // Runs frames until `done` holds. The guard only stops a broken test from hanging; the
    // answer itself arrives as soon as the loopback round trip ends.
    void RunUntil(const std::function<bool()>& done) {
        // The limit is in real time because the round trip is real, while the engine runs on the
        // manual clock.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "no answer arrived";
            engine.StepFrames(clock, 1);
            std::this_thread::yield();
        }
    }
};

TEST_F(BackendClientTest, SignInKeepsTheTicketAndSendsItAfterwards) {
    service.Answer("LoginWithCustomID", 200,
                   Ok(R"({"PlayFabId":"P1","SessionTicket":"secret-ticket","NewlyCreated":true})"));
    service.Answer("GetTime", 200, Ok(R"({"Time":"2026-12-22T23:15:26.123Z"})"));
    // Opened before the sign-in so that the check for the ticket below covers what that call logs.
    engine::ScopedLogCapture capture;

    std::optional<LoginResult> login;
    client->LoginWithCustomID(
        "device-1", true, [&](const LoginResult& r) { login = r; }, nullptr);
    RunUntil([&] { return login.has_value(); });
    EXPECT_EQ(login->playFabId, "P1");
    EXPECT_TRUE(login->newlyCreated);
    EXPECT_TRUE(client->isSignedIn());

    std::int64_t time = 0;
    client->GetTime([&](const std::int64_t& t) { time = t; }, nullptr);
    RunUntil([&] { return time != 0; });
    // The fraction is dropped. 2026-12-22 is 20809 days after 1970-01-01 and 23:15:26 is 83726
    // seconds into the day: 20809 * 86400 + 83726.
    EXPECT_EQ(time, 1797981326);

    const auto seen = service.Seen_();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].ticket, "");
    EXPECT_NE(seen[0].body.find(R"("TitleId":"QRV1")"), std::string::npos);
    EXPECT_NE(seen[0].body.find(R"("CustomId":"device-1")"), std::string::npos);
    EXPECT_EQ(seen[1].operation, "GetTime");
    EXPECT_EQ(seen[1].ticket, "secret-ticket");
    EXPECT_FALSE(capture.Sink().Contains("secret-ticket"));

    client->ForgetAllCredentials();
    EXPECT_FALSE(client->isSignedIn());
    EXPECT_EQ(client->playFabId(), "");
}

TEST_F(BackendClientTest, AnswersArriveOnALaterFrameNeverInsideTheCall) {
    service.Answer("GetTitleData", 200, Ok(R"({"Data":{"version":"1.4.2","other":"x"}})"));
    std::map<std::string, std::string> data;
    bool answered = false;
    client->GetTitleData(
        {"version"},
        [&](const auto& d) {
            data = d;
            answered = true;
        },
        nullptr);
    // No frame has run since the call, so this holds however fast the service answers; a callback
    // run inside the call would already have set the flag.
    EXPECT_FALSE(answered);
    RunUntil([&] { return answered; });
    EXPECT_EQ(data.at("version"), "1.4.2");
}

TEST_F(BackendClientTest, ErrorAnswersAndUnreachableServicesReachTheErrorCallback) {
    service.Answer(
        "LoginWithEmailAddress", 401,
        R"({"code":401,"status":"Unauthorized","error":"InvalidUsernameOrPassword","errorCode":1142,"errorMessage":"Invalid username or password"})");
    std::optional<BackendError> error;
    client->LoginWithEmailAddress("a@b.c", "wrong", nullptr,
                                  [&](const BackendError& e) { error = e; });
    RunUntil([&] { return error.has_value(); });
    EXPECT_EQ(error->httpCode, 401);
    EXPECT_EQ(error->error, "InvalidUsernameOrPassword");
    EXPECT_EQ(error->errorCode, 1142);
    EXPECT_EQ(error->GenerateErrorReport(),
              "InvalidUsernameOrPassword (1142): Invalid username or password");
    EXPECT_FALSE(client->isSignedIn());

    // Cleared before the next call, or RunUntil would return at once on the error left from this
    // one.
    error.reset();
    client->GetFriendsList(nullptr, [&](const BackendError& e) { error = e; });
    RunUntil([&] { return error.has_value(); });
    EXPECT_EQ(error->error, "APINotFound");

    const testsupport::ClosedLoopbackPort closed;
    // A second client on the same engine: its answers come through the same dispatcher, so
    // RunUntil works for it too.
    BackendClient offline(
        std::make_unique<HttpBackendTransport>(engine.dispatcher(),
                                               "http://127.0.0.1:" + std::to_string(closed.port())),
        "QRV1");
    error.reset();
    offline.GetTime(nullptr, [&](const BackendError& e) { error = e; });
    RunUntil([&] { return error.has_value(); });
    // No HTTP answer came, so there is no status; 0 tells this apart from a refusal by the
    // service.
    EXPECT_EQ(error->httpCode, 0);
    EXPECT_EQ(error->error, "ConnectionError");
    // The sign-in form shows this message as it is: a sentence, not the library's name.
    EXPECT_EQ(error->errorMessage, "Could not reach the game service: no connection could be made");
}

// A function's result is handed over as JSON text. A user data value is a JSON string, so one
// level of escapes is undone and the backslashes on the wire are gone from the value.
TEST_F(BackendClientTest, ServerFunctionResultsAndUserDataAreRead) {
    service.Answer("ExecuteCloudScript", 200,
                   Ok(R"({"FunctionName":"RewardServer","FunctionResult":{"rewardKey":"K1"}})"));
    service.Answer(
        "GetUserData", 200,
        Ok(R"({"Data":{"SaveData":{"Value":"{\"lw\":1}","LastUpdated":"2026-12-22T00:00:00Z","Permission":"Private"}},"DataVersion":7})"));
    std::optional<CloudScriptResult> script;
    client->ExecuteCloudScript(
        "RewardServer", R"({"RewardTileCode":"F3"})", true,
        [&](const CloudScriptResult& r) { script = r; }, nullptr);
    std::optional<UserDataResult> user;
    client->GetUserData(
        {"SaveData", "RewardsTimestamp"}, [&](const UserDataResult& r) { user = r; }, nullptr);
    RunUntil([&] { return script.has_value() && user.has_value(); });
    EXPECT_EQ(script->functionResult, R"({"rewardKey":"K1"})");
    EXPECT_EQ(user->data.at("SaveData").value, R"({"lw":1})");
    EXPECT_EQ(user->dataVersion, 7u);
    // A key that was asked for but not returned is missing from the map, not present with an empty
    // value.
    EXPECT_EQ(user->data.count("RewardsTimestamp"), 0u);
    const auto seen = service.Seen_();
    // The parameter has to be embedded as an object, not as a quoted string. Index 0 counts on the
    // script call reaching the service before the user data call.
    EXPECT_NE(seen[0].body.find(R"("FunctionParameter":{"RewardTileCode":"F3"})"),
              std::string::npos);
    // Parameter text that is not JSON is the caller's mistake and is thrown from the call itself,
    // unlike a failure of the service, which goes to the error callback.
    EXPECT_THROW(client->ExecuteCloudScript("X", "{not json", false, nullptr, nullptr),
                 std::invalid_argument);

    // A function that fails still answers with HTTP 200, and the failure sits in Error inside the
    // data. The client has to notice it there and report the inner Message.
    service.Answer(
        "ExecuteCloudScript", 200,
        Ok(R"({"FunctionName":"oderItem","Error":{"Error":"JavascriptException","Message":"out of stock"}})"));
    std::optional<BackendError> error;
    client->ExecuteCloudScript("oderItem", R"({"oderKey":"K"})", true, nullptr,
                               [&](const BackendError& e) { error = e; });
    RunUntil([&] { return error.has_value(); });
    EXPECT_EQ(error->errorMessage, "out of stock");
}

TEST_F(BackendClientTest, HostileAnswersAreRefusedWithBoundedTexts) {
    // The brackets balance, so the text is valid JSON and only its depth is unusual.
    const auto nested = [](std::size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    struct Case {
        const char* name;
        int status;
        std::string body;
        const char* error;  // the error the callback gets
    };
    const std::string longText(100'000, 'x');
    // The status decides the error's name when the body cannot be used: InvalidResponse under 200,
    // ServiceError under 500.
    const Case cases[] = {
        // Nested far beyond any real answer: refused before the JSON library recurses into it.
        {"deepData", 200, Ok(R"({"Data":{"SaveData":)" + nested(80'000) + "}}"), "InvalidResponse"},
        {"deepEnvelope", 200, nested(80'000), "InvalidResponse"},
        {"deepRefusal", 500, R"({"code":500,"error":)" + nested(80'000) + "}", "ServiceError"},
        // A refusal's texts are the server's own: cut to a bounded length.
        {"longRefusal", 503,
         R"({"code":503,"status":"ServiceUnavailable","error":")" + longText +
             R"(","errorCode":1123,"errorMessage":")" + longText + R"("})",
         "xxxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ScopedLogCapture capture;
        service.Answer("GetUserData", c.status, c.body);
        std::optional<BackendError> error;
        client->GetUserData(
            {"SaveData"}, [&](const UserDataResult&) { ADD_FAILURE() << "taken as data"; },
            [&](const BackendError& e) { error = e; });
        RunUntil([&] { return error.has_value(); });
        EXPECT_EQ(error->httpCode, c.status);
        // rfind at position 0 tests for a prefix, which is enough for the long refusal, whose
        // error is cut. A failure prints at most 80 characters.
        EXPECT_EQ(error->error.rfind(c.error, 0), 0u) << error->error.substr(0, 80);
        EXPECT_LE(error->error.size(), 100u);
        EXPECT_LE(error->errorMessage.size(), 400u);
        // The report joins both texts and the code: 100 + 400 and the nine characters of " (1123):
        // " make 509, within this bound.
        EXPECT_LE(error->GenerateErrorReport().size(), 600u);
    }
}

TEST_F(BackendClientTest, NoCallbackRunsAfterTheClientIsGone) {
    service.Answer("GetTime", 200, Ok(R"({"Time":"2026-12-22T23:15:26Z"})"));
    bool called = false;
    client->GetTime([&](const std::int64_t&) { called = true; },
                    [&](const BackendError&) { called = true; });
    client.reset();  // waits for the request in flight, drops its answer
    // Answers are delivered on frames, so without these steps a late callback would have no chance
    // to show itself.
    engine.StepFrames(clock, 3);
    EXPECT_FALSE(called);
}

TEST(IsoTimeTest, ParsesTheServiceClock) {
    struct Case {
        const char* text;
        bool ok;
        std::int64_t seconds;
    };
    // The fraction and the zone letter may be left out without changing the result. Month 13 is
    // refused, not carried into the next year.
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", true, 0},
        {"2026-12-22T23:15:26.123Z", true, 1797981326},
        {"2026-12-22T23:15:26", true, 1797981326},
        {"2026-13-01T00:00:00Z", false, 0},
        {"yesterday", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1 because 0 is the right answer for the first case, which would otherwise
        // pass even if nothing were written.
        std::int64_t seconds = -1;
        EXPECT_EQ(BackendClient::ParseIsoTime(c.text, &seconds), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(seconds, c.seconds) << c.text;
        }
    }
}

}  // namespace
}  // namespace BackendComms
