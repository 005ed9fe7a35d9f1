// The backend interface's collaborators on their own: the clock, the choice of the record to
// play, the pushed changes, the update check and the server functions' runner.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/backend/BackendClock.h"
#include "game/backend/PushedChanges.h"
#include "game/backend/RecordChoice.h"
#include "game/backend/ServerFunctions.h"
#include "game/backend/UpdateCheck.h"
#include "game/player/PlayerData.h"
#include "tests/game/backend/BackendFixture.h"

namespace backendtest {
namespace {

using Enumerations::ResourceType;

// The clock writes Unix seconds into the caller's variable. Set takes a server reading and the
// real time it was taken at, IsDue tells whether the next whole second has passed, and Tick counts
// one second.
TEST(BackendClockTest, CountsWholeSecondsOfRealTimeAndCatchesUpAfterALongFrame) {
    // Starts at a value no reading here uses, so the first check proves that Set wrote through to
    // this variable.
    std::int64_t unixSeconds = -1;
    BackendComms::BackendClock clock(unixSeconds);
    clock.Set(1000, 5.0);
    EXPECT_EQ(unixSeconds, 1000);
    // The reading was taken at 5.0, so the next second falls due at exactly 6.0 and not a moment
    // before.
    EXPECT_FALSE(clock.IsDue(5.999));
    EXPECT_TRUE(clock.IsDue(6.0));
    // A frame 3.5 seconds after the reading: three seconds are due, one after the other.
    int ticks = 0;
    // Seconds fall due at 6.0, 7.0 and 8.0, all by 8.5, while 9.0 is still ahead: three ticks take
    // 1000 to 1003. Each tick moves the due time by one second from the previous due time, not
    // from the frame, so the spare half second is kept and the next is due at 9.0 rather than 9.5.
    while (clock.IsDue(8.5)) {
        clock.Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(unixSeconds, 1003);
    EXPECT_TRUE(clock.IsDue(9.0));
    // A new reading replaces the clock with nothing left to catch up.
    clock.Set(2000, 100.0);
    // The next second is now due at 101.0. Had the old due time of 9.0 survived the new reading,
    // this would be true.
    EXPECT_FALSE(clock.IsDue(100.5));
    EXPECT_EQ(unixSeconds, 2000);
}

// One pushed result and the balances expected after it. Refused rows expect the starting balances
// of 100 money and 3 rides.
struct PushedCase {
    const char* name;
    const char* resultJson;
    bool applied;  // and so acknowledged
    std::int32_t money;
    std::int32_t rides;
    const char* logged;  // the error logged when refused
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const PushedCase& c, std::ostream* out) {
    *out << c.name;
}

class PushedChangesTest : public ::testing::TestWithParam<PushedCase> {
protected:
    // A member, so capture begins before the test body runs and covers what ApplyPushedChanges
    // logs.
    engine::ScopedLogCapture log;
};

// The return value, both balances and the log are checked together, because a refusal must leave
// the inventory untouched as well as report itself.
TEST_P(PushedChangesTest, AddsTheWholeNumberChangesItKnowsOrNoneAtAll) {
    const PushedCase& c = GetParam();
    PlayerInventory inventory(3, 0, 100);
    EXPECT_EQ(BackendComms::ApplyPushedChanges(c.resultJson, &inventory), c.applied);
    EXPECT_EQ(inventory.moneyBalance(), c.money);
    EXPECT_EQ(inventory.ridesBalance(), c.rides);
    if (c.applied) {
        EXPECT_FALSE(log.Sink().Contains("", engine::LogLevel::Error));
    } else {
        EXPECT_TRUE(log.Sink().Contains(c.logged, engine::LogLevel::Error));
    }
}

constexpr std::int32_t MAX32 = std::numeric_limits<std::int32_t>::max();

// In "both", 100 + 25 gives 125 and 3 - 1 gives 2. The refused numbers are ones a careless
// conversion would let through: 4294967296 is 2^32 and would become 0 in 32 bits, and
// 18446744073709551615 is 2^64 - 1 and would become -1 if read as signed. In "oneBadHoldsAll"
// 3000000000 is above the 32-bit limit of 2147483647, so the valid 25 is not added either. The
// last argument names each test after its row, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Results, PushedChangesTest,
    ::testing::Values(
        PushedCase{"both", R"({"quorvaleDollarChange":25,"rideChange":-1})", true, 125, 2, ""},
        PushedCase{"unknownKeysIgnored", R"({"gems":5,"rideChange":1})", true, 100, 4, ""},
        // The largest push saturates the wallet instead of wrapping it negative.
        PushedCase{"largestSaturates", R"({"quorvaleDollarChange":2147483647})", true, MAX32, 3,
                   ""},
        PushedCase{"fraction", R"({"quorvaleDollarChange":2.5})", false, 100, 3, "cannot apply"},
        PushedCase{"beyond32Bits", R"({"quorvaleDollarChange":4294967296})", false, 100, 3,
                   "cannot apply"},
        PushedCase{"largestUnsigned", R"({"quorvaleDollarChange":18446744073709551615})", false,
                   100, 3, "cannot apply"},
        // All or nothing: the good change waits with the bad one.
        PushedCase{"oneBadHoldsAll", R"({"quorvaleDollarChange":25,"rideChange":3000000000})",
                   false, 100, 3, "cannot apply"},
        PushedCase{"notAnObject", R"([1,2])", false, 100, 3, "Error receiving inventory change"},
        PushedCase{"notJson", "{quorvale", false, 100, 3, "Error receiving inventory change"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A plain test that does not use the fixture of the same name; the parameterised suite is
// registered under its "Results/" prefix, so the two do not clash. The JSON text "null" counts as
// no changes, not as a malformed push.
TEST(PushedChangesTest, NothingAndNullCarryNoChanges) {
    EXPECT_FALSE(BackendComms::HasPushedChanges(""));
    EXPECT_FALSE(BackendComms::HasPushedChanges("null"));
    EXPECT_TRUE(BackendComms::HasPushedChanges(R"({"rideChange":1})"));
}

// One title version compared against the running version 1.4.2. A missing version and an
// unreadable one are reported with the same error.
struct UpdateCase {
    const char* name;
    std::optional<const char*> titleVersion;  // nullopt: the title data holds no version
    bool offered;
    bool reportedUnreadable;
};

void PrintTo(const UpdateCase& c, std::ostream* out) {
    *out << c.name;
}

class OfferUpdateTest : public ::testing::TestWithParam<UpdateCase> {
protected:
    engine::ScopedLogCapture log;
};

// The prompt's whole list is compared, so offering the page twice fails as surely as not offering
// it.
TEST_P(OfferUpdateTest, OffersTheStorePageOnlyForANewerReadableVersion) {
    const UpdateCase& c = GetParam();
    std::map<std::string, std::string> titleData;
    if (c.titleVersion) {
        // The key is added only when the row has a version, so "missing" tests an absent entry
        // rather than a blank one.
        titleData["version"] = *c.titleVersion;
    }
    RecordingUpdatePrompt prompt;
    BackendComms::OfferUpdateIfNewer(titleData, "1.4.2", &prompt, "https://store.example/q");
    EXPECT_EQ(prompt.shown, c.offered ? std::vector<std::string>{"https://store.example/q"}
                                      : std::vector<std::string>{});
    EXPECT_EQ(
        log.Sink().Contains("Cannot retrieve target version number.", engine::LogLevel::Error),
        c.reportedUnreadable);
}

// The versions need not have the same number of parts: "2.0" is newer than "1.4.2" because its
// first number is larger. An equal version is not an update, and "1.x" is an error rather than an
// older version.
INSTANTIATE_TEST_SUITE_P(Versions, OfferUpdateTest,
                         ::testing::Values(UpdateCase{"newerPatch", "1.4.3", true, false},
                                           UpdateCase{"newerMajor", "2.0", true, false},
                                           UpdateCase{"same", "1.4.2", false, false},
                                           UpdateCase{"older", "1.3.9", false, false},
                                           UpdateCase{"unreadable", "1.x", false, true},
                                           UpdateCase{"missing", std::nullopt, false, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A null prompt is allowed: the newer version is then reported as a warning in the log.
TEST(OfferUpdateTest, ANewerVersionWithoutAPopupIsLogged) {
    engine::ScopedLogCapture log;
    BackendComms::OfferUpdateIfNewer({{"version", "9.0"}}, "1.0", nullptr, "page");
    EXPECT_TRUE(log.Sink().Contains("A newer version 9.0 is out", engine::LogLevel::Warning));
}

// The record choice alone, on saved texts the fixture's game manager wraps.
class ChooseRecordTest : public BackendFixture {
protected:
    // Runs after the base fixture's constructor. The scene is needed because its game manager
    // turns records into the saved texts.
    ChooseRecordTest() { BuildScene(); }

    // Rides and the second balance stay the same in each record, so the money identifies which
    // copy was chosen.
    std::string Saved(const std::string& player, std::int32_t money, std::int64_t lw) {
        return SaveText(PlayerData(player, PlayerInventory(3, 5, money)), lw);
    }
};

// A local copy must belong to the signed-in player before its write time counts. The other
// player's copy is 5 seconds newer than the backend's and still loses to it, and with no backend
// copy it leads to a new game instead of being used.
TEST_F(ChooseRecordTest, TheBackendCopyWinsUnlessTheSamePlayersLocalCopyIsNewer) {
    const std::string backendCopy = Saved(playerId, 10, SERVER_START);
    const std::string newerLocal = Saved(playerId, 20, SERVER_START + 5);
    const std::string olderLocal = Saved(playerId, 30, SERVER_START - 5);
    const std::string otherPlayersLocal = Saved("SOMEONE", 40, SERVER_START + 5);
    // A null pointer stands for a copy that does not exist.
    struct Case {
        const std::string* local;
        const std::string* backend;
        std::optional<std::int32_t> money;  // of the chosen record; nullopt: a new game
    } cases[] = {
        {&newerLocal, &backendCopy, 20},
        {&olderLocal, &backendCopy, 10},
        {&otherPlayersLocal, &backendCopy, 10},
        {nullptr, &backendCopy, 10},
        {&newerLocal, nullptr, 20},
        {&otherPlayersLocal, nullptr, std::nullopt},
        {nullptr, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "local " << (c.local ? "yes" : "no") << ", backend "
                                          << (c.backend ? "yes" : "no"));
        auto chosen = BackendComms::ChooseRecord({c.local, c.backend, playerId});
        // Checks both directions: a record where one is expected, and null where a new game is.
        // The guard below skips the balance for the null rows.
        ASSERT_EQ(chosen != nullptr, c.money.has_value());
        if (chosen) {
            EXPECT_EQ(chosen->inventory().moneyBalance(), *c.money);
        }
    }
}

// An unreadable backend copy counts as absent instead of ending the choice, so the local copy is
// taken even though it was written 100 seconds before the server's start time.
TEST_F(ChooseRecordTest, AnUnreadableCopyIsLoggedAndLeftOut) {
    const std::string local = Saved(playerId, 20, SERVER_START - 100);
    const std::string broken = "{not a record";
    auto chosen = BackendComms::ChooseRecord({&local, &broken, playerId});
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->inventory().moneyBalance(), 20);
    EXPECT_TRUE(log.Sink().Contains("The backend copy of the record is unreadable",
                                    engine::LogLevel::Error));
    // Without knowing who signed in, a local copy is not taken for the player's.
    EXPECT_EQ(BackendComms::ChooseRecord({&local, &broken, ""}), nullptr);
}

// With no client neither callback runs. The failure shows in the log alone, straight after the
// call and without a frame being run, and it names the server function.
TEST_F(BackendFixture, ServerFunctionsWithoutAClientSayWhichCallCouldNotRun) {
    BackendComms::BackendClient* noClient = nullptr;
    BackendComms::ServerFunctions functions(noClient);
    bool answered = false;
    functions.GetChanceReward([&](const std::string&) { answered = true; },
                              [&](const BackendComms::BackendError&) { answered = true; });
    EXPECT_FALSE(answered);
    EXPECT_TRUE(log.Sink().Contains("FrontBackInterface: no backend client for ChanceTilesServer",
                                    engine::LogLevel::Error));
}

// The runner may be destroyed while a request is under way; its answer must then not reach
// callbacks whose owner may be gone.
TEST_F(BackendFixture, ServerFunctionAnswersAfterTheRunnerIsGoneAreDropped) {
    BackendComms::BackendClient* signedIn = client.get();
    bool answered = false;
    auto functions = std::make_unique<BackendComms::ServerFunctions>(signedIn);
    functions->GetRewardStore([&](const std::string&) { answered = true; },
                              [&](const BackendComms::BackendError&) { answered = true; });
    // Destroyed before any frame has run, so the answer is still to come. Settle then runs frames
    // until nothing is in flight, which gives a late answer its chance to arrive.
    functions.reset();
    Settle();
    EXPECT_FALSE(answered);

    // The same request through a runner that stays alive does get its answer, which shows that the
    // silence above came from the runner's end and not from the backend. The null error callback
    // shows that a caller may leave it out when the call succeeds.
    BackendComms::ServerFunctions kept(signedIn);
    std::string catalogue;
    kept.GetRewardStore([&](const std::string& result) { catalogue = result; }, nullptr);
    Settle();
    EXPECT_NE(catalogue.find("FATFreqRewardsShop"), std::string::npos);
}

}  // namespace
}  // namespace backendtest
