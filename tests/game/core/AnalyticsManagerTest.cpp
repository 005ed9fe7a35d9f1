/*
 * Checks the two ways in which game events are reported. TrackCustomEvent records on the device
 * through the engine analytics, while TrackCustomPFEvent sends a player event to the backend; both
 * also show up in the driver's event log, told apart by their kind. The fixture connects a manager
 * to all three, so that a test can read what arrived at each end. Backend answers arrive while
 * Settle runs, so stored events and result lines are read after it. The test of a log that cannot
 * be written runs in a child process of its own.
 */
#include "game/core/AnalyticsManager.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/driver/EventLog.h"
#include "engine/platform/Analytics.h"
#include "server/store/Store.h"
#include "tests/game/backend/BackendFixture.h"
#include "tests/game/support/GameFixture.h"

namespace {

using Enumerations::CustomEventEnum;
using Json = nlohmann::json;

// An empty backendName means that the kind has no name for the backend. Two kinds may share one,
// as ACQUIRE_TILE and UPGRADE_TILE do, so a stored name does not always tell which kind was sent.
struct NameCase {
    CustomEventEnum ev;
    const char* engineName;
    const char* backendName;
};

TEST(AnalyticsManagerNames, EveryKindHasItsEngineAndBackendName) {
    // The rows must follow the order of the enum, because the loop compares the row index with the
    // enum value: ROLL_DICE is 0 and VISIT_WEBSITE is 26. A kind added in the middle needs its row
    // at the same position.
    const std::vector<NameCase> cases = {
        {CustomEventEnum::ROLL_DICE, "roll_dice", "Roll_Dice_Event"},
        {CustomEventEnum::USE_RIDE, "use_ride", ""},
        {CustomEventEnum::LAND_TILE, "land_tile", ""},
        {CustomEventEnum::PASS_TILE, "pass_tile", ""},
        {CustomEventEnum::PAY_RENT, "pay_rent", ""},
        {CustomEventEnum::PASS_FRIENDS_TILE, "pass_friends_tile", ""},
        {CustomEventEnum::GAIN_RENT, "gain_rent", ""},
        {CustomEventEnum::PASS_GO, "pass_go", ""},
        {CustomEventEnum::CHANCE_REWARD, "chance_reward", ""},
        {CustomEventEnum::CHEST_REWARD, "chest_reward", ""},
        {CustomEventEnum::LAND_ON_ACQUIRABLE_TILE, "land_on_acquirable_tile", ""},
        {CustomEventEnum::ACQUIRE_TILE, "acquire_tile", "Tile_Upgrade_Event"},
        {CustomEventEnum::UPGRADE_TILE, "upgrade_tile", "Tile_Upgrade_Event"},
        {CustomEventEnum::GAINS_RIDE, "gains_ride", ""},
        {CustomEventEnum::GOES_JAIL, "goes_jail", ""},
        {CustomEventEnum::EXIT_JAIL, "exit_jail", ""},
        {CustomEventEnum::VIDEO_START, "video_start", "View_Video_Event"},
        {CustomEventEnum::VIDEO_ENDS, "video_ends", ""},
        {CustomEventEnum::QUIZ_START, "quiz_start", ""},
        {CustomEventEnum::QUIZ_ENDS, "quiz_ends", "Complete_Quiz_Event"},
        {CustomEventEnum::MINIGAME_START, "minigame_start", "Start_MiniGame_Event"},
        {CustomEventEnum::MINIGAME_ENDS, "minigame_ends", "Complete_MiniGame_Event"},
        {CustomEventEnum::REWARD_ADDED, "reward_added", "Get_Rewards_Event"},
        {CustomEventEnum::REWARD_CLAIMED, "reward_claimed", "Claim_Rewards_Event"},
        {CustomEventEnum::LOGIN, "login", "Login_Event"},
        {CustomEventEnum::READ_TILE_INFO, "read_tile_info", "Read_Tile_Info_Event"},
        {CustomEventEnum::VISIT_WEBSITE, "visit_website", "Visit_Website_Event"},
    };
    ASSERT_EQ(cases.size(), 27u);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const NameCase& c = cases[i];
        EXPECT_EQ(static_cast<std::size_t>(c.ev), i);
        EXPECT_EQ(AnalyticsManager::EventToString(c.ev), c.engineName);
        EXPECT_EQ(AnalyticsManager::EventToPFEventName(c.ev), c.backendName) << c.engineName;
    }
    // 27 is the first number after the last kind and -1 lies before the first, so both ends of the
    // range are covered.
    EXPECT_EQ(AnalyticsManager::EventToPFEventName(static_cast<CustomEventEnum>(27)), "");
    EXPECT_EQ(AnalyticsManager::EventToPFEventName(static_cast<CustomEventEnum>(-1)), "");
}

TEST(AnalyticsManagerFailure, AnAnalyticsLogThatCannotBeWrittenNeverStopsTheGame) {
    gametest::TempFolder folder;
    const auto file = folder.path() / engine::Analytics::LOG_FILE_NAME;
    // The file size limit set below holds for the whole process, and an ordinary process cannot
    // raise a lowered hard limit again. In a child it ends with the child, and the other tests can
    // still write files.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Log::SetStderrEnabled(false);
        engine::ScopedLogCapture capture;
        engine::ManualClock clock;
        engine::Analytics analytics(file, clock);
        // Writing past the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored the write fails with an ordinary error instead, and that is the case
        // under test. The analytics object was built before the limit, so its construction is not
        // affected.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{0, 0};  // the log cannot grow at all
        ::setrlimit(RLIMIT_FSIZE, &limit);
        AnalyticsManager manager;
        manager.analytics = &analytics;
        try {
            manager.TrackCustomEvent(CustomEventEnum::ROLL_DICE,
                                     {{"roll_result", std::int64_t{6}}});
            // A second report after the failed one shows that the manager still works and does not
            // give up after an error.
            manager.TrackCustomEvent(CustomEventEnum::GAIN_RENT);
        } catch (...) {
            ::_exit(3);
        }
        // The verdict travels in the exit code, because checks made in the child would not be
        // counted by the parent. The size must be 0 as well: an event that could not be written is
        // not kept in memory either. Leaving through _exit skips the exit handlers and buffers
        // inherited from the test runner.
        const bool logged = capture.Sink().Contains("analytics event roll_dice not recorded",
                                                    engine::LogLevel::Error) &&
                            capture.Sink().Contains("tracking custom event gain_rent");
        ::_exit(logged && analytics.size() == 0 ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so this must hold before WEXITSTATUS means
    // anything.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: a report threw, 4: the failure was not logged";
}

class AnalyticsManagerTest : public backendtest::BackendFixture {
protected:
    AnalyticsManagerTest() {
        manager.analytics = &analytics;
        manager.client = client.get();
        manager.events = &driverLog;
    }

    std::vector<server::store::PlayerEvent> BackendEvents() {
        std::vector<server::store::PlayerEvent> events;
        backend->store().Read([&](server::store::Transaction& tx) { events = tx.Events(100); });
        // The tests pick events by index, so sorting by id gives them a fixed order whatever order
        // the store returns.
        std::sort(events.begin(), events.end(),
                  [](const auto& a, const auto& b) { return a.id < b.id; });
        return events;
    }

    // Some tests cause errors on purpose, so the total is useful as a difference between two
    // moments.
    std::size_t ErrorCount() {
        std::size_t n = 0;
        for (const auto& line : log.Sink().Lines()) {
            n += line.level == engine::LogLevel::Error ? 1 : 0;
        }
        return n;
    }

    // Declared before analytics, which takes its address, and before manager, which is given it in
    // the constructor. Both are therefore destroyed before the log they point to.
    engine::driver::EventLog driverLog;
    engine::Analytics analytics{folder.path() / engine::Analytics::LOG_FILE_NAME, clock,
                                &driverLog};
    AnalyticsManager manager;
};

TEST_F(AnalyticsManagerTest, CustomEventsGoToTheEngineAnalyticsUnderTheLowerCaseName) {
    manager.TrackCustomEvent(CustomEventEnum::LAND_TILE,
                             {{"tile_category", std::string("TRANSPORT")},
                              {"tile_slug", std::string("T1")},
                              {"zone_slug", std::string("main")}});
    manager.TrackCustomEvent(CustomEventEnum::GAIN_RENT);
    manager.TrackCustomEvent(CustomEventEnum::ROLL_DICE, {{"roll_result", std::int64_t{8}}});

    const auto events = analytics.Since(0, nullptr);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "land_tile");
    // The event time is in milliseconds and SERVER_START in seconds, hence the factor. The test
    // does not move the clock, so the time is still the start value.
    EXPECT_EQ(events[0].timeMs, SERVER_START * 1000);
    EXPECT_EQ(events[0].data, (engine::AnalyticsData{{"tile_category", std::string("TRANSPORT")},
                                                     {"tile_slug", std::string("T1")},
                                                     {"zone_slug", std::string("main")}}));
    EXPECT_EQ(events[1].name, "gain_rent");
    EXPECT_EQ(events[2].data, (engine::AnalyticsData{{"roll_result", std::int64_t{8}}}));

    EXPECT_TRUE(log.Sink().Contains("tracking custom event land_tile"));
    EXPECT_TRUE(
        log.Sink().Contains("additional event data:\nKey = tile_category, Value = "
                            "TRANSPORT\nKey = tile_slug, Value = T1\nKey = zone_slug, "
                            "Value = main\n"));
    EXPECT_TRUE(log.Sink().Contains("tracking custom event gain_rent"));
    EXPECT_EQ(transport->Count("WritePlayerEvent"), 0) << "custom events stay on the device";
    std::size_t next = 0;
    const auto logged = driverLog.Since(0, &next);
    // Both the manager and the analytics object know the driver log, yet three events must give
    // three entries, so a custom event is entered once.
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0].kind, "analytics");
}

TEST_F(AnalyticsManagerTest, PlayerEventsReachTheBackendAndTheDriverInOrder) {
    manager.TrackCustomPFEvent(CustomEventEnum::ROLL_DICE);
    manager.TrackCustomPFEvent(CustomEventEnum::ACQUIRE_TILE,
                               {{"TileID", std::string("1F52")},
                                {"NewLevel", std::int64_t{2}},
                                {"accumUpgradesQty", std::int64_t{5}}});
    manager.TrackCustomPFEvent(
        CustomEventEnum::QUIZ_ENDS,
        {{"TileID", std::string("F5")}, {"Level", std::string("L1")}, {"Pass/Fail", true}});
    // Lets the three calls finish. Before this the events need not be in the store, nor the
    // success lines in the log.
    Settle();

    const auto stored = BackendEvents();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].name, "Roll_Dice_Event");
    // An event sent without data is stored with an empty object as its body, which still parses as
    // JSON.
    EXPECT_EQ(Json::parse(stored[0].bodyJson), Json::object());
    EXPECT_EQ(stored[0].playerId, playerId);
    EXPECT_EQ(stored[1].name, "Tile_Upgrade_Event");
    // This compares parsed objects, where the order of keys does not matter. The driver's dataJson
    // further down is compared as text, so there the keys must keep the order in which the caller
    // gave them.
    EXPECT_EQ(Json::parse(stored[1].bodyJson),
              (Json{{"TileID", "1F52"}, {"NewLevel", 2}, {"accumUpgradesQty", 5}}));
    EXPECT_EQ(stored[2].name, "Complete_Quiz_Event");
    EXPECT_EQ(Json::parse(stored[2].bodyJson),
              (Json{{"TileID", "F5"}, {"Level", "L1"}, {"Pass/Fail", true}}));
    EXPECT_TRUE(log.Sink().Contains("Successfully logged Roll_Dice_Event"));
    EXPECT_TRUE(log.Sink().Contains(
        "Successfully logged Tile_Upgrade_Event: Key = TileID, Value = 1F52\nKey = NewLevel, "
        "Value = 2\nKey = accumUpgradesQty, Value = 5\n"));
    EXPECT_TRUE(analytics.Since(0, nullptr).empty()) << "player events stay off the device log";

    // The driver pages through them by `since`.
    std::size_t next = 0;
    auto page = driverLog.Since(0, &next);
    ASSERT_EQ(page.size(), 3u);
    // The position after the last entry read, to be passed as the next start. Reading from 3 gives
    // just the later pass_go entry and moves it to 4, and reading from 4 gives nothing.
    EXPECT_EQ(next, 3u);
    EXPECT_EQ(page[0].kind, "player");
    EXPECT_EQ(page[0].name, "Roll_Dice_Event");
    EXPECT_EQ(page[0].dataJson, "{}");
    EXPECT_EQ(page[1].dataJson, R"({"TileID":"1F52","NewLevel":2,"accumUpgradesQty":5})");
    manager.TrackCustomEvent(CustomEventEnum::PASS_GO,
                             {{"rent_amt", std::int64_t{200}}, {"zone_slug", std::string("main")}});
    page = driverLog.Since(next, &next);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].kind, "analytics");
    EXPECT_EQ(page[0].name, "pass_go");
    EXPECT_EQ(next, 4u);
    EXPECT_TRUE(driverLog.Since(next, &next).empty());
}

TEST_F(AnalyticsManagerTest, BackendFailuresAreLoggedAndTheGameGoesOn) {
    // A kind without a backend name: the service refuses the nameless event.
    manager.TrackCustomPFEvent(CustomEventEnum::LAND_TILE);
    Settle();
    EXPECT_TRUE(log.Sink().Contains("EventName is required", engine::LogLevel::Error));

    // Signed out: refused too, and the next event after signing in again still goes through.
    client->ForgetAllCredentials();
    manager.TrackCustomPFEvent(CustomEventEnum::LOGIN);
    // Taken before Settle, because the refusal is logged while it runs. The error from the
    // LAND_TILE event is already in this number, so exactly one more is expected.
    const std::size_t errorsBefore = ErrorCount();
    Settle();
    EXPECT_EQ(ErrorCount(), errorsBefore + 1);
    EXPECT_TRUE(BackendEvents().empty());
    EXPECT_FALSE(log.Sink().Contains("Successfully logged"));

    SignIn(*client);
    manager.TrackCustomPFEvent(CustomEventEnum::LOGIN, {{"OSplatformInfo", std::string("Linux")},
                                                        {"deviceModelnfo", std::string("PC")}});
    Settle();
    const auto stored = BackendEvents();
    // Two login events were sent but one is stored: the one refused while signed out is not kept
    // and sent again after signing in.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "Login_Event");
    EXPECT_EQ(Json::parse(stored[0].bodyJson),
              (Json{{"OSplatformInfo", "Linux"}, {"deviceModelnfo", "PC"}}));
}

}  // namespace
