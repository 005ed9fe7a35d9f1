// Liveness and readiness as a load balancer sees them, and the operator's routes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>

#include "server/monitor/AdminRoutes.h"
#include "server/monitor/ServiceMetrics.h"
#include "server/store/SqliteSchema.h"
#include "server/store/SqliteStore.h"

namespace server::monitor {
namespace {

namespace fs = std::filesystem;

class HealthTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        folder_ = fs::temp_directory_path() /
                  ("quorvale-health-test-" + std::to_string(seed()) + std::to_string(seed()));
        fs::create_directories(folder_);
        path_ = (folder_ / "backend.db").string();
        store::SqliteOptions options;
        options.path = path_;
        store_ = std::make_unique<store::SqliteStore>(options);
    }
    void TearDown() override {
        store_.reset();
        fs::remove_all(folder_);
    }
    void SetUserVersion(int version) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        std::string sql = "PRAGMA user_version = " + std::to_string(version);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    fs::path folder_;
    std::string path_;
    std::unique_ptr<store::SqliteStore> store_;
};

TEST_F(HealthTest, ReadinessFollowsTheDatabaseAndItsSchema) {
    const int current = store::CurrentSchemaVersion();
    struct Case {
        const char* what;
        std::function<void()> change;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"a current database", [] {}, 200, "\"status\":\"ready\""},
        {"a newer schema (restored by another build)", [&] { SetUserVersion(current + 1); }, 503,
         "newer than this server"},
        {"an older schema", [&] { SetUserVersion(current - 1); }, 503, "older than this server"},
        {"current again", [&] { SetUserVersion(current); }, 200, "\"status\":\"ready\""},
        {"the file gone", [&] { fs::remove(path_); }, 503, "does not answer"},
    };
    for (const auto& c : cases) {
        c.change();
        AdminReply reply = ReadinessReply(*store_);
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_NE(reply.body.find(c.says), std::string::npos) << c.what << ": " << reply.body;
        EXPECT_EQ(HealthReply().status, 200) << c.what;
    }
    // The probe opened the missing file without creating it.
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(HealthTest, TheOperatorsRoutesAnswerTheirFormats) {
    MetricsRegistry registry;
    ServiceMetrics metrics(registry, {"GetTime"});
    registry.AddCollector("files", [&] {
        auto stats = store_->Stats();
        metrics.SetFileSizes(static_cast<double>(stats.databaseBytes),
                             static_cast<double>(stats.walBytes));
    });
    MetricsHistory history(registry);
    AdminRoutes routes(registry, history, *store_, nullptr, [] { return 5000; });
    metrics.CountRequest("GetTime", 200, 0.002);

    auto scrape = routes.Get("/metrics");
    ASSERT_TRUE(scrape);
    EXPECT_EQ(scrape->contentType, "text/plain; version=0.0.4; charset=utf-8");
    EXPECT_NE(scrape->body.find("quorvale_requests_total{operation=\"GetTime\",status=\"200\"} 1"),
              std::string::npos);
    EXPECT_EQ(scrape->body.find("quorvale_database_bytes 0\n"), std::string::npos)
        << "the collector did not run";
    auto page = routes.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->contentType, "text/html; charset=utf-8");
    EXPECT_NE(page->body.find("<title>Quorvale server</title>"), std::string::npos);
    EXPECT_TRUE(page->body.ends_with("</html>\n"));
    auto historyReply = routes.Get("/metrics/history");
    ASSERT_TRUE(historyReply);
    EXPECT_NE(historyReply->body.find("\"times\":[5000]"), std::string::npos);
    for (const char* path : {"/metrics/", "/Client/GetTime", "/metrics?x=1", "/../etc/passwd"}) {
        EXPECT_FALSE(routes.Get(path)) << path;
    }
}

}  // namespace
}  // namespace server::monitor
