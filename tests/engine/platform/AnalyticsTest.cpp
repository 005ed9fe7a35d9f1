/*
 * Checks that analytics events reach a log file as they are sent, survive a dying process, a torn
 * line or a failed write, and come back in order by index. The usual pattern writes through one
 * Analytics and reads through a second one on the same path, so the comparison is with the file
 * and not with the writer's memory. The file holds one JSON object per line with time, name and
 * data. A manual clock makes the time stamps exact. Where a process has to die or run into a
 * limit, a forked child does it, and the parent waits for it before looking at the file.
 */
#include "engine/platform/Analytics.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/driver/EventLog.h"
#include "engine/storage/DataFolder.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using engine::Analytics;
using engine::AnalyticsData;
using engine::AnalyticsEvent;

class AnalyticsTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return folder.path() / Analytics::LOG_FILE_NAME; }

    std::vector<AnalyticsEvent> ReadBack() {
        // A new object has to load the file from scratch. Index 0 asks for the whole log, and the
        // null pointer says that the next index is not wanted.
        Analytics reader(File(), clock);
        return reader.Since(0, nullptr);
    }

    // Adds the bytes exactly as given, with no newline of its own, so a test can leave a line
    // unfinished.
    void AppendRaw(const std::string& text) {
        std::ofstream out(File(), std::ios::app | std::ios::binary);
        out << text;
    }

    std::string FileText() const {
        std::ifstream in(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Captures what the engine logs during a test, since skipped and dropped lines show up there
    // as messages.
    engine::ScopedLogCapture log;
    engine::testing::TempFolder folder;
    engine::ManualClock clock{1'800'000'000'000};
};

TEST_F(AnalyticsTest, EventsSentBeforeTheProcessDiesAreThereAfterIt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Dies without running a destructor or flushing anything of its own.
        engine::Log::SetStderrEnabled(false);
        // The child has its own clock with the same start, so the parent can name the expected
        // time stamps.
        engine::ManualClock childClock{1'800'000'000'000};
        auto* analytics = new Analytics(engine::DataFolder(folder.path()), childClock);
        // The values are wrapped in std::int64_t or std::string to pick the kind outright, as the
        // comparisons after reading back depend on the kind as well as the value.
        analytics->CustomEvent("roll_dice", {{"roll_result", std::int64_t{7}}});
        childClock.Advance(1.5);
        analytics->CustomEvent("land_tile", {{"tile_category", std::string("TRANSPORT")},
                                             {"tile_slug", std::string("T1")},
                                             {"zone_slug", std::string("main")}});
        analytics->CustomEvent("gain_rent");
        analytics->CustomEvent("quiz", {{"Pass/Fail", true}, {"score", std::int64_t{-3}}});
        ::_exit(0);
    }
    int status = 0;
    // Waiting comes first: only after the child has ended does the file hold its four events for
    // certain.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));

    const auto events = ReadBack();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "roll_dice");
    EXPECT_EQ(events[0].timeMs, 1'800'000'000'000);
    EXPECT_EQ(events[0].data, (AnalyticsData{{"roll_result", std::int64_t{7}}}));
    // The child's clock moved on by 1.5 s between the first two events, which is 1500 in
    // milliseconds.
    EXPECT_EQ(events[1].timeMs, 1'800'000'001'500);
    EXPECT_EQ(events[1].data, (AnalyticsData{{"tile_category", std::string("TRANSPORT")},
                                             {"tile_slug", std::string("T1")},
                                             {"zone_slug", std::string("main")}}))
        << "keys keep the order they were sent in";
    EXPECT_EQ(events[2].name, "gain_rent");
    EXPECT_TRUE(events[2].data.empty());
    // A key with a slash, a boolean and a negative number come back unchanged and with their
    // kinds.
    EXPECT_EQ(events[3].data, (AnalyticsData{{"Pass/Fail", true}, {"score", std::int64_t{-3}}}));
}

TEST_F(AnalyticsTest, ATornLastLineIsSkippedAndDoesNotSpoilTheNextEvent) {
    {
        Analytics analytics(File(), clock);
        analytics.CustomEvent("roll_dice", {{"roll_result", std::int64_t{4}}});
        analytics.CustomEvent("pass_go", {{"rent_amt", std::int64_t{200}}});
    }
    // The line stops in the middle of a name, with no closing quote, brace or newline, as a write
    // cut short would leave it. The block above has closed its Analytics by then.
    AppendRaw(R"({"time":1800000000000,"name":"exit_ja)");

    {
        Analytics analytics(File(), clock);
        // Opening the log counts the two whole lines only, and the torn third is reported and
        // dropped before anything new is written.
        EXPECT_EQ(analytics.size(), 2u);
        EXPECT_TRUE(
            log.Sink().Contains("dropping the unfinished line 3", engine::LogLevel::Warning));
        analytics.CustomEvent("exit_jail", {{"zone_slug", std::string("main")}});
    }
    const auto events = ReadBack();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].name, "exit_jail");
    EXPECT_EQ(FileText().find("exit_ja\""), std::string::npos) << "the torn text is gone";
}

// The log is read back from the file in blocks; lines that cross a block's end, a log far
// longer than one block, and its count after a restart all come out whole and in order.
TEST_F(AnalyticsTest, ALongLogReadsBackWholeAcrossBlocksAndAfterARestart) {
    constexpr std::int64_t EVENTS = 3000;  // about 200 KB of lines
    {
        Analytics analytics(File(), clock);
        for (std::int64_t i = 0; i < EVENTS; ++i) {
            // The number is the event's own index, so a lost, doubled or swapped line can be told
            // from the data. The 40 letters only make the lines longer.
            analytics.CustomEvent("roll_dice",
                                  {{"roll_result", i}, {"zone_slug", std::string(40, 'z')}});
        }
        EXPECT_EQ(analytics.size(), static_cast<std::size_t>(EVENTS));
    }
    // Guards the test itself: with a shorter file the reading might never cross the end of a
    // block.
    ASSERT_GT(FileText().size(), 3u * 65536u);
    Analytics reopened(File(), clock);
    EXPECT_EQ(reopened.size(), static_cast<std::size_t>(EVENTS));
    std::size_t next = 0;
    // Starting at 2997 gives the events 2997, 2998 and 2999, and next becomes 3000, one past the
    // last.
    const auto tail = reopened.Since(EVENTS - 3, &next);
    ASSERT_EQ(tail.size(), 3u);
    EXPECT_EQ(next, static_cast<std::size_t>(EVENTS));
    for (std::size_t i = 0; i < tail.size(); ++i) {
        EXPECT_EQ(std::get<std::int64_t>(tail[i].data[0].second),
                  EVENTS - 3 + static_cast<std::int64_t>(i));
    }
    const auto all = reopened.Since(0, nullptr);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(EVENTS));
    for (std::int64_t i = 0; i < EVENTS; ++i) {
        // An assertion stops at the first wrong event instead of printing up to 3000 failures.
        ASSERT_EQ(std::get<std::int64_t>(all[static_cast<std::size_t>(i)].data[0].second), i);
    }
    // A log that was closed whole must reopen without a complaint about dropped or skipped lines.
    EXPECT_FALSE(log.Sink().Contains("analytics log", engine::LogLevel::Warning));
}

TEST_F(AnalyticsTest, UnreadableLinesAreSkippedAndTheRestKeepTheirOrder) {
    AppendRaw(R"({"time":1,"name":"a","data":{}})"
              "\n");
    AppendRaw("not json at all\n");
    AppendRaw(R"({"time":2,"name":"b","data":[1]})"
              "\n");  // data not an object
    AppendRaw(R"({"time":3,"name":"c","data":{"x":1.5}})"
              "\n");  // no such value kind
    AppendRaw("\n");
    AppendRaw(R"({"time":4,"name":"d","data":{"k":"v"}})"
              "\n");
    const auto events = ReadBack();
    // Of the six lines only the first and the last count: the others are not JSON, have an array
    // for data, hold a fraction, or are blank.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "a");
    EXPECT_EQ(events[1].name, "d");
    EXPECT_EQ(events[1].timeMs, 4);
    EXPECT_TRUE(log.Sink().Contains("skipping unreadable line 2"));
    EXPECT_TRUE(log.Sink().Contains("skipping unreadable line 4"));
}

TEST_F(AnalyticsTest, ReadsBackFromAnIndexAndOffersThisRunsEventsToTheDriver) {
    {
        Analytics earlier(File(), clock);
        earlier.CustomEvent("login");
    }
    engine::driver::EventLog driverLog;
    // The driver's log is handed over only here, after the earlier run has written its event, so
    // that event can be in the file but not in the driver's log.
    Analytics analytics(File(), clock, &driverLog);
    analytics.CustomEvent("roll_dice", {{"roll_result", std::int64_t{9}}});
    clock.Advance(2.0);
    analytics.CustomEvent("goes_jail", {{"zone_slug", std::string("main")}});

    std::size_t next = 0;
    auto page = analytics.Since(0, &next);
    ASSERT_EQ(page.size(), 3u) << "the log's index counts earlier runs too";
    EXPECT_EQ(next, 3u);
    // Indexes count from 0, so 2 asks for the third event onwards.
    page = analytics.Since(2, &next);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].name, "goes_jail");
    EXPECT_EQ(page[0].timeMs, 1'800'000'002'000);
    // Asking from the end gives nothing and leaves next at 3, so a reader can keep polling with
    // the index it got last.
    EXPECT_TRUE(analytics.Since(next, &next).empty());
    EXPECT_EQ(next, 3u);

    std::size_t driverNext = 0;
    const auto logged = driverLog.Since(0, &driverNext);
    ASSERT_EQ(logged.size(), 2u) << "only this run's events";
    EXPECT_EQ(logged[0].kind, "analytics");
    EXPECT_EQ(logged[0].name, "roll_dice");
    // Only the data is passed on as JSON text; the name and the kind are fields of their own.
    EXPECT_EQ(logged[0].dataJson, R"({"roll_result":9})");
    EXPECT_EQ(logged[1].dataJson, R"({"zone_slug":"main"})");
}

TEST_F(AnalyticsTest, AWriteThatFailsIsReportedAndTakenBackWhole) {
    {
        Analytics analytics(File(), clock);
        analytics.CustomEvent("login");
    }
    // Measured after the first Analytics has gone, so this is the size with exactly one whole
    // event.
    const auto sizeBefore = std::filesystem::file_size(File());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The file may not grow by more than a few bytes: the next line is cut short.
        engine::Log::SetStderrEnabled(false);
        // By default, writing past the limit kills the process with this signal. Ignored, the
        // write fails with an error that the code can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Ten more bytes are too few for a line, so the write can begin but not finish. The limit
        // is set in the child and does not affect the test process.
        const rlimit limit{static_cast<rlim_t>(sizeBefore + 10),
                           static_cast<rlim_t>(sizeBefore + 10)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Analytics analytics(File(), clock);
        try {
            analytics.CustomEvent("roll_dice", {{"roll_result", std::int64_t{3}}});
        } catch (const std::runtime_error&) {
            ::_exit(analytics.size() == 1 ? 0 : 4);
        }
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no error reported, 4: the event counted anyway";
    EXPECT_EQ(std::filesystem::file_size(File()), sizeBefore) << "no partial line is left";

    // The parent has no limit, so the next event must go in as the second line, directly after the
    // login.
    Analytics analytics(File(), clock);
    analytics.CustomEvent("roll_dice", {{"roll_result", std::int64_t{5}}});
    const auto events = ReadBack();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].data, (AnalyticsData{{"roll_result", std::int64_t{5}}}));
}

TEST_F(AnalyticsTest, TheLogIsPrivateToTheUser) {
    Analytics analytics(File(), clock);
    analytics.CustomEvent("login");
    const auto perms = std::filesystem::status(File()).permissions();
    // Masks out the owner's bits: what matters is that neither the group nor others may read,
    // write or execute the file.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

}  // namespace
