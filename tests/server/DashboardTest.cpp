// The operator's dashboard in a real browser (Debian's chromium, headless): an hour of
// metrics with a known shape, served by the admin listener, drawn as the page's panels. The
// page's figures are checked against the hour that was fed in; the screenshot is kept in the
// build folder (dashboard.png) for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "server/Service.h"
#include "server/http/HttpServer.h"
#include "server/monitor/AdminRoutes.h"
#include "server/monitor/ServiceMetrics.h"
#include "server/store/SqliteStore.h"

namespace server::monitor {
namespace {

namespace fs = std::filesystem;

// A fixed time in place of the real clock, so the samples get the same times on every run.
constexpr std::int64_t HOUR_START_MS = 1'800'000'000'000;
// 360 samples, 10 seconds apart, make 3600 seconds: the hour. The history is created with this
// same capacity.
constexpr int SAMPLES = 360;
constexpr double INTERVAL = 10;

// Saves per interval: a slow wave over the hour, busiest at sample 90.
int SavesIn(int sample) {
    // One degree per sample, so the hour is one full wave: 300 at sample 0, 500 at sample 90, 300
    // again at 180 and 100 at 270.
    return static_cast<int>(std::lround(300 + 200 * std::sin(sample * M_PI / 180.0)));
}

// Collects what the command writes to its standard output until it closes it. The exit status is
// dropped, and a command that can't be started gives an empty string, so callers must judge by the
// text.
std::string Output(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    pclose(pipe);
    return output;
}

class DashboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        folder_ = fs::temp_directory_path() /
                  ("quorvale-dashboard-test-" + std::to_string(seed()) + std::to_string(seed()));
        fs::create_directories(folder_);
        store::SqliteOptions options;
        options.path = (folder_ / "backend.db").string();
        store_ = std::make_unique<store::SqliteStore>(options);
        Settings settings;
        settings.passwordCost = crypto::PasswordCost::Minimum();
        service_ = std::make_unique<Service>(*store_, settings);
        metrics_ = std::make_unique<ServiceMetrics>(registry_, Service::OperationNames());
        history_ = std::make_unique<MetricsHistory>(registry_, SAMPLES, INTERVAL);
        // The routes ask for the time through this lambda, so the page sees the test's clock. now_
        // is a plain variable read while requests are served: change it only when no page is
        // loading.
        routes_ = std::make_unique<AdminRoutes>(registry_, *history_, *store_, nullptr,
                                                [this] { return now_; });
        http_ = std::make_unique<http::HttpServer>(*service_, http::HttpOptions{});
        // Port 0 lets the system pick a free one. Only the admin listener's port is kept, as the
        // browser visits nothing else.
        http_->Bind("127.0.0.1", 0);
        for (const auto& path : AdminRoutes::Paths()) {
            // path is copied into the handler because the loop's variable is gone by the time a
            // request arrives.
            http_->AddAdminRoute(path, [this, path] {
                auto reply = routes_->Get(path);
                return http::RouteAnswer{reply->status, reply->contentType, reply->body};
            });
        }
        adminPort_ = http_->BindAdmin("127.0.0.1", 0);
        // Started last, when both listeners are bound and the routes are in place.
        serving_ = std::thread([this] { http_->Run(); });
    }
    void TearDown() override {
        // Stop has to come before join, which waits for Run to return. The server then goes before
        // the members it was built on.
        http_->Stop();
        serving_.join();
        http_.reset();
        fs::remove_all(folder_);
    }

    // One interval of a server's life, then its sample.
    void Interval(int sample) {
        // Saves take 2, 3 and 4 ms in turn, which the latency check at the end of the test relies
        // on.
        for (int i = 0; i < SavesIn(sample); ++i) {
            metrics_->CountRequest("UpdateUserData", 200, 0.002 + 0.001 * (i % 3));
            metrics_->CountRequest("ExecuteCloudScript", 200, 0.003);
        }
        for (int i = 0; i < 120; ++i) {
            metrics_->CountRequest("GetTime", 200, 0.0004);
        }
        // A burst of expired tickets a quarter of an hour before the end.
        int expired = sample >= 270 && sample < 276 ? 50 : 2;
        // Samples 270 to 275 get 50 refusals each, or 5 a second for one minute; the others get 2,
        // or 0.2 a second.
        for (int i = 0; i < expired; ++i) {
            metrics_->CountRequest("GetUserData", 401, 0.001);
        }
        // Every sixth sample is one a minute, at ten seconds each; the orders below, every
        // twelfth, come once in two minutes.
        if (sample % 6 == 0) {
            metrics_->CountRequest("LoginWithEmailAddress", 400, 0.3);
            metrics_->CountSignInRefusal("InvalidEmailOrPassword");
            metrics_->CountRewardIssued("L3");
        }
        if (sample % 12 == 0) {
            metrics_->CountOrder("ok");
        }
        // Each commit carries 10 writes, so the batch size is 10 throughout, while the number of
        // commits follows the wave: 50 when there are 500 saves.
        for (int i = 0; i < SavesIn(sample) / 10; ++i) {
            metrics_->ObserveGroupCommit(10, 0.0015, 0.003);
        }
        // Connections come and go with the players: 40 at the busiest, 10 at the quietest.
        int open = SavesIn(sample) / 15 + 7;
        // Connections are reported as single openings and closings, so open_ carries the count
        // from one interval to the next and the loops make up the difference. The first interval
        // opens 27: 300 / 15 + 7.
        for (; open_ < open; ++open_) {
            metrics_->ConnectionOpened();
        }
        for (; open_ > open; --open_) {
            metrics_->ConnectionClosed();
        }
        metrics_->SetFileSizes(8.0 * 1048576 + sample * 40960.0, 2.0 * 1048576);
        // Whole-number division makes the last figure a staircase, one step every 30 samples, from
        // 0 up to 11.
        metrics_->SetPushedChanges(3, 1, sample / 30);
        now_ = HOUR_START_MS + static_cast<std::int64_t>(sample * INTERVAL * 1000);
        // Sampled last, so the point includes everything counted in this interval.
        history_->Sample(now_);
    }

    // Each run gets a fresh profile, so the second shares no state with the first. Chromium won't
    // start its sandbox as root, hence the extra flag there. Its error stream goes to a log,
    // leaving only the page in the returned text. The window size must match the one checked in
    // the screenshot.
    std::string Chromium(const std::string& what) {
        std::string profile = (folder_ / ("profile-" + std::to_string(++runs_))).string();
        std::string command =
            "chromium --headless --disable-gpu --no-first-run --disable-background-networking "
            "--disable-component-update --disable-sync --hide-scrollbars --user-data-dir=" +
            profile + (geteuid() == 0 ? " --no-sandbox" : "") +
            " --window-size=1280,1560 --virtual-time-budget=5000 " + what +
            " http://127.0.0.1:" + std::to_string(adminPort_) + "/ 2>" +
            (folder_ / "chromium.log").string();
        return Output(command);
    }

    fs::path folder_;
    std::int64_t now_ = HOUR_START_MS;
    int runs_ = 0;
    int open_ = 0;
    // Members are destroyed in reverse order, so the registry outlives the metrics, history and
    // routes built from it, and the store outlives the service.
    MetricsRegistry registry_;
    std::unique_ptr<store::SqliteStore> store_;
    std::unique_ptr<Service> service_;
    std::unique_ptr<ServiceMetrics> metrics_;
    std::unique_ptr<MetricsHistory> history_;
    std::unique_ptr<AdminRoutes> routes_;
    std::unique_ptr<http::HttpServer> http_;
    std::thread serving_;
    int adminPort_ = 0;
};

// data-peak of a panel's legend line, as the page computed it.
double Peak(const std::string& dom, const std::string& panel, const std::string& line) {
    // The search is confined to one panel, from its marker to the next or to the end of the page,
    // because a name such as UpdateUserData occurs in several. Anything not found gives NAN, which
    // fails every comparison made with it.
    auto start = dom.find("data-panel=\"" + panel + "\"");
    if (start == std::string::npos) {
        return NAN;
    }
    auto end = dom.find("data-panel=", start + 1);
    std::string card =
        dom.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::smatch match;
    // The line's name becomes part of the pattern as it is, so it must hold no characters special
    // to a regex.
    std::regex item("<span data-line=\"" + line + "\" data-last=\"[^\"]*\" data-peak=\"([^\"]*)\"");
    if (!std::regex_search(card, match, item)) {
        return NAN;
    }
    return std::stod(match[1]);
}

TEST_F(DashboardTest, AnHourOfMetricsIsDrawnWithItsPeaksInABrowser) {
    // The server started two hours before the hour shown.
    for (const auto& family : registry_.Families()) {
        if (family->Name() == "quorvale_process_start_time_seconds") {
            // Families are listed by their base type; the name tells that this one is a gauge. Its
            // value is in seconds, hence the division.
            static_cast<GaugeFamily&>(*family).With({}).Set(HOUR_START_MS / 1000.0 - 7200);
        }
    }
    for (int sample = 0; sample < SAMPLES; ++sample) {
        Interval(sample);
    }
    // The live point, five seconds after the last sample, at the last interval's pace.
    for (int i = 0; i < SavesIn(SAMPLES - 1) / 2; ++i) {
        metrics_->CountRequest("UpdateUserData", 200, 0.002);
        metrics_->CountRequest("ExecuteCloudScript", 200, 0.003);
    }
    for (int i = 0; i < 60; ++i) {
        metrics_->CountRequest("GetTime", 200, 0.0004);
    }
    // The clock moves on but no sample is taken, so this last point can only come from the live
    // figures. It is the one that makes 361 out of 360.
    now_ += 5000;

    std::string dom = Chromium("--dump-dom");
    // Stops here if the browser gave no page, rather than letting every check below fail for the
    // same reason.
    ASSERT_NE(dom.find("<title>Quorvale server</title>"), std::string::npos)
        << "chromium answered: " << dom.substr(0, 400);
    EXPECT_NE(dom.find("data-drawn=\"361\""), std::string::npos) << "the page drew no history";
    EXPECT_NE(dom.find("id=\"ready\" class=\"ok\">ready<"), std::string::npos);
    for (const char* panel : {"requests", "refusals", "latency", "connections", "batch",
                              "commitwait", "files", "signins", "rewards", "pushed"}) {
        EXPECT_NE(dom.find(std::string("data-panel=\"") + panel + "\""), std::string::npos)
            << panel;
    }
    auto empty = dom.find("<div class=\"empty\">");
    EXPECT_EQ(empty, std::string::npos)
        << "a panel drew no line: " << dom.substr(dom.rfind("data-panel=", empty), 40);

    int busiest = 0;
    // Starts at 1 because a rate needs an earlier sample to compare with. The maximum is 500 saves
    // at sample 90, so the peak is 50 a second.
    for (int sample = 1; sample < SAMPLES; ++sample) {
        busiest = std::max(busiest, SavesIn(sample));
    }
    // Requests per second: the busiest interval's saves over its ten seconds.
    EXPECT_NEAR(Peak(dom, "requests", "UpdateUserData"), busiest / INTERVAL, 1e-9);
    EXPECT_NEAR(Peak(dom, "requests", "GetTime"), 120 / INTERVAL, 1e-9);
    EXPECT_NEAR(Peak(dom, "refusals", "HTTP 401"), 50 / INTERVAL, 1e-9);
    EXPECT_NEAR(Peak(dom, "batch", "writes"), 10, 1e-9);
    // Sample 359 is the last and largest: 8 MiB plus 359 steps of 40960 bytes, about 22.02 MiB.
    EXPECT_NEAR(Peak(dom, "files", "database"), 8 + 359 * 40960.0 / 1048576, 1e-6);
    EXPECT_NEAR(Peak(dom, "pushed", "acknowledged"), 11, 1e-9);
    // One refusal a minute, counted over each minute.
    EXPECT_NEAR(Peak(dom, "signins", "InvalidEmailOrPassword"), 1, 1e-9);
    EXPECT_NEAR(Peak(dom, "rewards", "order ok"), 1, 1e-9);
    // Every save took 2 to 4 ms: its 99th percentile lies in the (2.5, 5] ms bucket.
    double p99 = Peak(dom, "latency", "UpdateUserData");
    EXPECT_GT(p99, 2.5);
    EXPECT_LE(p99, 5);

    fs::path shot = folder_ / "dashboard.png";
    Chromium("--screenshot=" + shot.string());
    ASSERT_TRUE(fs::exists(shot)) << "no screenshot";
    std::ifstream png(shot, std::ios::binary);
    // A PNG's first 24 bytes reach just past its width, at byte 16, and height, at byte 20. Zeroed
    // first, so a file cut short fails the checks.
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    auto big = [&](int at) {
        // PNG numbers put the high byte first: 0, 0, 5, 0 is 5 * 256 = 1280. The bytes are
        // unsigned so that none is widened as a negative number.
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
    EXPECT_EQ(big(16), 1280);
    EXPECT_EQ(big(20), 1560);
    EXPECT_GT(fs::file_size(shot), 20'000u) << "an empty page";
    // Copied out because TearDown deletes the test's folder; overwriting lets a repeated run
    // replace the earlier picture instead of throwing.
    fs::copy_file(shot, fs::path(QUORVALE_TEST_OUTPUT_DIR) / "dashboard.png",
                  fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace server::monitor
