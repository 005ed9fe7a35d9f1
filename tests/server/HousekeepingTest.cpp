// Housekeeping on the test's clock: expired sessions and player events past their retention
// leave the database, what is still valid stays and keeps working.
#include <gtest/gtest.h>

#include <string>

#include "server/Housekeeping.h"
#include "tests/server/ServerFixture.h"

namespace server::test {
namespace {

constexpr std::int64_t HOUR = 60 * 60;
constexpr std::int64_t DAY = 24 * HOUR;

class HousekeepingTest : public ServerFixture {
protected:
    Settings HousekeepingSettings(std::int64_t retention) {
        Settings settings;
        settings.clock = [this] { return now_.load(); };
        settings.playerEventRetentionSeconds = retention;
        return settings;
    }

    std::int64_t Rows(const char* table) { return testStore_->CountRows(table); }

    bool Valid(const Player& p) { return Call("GetTime", json::object(), p.ticket).status == 200; }
};

TEST_F(HousekeepingTest, ExpiredSessionsAreRemovedAndValidOnesKept) {
    Player early = SignInCustom("early");
    now_ += 12 * HOUR;
    Player late = SignInCustom("late");
    // The ticket lifetime is a day: the early session lapses at this second, the late one later.
    now_ = START_TIME + DAY;
    ASSERT_FALSE(Valid(early));
    ASSERT_TRUE(Valid(late));

    Housekeeping housekeeping(*store_, HousekeepingSettings(3 * DAY));
    EXPECT_EQ(housekeeping.RunPass().sessions, 1);
    EXPECT_EQ(Rows("sessions"), 1);
    EXPECT_TRUE(Valid(late));
    // The early player signs in again and plays on.
    Player back = SignInCustom("early");
    EXPECT_EQ(back.id, early.id);
    EXPECT_TRUE(Valid(back));
    EXPECT_EQ(housekeeping.RunPass().sessions, 0);
}

TEST_F(HousekeepingTest, PlayerEventsAreKeptForTheirRetention) {
    struct Case {
        const char* name;
        std::int64_t retention;
        std::int64_t removed;  // of 3 events a day old and 2 fresh ones
    };
    const Case cases[] = {
        {"a day old is past a retention of twelve hours", 12 * HOUR, 3},
        {"a day old is within a retention of three days", 3 * DAY, 0},
        {"a retention of 0 keeps every event", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_->Write([](store::Transaction& tx) { tx.DeleteEventsBefore(INT64_MAX, 1000); });
        now_ = START_TIME;
        Player p = SignInCustom("events");
        for (int i = 0; i < 3; ++i) {
            Report(p, 100 + i);  // each report records a play-stream event
        }
        now_ += DAY;
        p = SignInCustom("events");
        Report(p, 200);
        Report(p, 201);
        ASSERT_EQ(Rows("player_events"), 5);

        Housekeeping housekeeping(*store_, HousekeepingSettings(c.retention));
        EXPECT_EQ(housekeeping.RunPass().events, c.removed);
        std::vector<store::PlayerEvent> kept;
        store_->Read([&](store::Transaction& tx) { kept = tx.Events(10); });
        ASSERT_EQ(static_cast<std::int64_t>(kept.size()), 5 - c.removed);
        for (const auto& event : kept) {
            EXPECT_TRUE(c.removed == 0 || event.time == now_.load());
        }
    }
}

TEST_F(HousekeepingTest, ALongBacklogIsRemovedInSteps) {
    Player p = SignInCustom("backlog");
    constexpr std::int64_t STALE = 2 * Housekeeping::ROWS_PER_STEP + 7;
    store_->Write([&](store::Transaction& tx) {
        for (std::int64_t i = 0; i < STALE; ++i) {
            tx.InsertSession("stale-" + std::to_string(i), p.id, START_TIME - 1);
            tx.InsertEvent({0, p.id, "old", "{}", START_TIME - 10 * DAY});
        }
    });
    Housekeeping housekeeping(*store_, HousekeepingSettings(3 * DAY));
    HousekeepingPass pass = housekeeping.RunPass();
    EXPECT_EQ(pass.sessions, STALE);
    EXPECT_EQ(pass.events, STALE);
    EXPECT_EQ(Rows("sessions"), 1);
    EXPECT_EQ(Rows("player_events"), 0);
    EXPECT_TRUE(Valid(p));
}

}  // namespace
}  // namespace server::test
