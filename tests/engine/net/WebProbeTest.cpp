// The reachability probe against a real loopback web server.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/net/WebProbe.h"
#include "tests/support/UnusedPort.h"

namespace engine {
namespace {

class WebProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("fine", "text/plain");
        });
        // This answer arrives intact, so a failure can only come from its status code.
        server.Get("/broken",
                   [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
        // Binding happens on the test's thread before the server thread starts, so the port is
        // known and Url() works as soon as SetUp returns.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    void TearDown() override {
        // stop() only ends a loop that has begun: wait for it so that it cannot start later.
        while (!server.is_running()) {
            std::this_thread::yield();
        }
        server.stop();
        // The thread has to be joined before the fixture goes away: destroying a joinable
        // std::thread terminates the program.
        thread.join();
    }
    std::string Url(const std::string& path) {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    // Frames until the probe has finished; the guard only keeps a broken test from hanging.
    void RunUntilFinished(const WebProbe& probe) {
        // The limit uses the real clock because the request runs in real time, while the engine's
        // manual clock moves only when frames are stepped.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!probe.finished() && std::chrono::steady_clock::now() < giveUp) {
            // The frames are what let the probe finish, since its result comes in through the
            // engine's dispatcher; waiting alone would not be enough.
            engine.StepFrames(clock, 1);
            std::this_thread::yield();
        }
        ASSERT_TRUE(probe.finished());
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    ManualClock clock;
    Engine engine{clock};
};

TEST_F(WebProbeTest, SucceedsOnlyOnAnAnswerThatIsNotAnError) {
    WebProbe ok(engine.dispatcher(), Url("/ok"));
    EXPECT_FALSE(ok.started());
    ok.Start();
    EXPECT_FALSE(ok.finished()) << "examined from the frame loop, never inside Start";
    RunUntilFinished(ok);
    EXPECT_TRUE(ok.succeeded());

    WebProbe broken(engine.dispatcher(), Url("/broken"));
    broken.Start();
    RunUntilFinished(broken);
    EXPECT_FALSE(broken.succeeded());
    // A status that counts as an error is reported by its number.
    EXPECT_EQ(broken.error(), "HTTP 503");
}

TEST_F(WebProbeTest, AnUnreachableAddressFailsWithTheReason) {
    const testsupport::ClosedLoopbackPort closed;
    WebProbe probe(engine.dispatcher(), "http://127.0.0.1:" + std::to_string(closed.port()) + "/ok",
                   1.0);
    probe.Start();
    RunUntilFinished(probe);
    EXPECT_FALSE(probe.succeeded());
    // Only the presence of a reason is checked, as its wording depends on how the connection
    // failed.
    EXPECT_FALSE(probe.error().empty());
}

TEST_F(WebProbeTest, StartingAgainForgetsTheLastAnswer) {
    WebProbe probe(engine.dispatcher(), Url("/ok"));
    probe.Start();
    RunUntilFinished(probe);
    // Start clears the finished state at once. Otherwise RunUntilFinished would return immediately
    // on the old answer and the second request would go untested.
    probe.Start();
    EXPECT_FALSE(probe.finished());
    RunUntilFinished(probe);
    EXPECT_TRUE(probe.succeeded());
}

TEST(WebProbeUrlTest, SplitsServerAndPath) {
    std::string base;
    std::string path;
    EXPECT_TRUE(WebProbe::SplitUrl("http://127.0.0.1:8080/Client/GetTime", &base, &path));
    // The base keeps scheme, host and port without a trailing slash, so that base and path
    // together give the URL again.
    EXPECT_EQ(base, "http://127.0.0.1:8080");
    EXPECT_EQ(path, "/Client/GetTime");
    EXPECT_TRUE(WebProbe::SplitUrl("https://example.org", &base, &path));
    // A URL without a path asks for the root.
    EXPECT_EQ(path, "/");
    // A missing scheme and one other than http or https are both refused.
    EXPECT_FALSE(WebProbe::SplitUrl("example.org/x", &base, &path));
    EXPECT_FALSE(WebProbe::SplitUrl("ftp://example.org/x", &base, &path));
    ManualClock clock;
    Engine engine(clock);
    // A malformed URL is refused on construction, before Start can be called.
    EXPECT_THROW(WebProbe(engine.dispatcher(), "not a url"), std::invalid_argument);
}

}  // namespace
}  // namespace engine
