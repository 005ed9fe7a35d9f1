// The backend interface against the real backend service (in-process, on a real SQLite file;
// an HTTP transport to a closed loopback port where the connection is lost), on the manual
// clock.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <thread>

#include "game/content/BoardSizes.h"
#include "game/core/GameStartupHandler.h"
#include "game/scenes/MainGameBoardScene.h"
#include "server/store/Store.h"
#include "tests/game/backend/BackendFixture.h"
#include "tests/game/support/AssetText.h"
#include "tests/game/support/HeadlessFrontEnd.h"
#include "tests/support/UnusedPort.h"

namespace backendtest {
namespace {

using Enumerations::ResourceType;
using Json = nlohmann::json;

// Drives the game's backend interface through loading, pushed wallet changes, saving, reward
// repair, cloud functions, update checks and logout, and compares the in-game record with what the
// backend store holds. A typical test builds the scene, puts a record or a pushed change into the
// store, calls Load, then reads Inventory, the log or the transport's list of sent requests.
// Scene, client, transport, prefs and clock are shared through the fixture, so setup order counts:
// a test that swaps the transport before loading signs in again and builds its scene afterwards.
// The parameterized fixtures derive from this class to reuse its helpers.
class FrontBackInterfaceTest : public BackendFixture {
protected:
    // A record of the signed-in player with 3 rides, its next free roll far off.
    PlayerData Record(std::int32_t rolls, std::int32_t money) {
        // The wallet arguments run rides, rolls, money, which differs from the money, rolls, rides
        // order of QueuePushed.
        return PlayerData(playerId, PlayerInventory(3, rolls, money, SERVER_START + 100000, {}));
    }

    // A record that the backend holds as "SaveData", written at `lw`.
    PlayerData StoreBackendRecord(std::int32_t rolls, std::int32_t money, std::int64_t lw) {
        PlayerData record = Record(rolls, money);
        // The write time travels inside the saved text, and it is what a load compares with the
        // device's copy.
        PutBackendUserData("SaveData", SaveText(record, lw));
        return record;
    }

    // Loads the game as the game manager does on its first frame, and waits for every answer.
    void Load() {
        frontBack->LoadGameFromCloud();
        // Without this wait the answers would still be outstanding, and a test would read the
        // state of a half-finished load.
        Settle();
    }

    // Dereferences the current record, so a load must have produced one first; tests where that is
    // in doubt assert currentPD before calling this.
    const PlayerInventory& Inventory() const { return gm->currentPD->inventory(); }

    // Adds one pending change for the player, with 0 for a balance that should stay as it is and
    // negative numbers to take away. Several calls add up, as the test with two large pushes
    // shows.
    void QueuePushed(std::int64_t money, std::int64_t rolls, std::int64_t rides) {
        backend->store().Write([&](server::store::Transaction& tx) {
            tx.QueuePushed(playerId, {money, rolls, rides}, serverNow.load());
        });
    }

    // What the backend would push now; "" when nothing is waiting.
    std::string PendingPushed() {
        // An optional tells "no answer yet" from an empty answer, which here is a valid result
        // meaning nothing is waiting.
        std::optional<std::string> result;
        // Asking does not use up the change: the same text comes back until the completion notice
        // is accepted. A failed call yields text starting with "error", so a comparison with ""
        // fails instead of passing by accident.
        client->ExecuteCloudScript(
            "PlayFabSendToFrontendSpecificPlayer", "", false,
            [&](const BackendComms::CloudScriptResult& r) { result = r.functionResult; },
            [&](const BackendComms::BackendError& e) { result = "error " + e.error; });
        // The callbacks write to a local variable by reference, so this function must not return
        // before one of them has run.
        RunUntil([&] { return result.has_value(); });
        return *result;
    }
};

// One pairing of a device copy with a backend copy written at 1000. The device copy holds 200
// money and the backend copy 100, so the balance after loading tells which was taken.
struct CopyCase {
    const char* name;
    std::int64_t localWritten;
    bool samePlayer;
    bool localWins;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const CopyCase& c, std::ostream* out) {
    *out << c.name;
}

class RecordChoiceTest : public FrontBackInterfaceTest,
                         public ::testing::WithParamInterface<CopyCase> {};

// The device copy must pass two conditions, a strictly later write time and the same player id.
// For example, 1001 against 1000 wins with 200 money, while an equal 1000 leaves the backend's 100
// in place.
TEST_P(RecordChoiceTest, TheNewerLocalCopyOfTheSamePlayerWins) {
    const CopyCase& c = GetParam();
    BuildScene();
    StoreBackendRecord(10, 100, 1000);
    PlayerData local(c.samePlayer ? playerId : "someone-else",
                     PlayerInventory(3, 10, 200, SERVER_START + 100000, {}));
    prefs->SetString("pd", SaveText(local, c.localWritten));
    int loadedEvents = 0;
    // The counter is declared before the subscription, so it outlives the callback that refers to
    // it. The event must fire once whichever copy wins.
    engine::ScopedSubscription<> counting(GameManager::onPlayerDataLoaded, [&] { ++loadedEvents; });

    Load();

    ASSERT_TRUE(gm->currentPD != nullptr);
    EXPECT_EQ(Inventory().moneyBalance(), c.localWins ? 200 : 100);
    // In the case of another player's copy this also proves that the foreign id did not slip in
    // with the record.
    EXPECT_EQ(gm->currentPD->playerId(), playerId);
    EXPECT_EQ(loadedEvents, 1);
    // Expected in the losing cases too: the message reports that a device copy was found, not that
    // it was used.
    EXPECT_TRUE(log.Sink().Contains("local pref exists"));
    EXPECT_FALSE(frontBack->json_pdata_in.empty());
    EXPECT_TRUE(frontBack->isAutoSaveEnabled);
    EXPECT_FALSE(frontBack->newGameQueued);
    // The economy came from the seeded title data, and the game manager put both to use.
    EXPECT_TRUE(frontBack->IsGameVarsLoaded());
    EXPECT_EQ(frontBack->gameVars().MaxDice(), 10);
    EXPECT_TRUE(gm->isDiceCDEnabled);
}

// 1001, 1000 and 999 surround the backend's write time of 1000, so a change from "later" to "later
// or equal" fails LocalSameAge. The last case is newer and is still turned down because of its
// owner.
INSTANTIATE_TEST_SUITE_P(Copies, RecordChoiceTest,
                         ::testing::Values(CopyCase{"LocalNewer", 1001, true, true},
                                           CopyCase{"LocalSameAge", 1000, true, false},
                                           CopyCase{"LocalOlder", 999, true, false},
                                           CopyCase{"NewerButAnotherPlayer", 1001, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Follows serverUnixTime through three sources: the device clock while the question is open, the
// server's answer, and a ticker that adds whole seconds until the next answer.
TEST_F(FrontBackInterfaceTest, ClockStartsAtDeviceTimeThenFollowsTheServerEverySecond) {
    BuildScene();
    StoreBackendRecord(10, 100, 1000);
    // An impossible time, so the check after the load call proves that a value was written.
    frontBack->serverUnixTime = -1;
    // The device runs 500 s ahead of the service.
    clock.SetUtcEpochMilliseconds((SERVER_START + 500) * 1000);

    frontBack->LoadGameFromCloud();
    // Read before Settle, while the server's answer is still outstanding; afterwards the value
    // drops back by the 500 s the device was ahead.
    EXPECT_EQ(frontBack->serverUnixTime, SERVER_START + 500) << "device time while asking";
    Settle();
    EXPECT_EQ(frontBack->serverUnixTime, SERVER_START);

    engine.Advance(clock, 3.0);
    EXPECT_EQ(frontBack->serverUnixTime, SERVER_START + 3);
    // 3.5 s have now passed, but only whole seconds are added, so the value stays at 3.
    engine.Advance(clock, 0.5);
    EXPECT_EQ(frontBack->serverUnixTime, SERVER_START + 3);

    // A resume takes the server's time again; the ticker goes on from there.
    serverNow = SERVER_START + 100;
    frontBack->OnApplicationPause(true);
    frontBack->OnApplicationPause(false);
    Settle();
    EXPECT_EQ(frontBack->serverUnixTime, SERVER_START + 100);
    // The half second from before the pause must not carry over: 0.5 + 0.9 would already make a
    // tick. Counting restarts at the resume, so 0.9 s is too little and 1.1 s gives one tick.
    engine.Advance(clock, 0.9);
    EXPECT_EQ(frontBack->serverUnixTime, SERVER_START + 100);
    engine.Advance(clock, 0.2);
    EXPECT_EQ(frontBack->serverUnixTime, SERVER_START + 101) << "one ticker";
    // 3.1 s since the resume make 103. A second ticker started by the resume would have counted
    // further than that.
    engine.Advance(clock, 2.0);
    EXPECT_EQ(frontBack->serverUnixTime, SERVER_START + 103);

    // A frame that stalls for a long while (the device slept) is caught up second by second,
    // until the server's time replaces it on resume.
    engine.StepFrames(clock, 1, 30.0);
    // The zero-length frames add no time; they give the ticker room to work off the 30 s backlog,
    // which takes 103 to 133.
    engine.StepFrames(clock, 40, 0.0);
    EXPECT_EQ(frontBack->serverUnixTime, SERVER_START + 133);
    serverNow = SERVER_START + 500;
    frontBack->OnApplicationPause(false);
    Settle();
    // Were part of the backlog still pending, it would be added on top of the fresh server time
    // within this half second.
    engine.Advance(clock, 0.5);
    EXPECT_EQ(frontBack->serverUnixTime, SERVER_START + 500) << "nothing left over to add";
}

// Goes through the engine's pause state instead of calling the handler directly, so it also covers
// the subscription and its removal when the object is switched off.
TEST_F(FrontBackInterfaceTest, TheEnginesResumeCorrectsTheClockOnlyOnAChange) {
    BuildScene();
    frontBack->LoadGameFromCloud();
    Settle();
    ASSERT_EQ(frontBack->serverUnixTime, SERVER_START);
    serverNow = SERVER_START + 700;
    // Marks the end of the requests sent by the load, so that the counts below leave out the
    // load's own time request.
    const std::size_t since = transport->sent().size();
    engine.SetApplicationPaused(false);  // not paused: nothing changes
    Settle();
    EXPECT_EQ(transport->Count("GetTime", since), 0);
    engine.SetApplicationPaused(true);
    Settle();
    EXPECT_EQ(transport->Count("GetTime", since), 0) << "a pause asks nothing";
    engine.SetApplicationPaused(false);
    Settle();
    EXPECT_EQ(transport->Count("GetTime", since), 1);
    EXPECT_EQ(frontBack->serverUnixTime, SERVER_START + 700);
    // A disabled interface no longer listens.
    frontBack->gameObject().SetActive(false);
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    Settle();
    EXPECT_EQ(transport->Count("GetTime", since), 1);
}

// With the time request refused, the device time is kept but no ticker starts, and the load gets
// neither economy nor record.
TEST_F(FrontBackInterfaceTest, NoServerTimeLeavesTheDeviceClockAndNoEconomy) {
    BuildScene();
    frontBack->serverUnixTime = -1;
    // Done after BuildScene, so the scene is complete and just the calls made by the load fail.
    client->ForgetAllCredentials();  // every call is now refused

    Load();

    EXPECT_EQ(frontBack->serverUnixTime, SERVER_START);  // the device clock, not ticking
    engine.Advance(clock, 2.0);
    EXPECT_EQ(frontBack->serverUnixTime, SERVER_START);
    EXPECT_FALSE(frontBack->IsGameVarsLoaded());
    // The failure is logged although no such request reached the transport, so the refusal comes
    // before anything is sent.
    EXPECT_EQ(transport->Count("GetTitleData"), 0);
    EXPECT_TRUE(log.Sink().Contains("Got error getting titleData:", engine::LogLevel::Error));
    EXPECT_TRUE(gm->currentPD == nullptr);
}

// Taking rolls from a full wallet must start the refill countdown: 10 - 2 leaves 8, below the cap.
// The record's old refill time, 100000 s ahead, has to be replaced by one 600 s after the start.
TEST_F(FrontBackInterfaceTest, PushedRollTakenAtTheCapStartsTheCountdown) {
    BuildScene();
    StoreBackendRecord(10, 100, 1000);  // the seeded cap is 10
    QueuePushed(0, -2, 0);
    // Puts the device clock 42 s ahead of the server, which shows that the countdown is stamped
    // with device time and not with serverUnixTime.
    clock.SetUtcEpochMilliseconds((SERVER_START + 42) * 1000);

    Load();

    EXPECT_EQ(Inventory().rollsBalance(), 8);
    EXPECT_EQ(Inventory().rollCDStartTimestamp(), SERVER_START + 42);
    EXPECT_EQ(Inventory().rollRefillTimestamp(), SERVER_START + 42 + 600);
    EXPECT_EQ(transport->Count("NotifyServerPlayerInventoryChangeCompleted"), 1);
    // The change was saved, and the backend counts it as done.
    EXPECT_EQ(BackendRecord().inventory().rollsBalance(), 8);
    // An empty answer proves that the completion notice closed the change, so the next load will
    // not take the two rolls a second time.
    EXPECT_EQ(PendingPushed(), "");
}

// One pushed change covering three balances is applied as three steps, each with its own save: 100
// + 500 money, 4 + 3 rolls, 3 + 2 rides. The rolls stay below the cap of 10, so nothing is cut
// off.
TEST_F(FrontBackInterfaceTest, PushedChangesApplyInOrderOnceTheEconomyIsThere) {
    BuildScene();
    StoreBackendRecord(4, 100, 1000);
    QueuePushed(500, 3, 2);

    Load();

    EXPECT_EQ(Inventory().moneyBalance(), 600);
    EXPECT_EQ(Inventory().rollsBalance(), 7);
    EXPECT_EQ(Inventory().ridesBalance(), 5);
    // Each application saved: money first, then rolls, then rides.
    const auto& sent = transport->sent();
    std::vector<Json> balances;
    for (const auto& request : sent) {
        // The reported balances are a snapshot from the moment of each request, so their sequence
        // shows the order in which the steps were applied.
        if (request.functionName == "SendToServerPlayerInventory") {
            balances.push_back(Json::parse(request.body)["FunctionParameter"]);
        }
    }
    // Guards the indexing below. Further reports after the first three are allowed.
    ASSERT_GE(balances.size(), 3u);
    EXPECT_EQ(balances[0], (Json{{"quorvaleDollar", 600}, {"diceRolls", 4}, {"rides", 3}}));
    EXPECT_EQ(balances[1], (Json{{"quorvaleDollar", 600}, {"diceRolls", 7}, {"rides", 3}}));
    EXPECT_EQ(balances[2], (Json{{"quorvaleDollar", 600}, {"diceRolls", 7}, {"rides", 5}}));
}

// The economy and the pushed change arrive independently, so this holds back the first and lets
// the second through.
TEST_F(FrontBackInterfaceTest, PushedChangesThatComeBeforeTheEconomyWaitForIt) {
    // Before the economy the roll cap reads 0, which would swallow pushed rolls.
    BuildScene();
    StoreBackendRecord(4, 100, 1000);
    QueuePushed(0, 3, 0);
    transport->Hold("GetTitleData");

    Load();
    ASSERT_EQ(transport->heldCount(), 1u);
    // Shows that the pushed change has already been asked for, so the unchanged 4 rolls below mean
    // waiting and not a missing request.
    ASSERT_EQ(transport->Count("PlayFabSendToFrontendSpecificPlayer"), 1);
    EXPECT_EQ(Inventory().rollsBalance(), 4);
    EXPECT_EQ(transport->Count("NotifyServerPlayerInventoryChangeCompleted"), 0)
        << "not applied, so not reported done";

    // Letting the economy in must apply the waiting change without another load: 4 + 3 gives 7,
    // and the notice follows once.
    transport->ReleaseHeld();
    Settle();
    EXPECT_EQ(Inventory().rollsBalance(), 7);
    EXPECT_EQ(transport->Count("NotifyServerPlayerInventoryChangeCompleted"), 1);
}

TEST_F(FrontBackInterfaceTest, AZeroChangeChangesNothingAndStillSendsTheNotice) {
    // Our service leaves zero changes out of its answer; a service that names them is answered
    // the same way. Everything else goes to the real service.
    BackendComms::ServiceEndpoint real = backend->Endpoint();
    // The endpoint is captured by value, so the replacement transport keeps its own copy to
    // forward to.
    UseTransport(InProcess([real](const std::string& operation, const std::string& body,
                                  const std::string& ticket) {
        // Cloud functions share one operation name, so the function has to be recognised by its
        // name in the request body.
        if (operation == "ExecuteCloudScript" &&
            body.find("PlayFabSendToFrontendSpecificPlayer") != std::string::npos) {
            return BackendComms::TransportAnswer{
                200,
                R"({"code":200,"status":"OK","data":{"FunctionName":"PlayFabSendToFrontendSpecificPlayer","FunctionResult":{"rideChange":0}}})",
                {}};
        }
        return real(operation, body, ticket);
    }));
    // Signing in goes through the new transport, and playerId must be set before
    // StoreBackendRecord, since the record carries it.
    playerId = SignIn(*client);
    prefs->SetString("pfid", playerId);
    BuildScene();
    StoreBackendRecord(5, 100, 1000);

    Load();

    EXPECT_EQ(Inventory().ridesBalance(), 3);
    EXPECT_EQ(transport->Count("SendToServerPlayerInventory"), 0) << "nothing changed, no save";
    ASSERT_EQ(transport->Count("NotifyServerPlayerInventoryChangeCompleted"), 1);
    for (const auto& request : transport->sent()) {
        if (request.functionName == "NotifyServerPlayerInventoryChangeCompleted") {
            // The notice identifies the change by the player's id alone, and the zero change must
            // produce the same notice as a real one.
            EXPECT_EQ(Json::parse(request.body)["FunctionParameter"],
                      (Json{{"requestId", playerId}}));
        }
    }
}

// Each push of 1,500,000,000 is below the 32-bit limit of 2,147,483,647, but their sum of
// 3,000,000,000 is above it. The change must be refused whole, and without a notice, because a
// notice would remove it from the queue.
TEST_F(FrontBackInterfaceTest, PushesBeyondThirtyTwoBitsStayQueuedUnacknowledged) {
    BuildScene();
    StoreBackendRecord(5, 100, 1000);
    // Each fits; together they are past what a wallet holds.
    QueuePushed(1'500'000'000, 0, 0);
    QueuePushed(1'500'000'000, 0, 0);
    // Taken before the load to have something to compare with afterwards; this works because
    // reading the queue leaves it intact.
    const std::string pending = PendingPushed();
    ASSERT_NE(pending, "");

    Load();

    EXPECT_EQ(Inventory().moneyBalance(), 100) << "nothing of it applied";
    EXPECT_EQ(transport->Count("NotifyServerPlayerInventoryChangeCompleted"), 0);
    // The text after the check describes the failure: it is printed if the queue has changed.
    EXPECT_EQ(PendingPushed(), pending) << "acknowledged, so the money never arrives";
    EXPECT_TRUE(log.Sink().Contains("cannot apply", engine::LogLevel::Error));
}

// Applying the change and reporting it are separate steps, so a failed notice must be repeated
// without adding the 50 money again.
TEST_F(FrontBackInterfaceTest, TheNoticeIsSentAgainAfterAPauseThatGrowsWhileItFails) {
    // The service refuses the notice twice, then takes it.
    BackendComms::ServiceEndpoint real = backend->Endpoint();
    // Shared, so that copies of the handler count down the same number, and atomic in case
    // requests are served on another thread.
    auto refusals = std::make_shared<std::atomic<int>>(2);
    UseTransport(InProcess([real, refusals](const std::string& operation, const std::string& body,
                                            const std::string& ticket) {
        // The name is tested first, so other requests do not use up a refusal. fetch_sub returns
        // the value before the subtraction: 2 and 1 are refused, 0 passes.
        if (body.find("NotifyServerPlayerInventoryChangeCompleted") != std::string::npos &&
            refusals->fetch_sub(1) > 0) {
            return BackendComms::TransportAnswer{
                503,
                R"({"code":503,"status":"ServiceUnavailable","error":"ServiceUnavailable","errorCode":1123,"errorMessage":"busy"})",
                {}};
        }
        return real(operation, body, ticket);
    }));
    playerId = SignIn(*client);
    BuildScene();
    StoreBackendRecord(5, 100, 1000);
    QueuePushed(50, 0, 0);

    Load();
    EXPECT_EQ(Inventory().moneyBalance(), 150);
    const auto notices = [&] {
        return transport->Count("NotifyServerPlayerInventoryChangeCompleted");
    };
    EXPECT_EQ(notices(), 1);
    EXPECT_TRUE(log.Sink().Contains("Error notifying PlayFab inventory change done",
                                    engine::LogLevel::Error));

    // Not again at once: one second after the first refusal, then two after the second.
    engine.Advance(clock, 0.9);
    Settle();
    EXPECT_EQ(notices(), 1) << "resent before its pause";
    engine.Advance(clock, 0.2);
    Settle();
    EXPECT_EQ(notices(), 2);
    engine.Advance(clock, 1.8);
    Settle();
    EXPECT_EQ(notices(), 2) << "the second pause did not grow";
    engine.Advance(clock, 0.3);
    Settle();
    EXPECT_EQ(notices(), 3);
    EXPECT_EQ(PendingPushed(), "") << "the third notice closed the change";

    // Taken: nothing more is sent.
    engine.Advance(clock, 120.0);
    Settle();
    EXPECT_EQ(notices(), 3);
    EXPECT_EQ(Inventory().moneyBalance(), 150);
}

// With no record on either side a new game is wanted, but its starting balances come from the
// economy, so it is queued until the title data arrives.
TEST_F(FrontBackInterfaceTest, ANewPlayerWaitsForTheEconomyAndThenStartsANewGame) {
    BuildScene();
    HeadlessFrontEnd front;
    // One front end stands in for the four roles that the board asks for.
    const BoardSceneObjects board = BuildBoardObjects(
        *scene, *gm, BoardSizes::FromJsonText(gametest::ReadAsset("content/boards.json")),
        {&front, &front, &front, &front});
    // The queued game is started through this handler, so it must be connected before the economy
    // is released.
    frontBack->startupHandler = board.startup;
    // The test loads without a login, so the player id that the login would set is filled in by
    // hand.
    gm->loggedInPId = playerId;
    transport->Hold("GetTitleData");

    Load();
    EXPECT_TRUE(log.Sink().Contains("No existing user data found."));
    EXPECT_TRUE(frontBack->newGameQueued) << "waits for the economy";
    EXPECT_TRUE(gm->currentPD == nullptr);
    EXPECT_EQ(BackendUserData("RewardsTimestamp"), std::to_string(SERVER_START));
    EXPECT_TRUE(log.Sink().Contains("Successfully updated player reward timestamp"));
    EXPECT_TRUE(frontBack->isAutoSaveEnabled);
    const std::size_t before = transport->sent().size();

    transport->ReleaseHeld();
    Settle();
    EXPECT_FALSE(frontBack->newGameQueued);
    EXPECT_TRUE(log.Sink().Contains("Starting New Game"));
    ASSERT_TRUE(gm->currentPD != nullptr);
    EXPECT_EQ(gm->currentPD->playerId(), playerId);
    EXPECT_EQ(Inventory().moneyBalance(), frontBack->gameVars().StartingMoney());
    // Counted from the mark set before the release, so these are the saves of the new game itself.
    EXPECT_GE(transport->CountUserDataWrites("SaveData", before), 2);
    const PlayerData saved = BackendRecord();
    EXPECT_EQ(saved.playerId(), playerId);
    EXPECT_EQ(saved.inventory().rollsBalance(), frontBack->gameVars().StartingRolls());
}

// With no backend record, a device copy belonging to this player is loaded, and another player's
// copy leaves the new game queued. No startup handler is connected here, so the queue flag can
// still be read after the load.
TEST_F(FrontBackInterfaceTest, TheRecordOfThisPlayerOnTheDeviceIsNotReplacedByANewGame) {
    // The backend never got the new game's save, but this device kept it; a record another
    // player left on the device does not count.
    for (const bool samePlayer : {true, false}) {
        // The order of the rounds matters: the second relies on the backend still having no record
        // after the first.
        SCOPED_TRACE(samePlayer ? "this player's" : "another player's");
        BuildScene();
        gm->loggedInPId = playerId;
        PlayerData local(samePlayer ? playerId : "someone-else",
                         PlayerInventory(3, 7, 900, SERVER_START + 100000, {}));
        prefs->SetString("pd", SaveText(local, 1000));

        Load();

        EXPECT_EQ(frontBack->newGameQueued, !samePlayer);
        EXPECT_EQ(gm->currentPD != nullptr, samePlayer);
        if (samePlayer) {
            EXPECT_EQ(Inventory().moneyBalance(), 900);
        }
        // The next round builds its own scene, so that the record and flags of this one do not
        // carry over.
        DestroyScene();
    }
}

// The player's reward timestamp is compared with the time the server's texts were last updated.
// When the player's is older, the texts are fetched, merged into the owned rewards and saved along
// with the new timestamp.
TEST_F(FrontBackInterfaceTest, RewardTextsAreRefreshedWhenTheServerHasNewerOnes) {
    BuildScene();
    PlayerData record = Record(10, 100);
    Reward owned;
    owned.tileCode = "F1";
    owned.rewardKey = "ZavadIradezL3R10ff";
    owned.rewardName = "Old name";
    owned.Coupon = "CODE1";
    record.inventory().rewardsOwned().push_back(owned);
    PutBackendUserData("SaveData", SaveText(record, 1000));
    std::int64_t revised = 0;
    backend->store().Read([&](server::store::Transaction& tx) {
        revised = tx.TitleData(true, {"RewardTexts"}).at("RewardTexts").updated;
    });
    // Ten seconds older than the server's texts, which is enough to call for a refresh.
    PutBackendUserData("RewardsTimestamp", std::to_string(revised - 10));

    Load();

    EXPECT_EQ(transport->Count("GetRewardInfo"), 1);
    const Reward& refreshed = Inventory().rewardsOwned().at(0);
    EXPECT_EQ(refreshed.rewardName, "10% off at Zavad Iradez");
    EXPECT_EQ(refreshed.Coupon, "CODE1") << "only texts change";
    EXPECT_EQ(frontBack->userRewardTimestamp, revised);
    EXPECT_EQ(BackendUserData("RewardsTimestamp"), std::to_string(revised));
    EXPECT_EQ(BackendRecord().inventory().rewardsOwned().at(0).rewardName,
              "10% off at Zavad Iradez");
}

// Equal timestamps must not cause a fetch, yet the rewards are still checked against the game's
// own data. The S8 reward is repaired from its definition, while the FA7 reward keeps its key and
// name.
TEST_F(FrontBackInterfaceTest, UpToDateTextsAreKeptAndBrokenRewardsAreRepaired) {
    BuildScene();
    PlayerData record = Record(10, 100);
    Reward star;
    star.tileCode = "S8";
    star.rewardKey = "broken";
    star.rewardName = "broken";
    star.Coupon = "SECRET-CODE-8";
    Reward unknown;
    unknown.tileCode = "FA7";
    unknown.rewardKey = "NoSuchReward";
    unknown.rewardName = "Kept as it is";
    record.inventory().rewardsOwned() = {star, unknown};
    PutBackendUserData("SaveData", SaveText(record, 1000));
    std::int64_t revised = 0;
    backend->store().Read([&](server::store::Transaction& tx) {
        revised = tx.TitleData(true, {"RewardTexts"}).at("RewardTexts").updated;
    });
    PutBackendUserData("RewardsTimestamp", std::to_string(revised));
    const std::size_t before = transport->sent().size();

    Load();

    EXPECT_EQ(transport->Count("GetRewardInfo", before), 0);
    // The timestamp is written even though its value was current, so a single write is the
    // expected number here and not zero.
    EXPECT_EQ(transport->CountUserDataWrites("RewardsTimestamp", before), 1)
        << "rewritten all the same";
    const auto& rewards = Inventory().rewardsOwned();
    ASSERT_EQ(rewards.size(), 2u);
    const RewardData definition = gm->gameData().FindRewardDataByKey("DevizozL3RUniversal");
    EXPECT_EQ(rewards[0].rewardKey, "DevizozL3RUniversal");
    EXPECT_EQ(rewards[0].rewardName, definition.rewardName);
    EXPECT_EQ(rewards[0].rewardDesc, definition.rewardDesc);
    EXPECT_EQ(rewards[0].TnC, definition.tnc);
    // The coupon belongs to the player and cannot be rebuilt from a definition, so the repair must
    // carry it over.
    EXPECT_EQ(rewards[0].Coupon, "SECRET-CODE-8");
    EXPECT_TRUE(log.Sink().Contains(R"("tileCode":"S8")")) << "the reward is logged";
    // The repaired reward is written to the log, so its coupon has to be left out of that text.
    EXPECT_FALSE(log.Sink().Contains("SECRET-CODE-8")) << "its code is not";
    EXPECT_EQ(rewards[1].rewardKey, "NoSuchReward");
    EXPECT_EQ(rewards[1].rewardName, "Kept as it is");
}

// Changes are not merged: each one sends a full record and a balance report at once. The second
// save already contains the first change, so the backend ends with 125 money and 9 rolls.
TEST_F(FrontBackInterfaceTest, TwoInventoryChangesInOneFrameSendTwoSaves) {
    BuildScene();
    StoreBackendRecord(10, 100, 1000);
    Load();
    const std::size_t before = transport->sent().size();

    gm->currentPD->inventory().Increment(ResourceType::MONEY, 25);
    gm->currentPD->inventory().Decrement(ResourceType::ROLL);

    // Counted before Settle, which shows that the requests leave inside the change itself and not
    // on a later frame.
    EXPECT_EQ(transport->CountUserDataWrites("SaveData", before), 2);
    EXPECT_EQ(transport->Count("SendToServerPlayerInventory", before), 2);
    Settle();
    EXPECT_TRUE(log.Sink().Contains("Successfully updated user data"));
    EXPECT_TRUE(log.Sink().Contains("Successfully sent inventory info"));
    EXPECT_EQ(BackendRecord().inventory().moneyBalance(), 125);
    EXPECT_EQ(BackendRecord().inventory().rollsBalance(), 9);
    backend->store().Read([&](server::store::Transaction& tx) {
        auto reported = tx.ReportedBalances(playerId);
        ASSERT_TRUE(reported.has_value());
        EXPECT_EQ(reported->money, 125);
        EXPECT_EQ(reported->rolls, 9);
        EXPECT_EQ(reported->rides, 3);
    });
}

// The 60 s rhythm runs from the building of the scene and not from the load. The pass at 60 s
// finds nothing to save, the load happens at 61 s, and the next passes fall at 120 s and 180 s.
TEST_F(FrontBackInterfaceTest, TheAutomaticSaveRunsEverySixtySecondsOnceTheDataIsIn) {
    BuildScene();
    StoreBackendRecord(10, 100, 1000);
    engine.Advance(clock, 61.0);
    EXPECT_EQ(transport->CountUserDataWrites("SaveData"), 0) << "nothing loaded, nothing saved";

    Load();
    const std::size_t loaded = transport->sent().size();
    // This brings the time to 119 s, one second before the pass; the following 2 s step over it.
    engine.Advance(clock, 58.0);  // the pass after the load is due at 120 s
    EXPECT_EQ(transport->CountUserDataWrites("SaveData", loaded), 0);
    engine.Advance(clock, 2.0);
    EXPECT_EQ(transport->CountUserDataWrites("SaveData", loaded), 1);
    EXPECT_EQ(transport->Count("SendToServerPlayerInventory", loaded), 1);
    engine.Advance(clock, 60.0);
    EXPECT_EQ(transport->CountUserDataWrites("SaveData", loaded), 2);
}

// Runs a table of calls and checks the request body of each, then that the answer comes back
// through the caller's own callbacks.
TEST_F(FrontBackInterfaceTest, ServerFunctionsSendTheirArgumentsAndHandBackTheResult) {
    BuildScene();
    StoreBackendRecord(10, 100, 1000);
    Load();
    // The two callbacks are passed in by the loop, so calls with different parameters can share
    // one signature.
    struct Call {
        std::function<void(BackendComms::FrontBackInterface::OnFunctionResult,
                           BackendComms::OnError)>
            run;
        const char* function;
        // Absent and empty differ: the chance reward sends no argument field, while the reward
        // store sends an empty object.
        Json argument;  // null: none sent
    };
    const std::vector<Call> calls = {
        {[&](auto ok, auto fail) { frontBack->GetZoneReward("art", ok, fail); },
         "SubZoneServer",
         {{"RewardTileCode", "AHS1"}}},
        {[&](auto ok, auto fail) { frontBack->GetZoneReward("main", ok, fail); },
         "SubZoneServer",
         {{"RewardTileCode", ""}}},
        {[&](auto ok, auto fail) { frontBack->GetNormalL3Reward("F1", ok, fail); },
         "RewardServer",
         {{"RewardTileCode", "F1"}}},
        {[&](auto ok, auto fail) { frontBack->GetNormalL3Reward("F5", true, ok, fail); },
         "RewardServer",
         {{"RewardTileCode", "F5"}, {"NewPlayer", true}}},
        {[&](auto ok, auto fail) { frontBack->GetChanceReward(ok, fail); }, "ChanceTilesServer",
         nullptr},
        {[&](auto ok, auto fail) { frontBack->GetRewardStore(ok, fail); }, "GetItemsShop",
         Json::object()},
        {[&](auto ok, auto fail) { frontBack->SendRewardShopOrder("NoSuchItem", ok, fail); },
         "oderItem",
         {{"oderKey", "NoSuchItem"}}},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.function + std::string(" ") + call.argument.dump());
        const std::size_t before = transport->sent().size();
        std::optional<std::string> result;
        std::optional<std::string> error;
        call.run([&](const std::string& json) { result = json; },
                 [&](const BackendComms::BackendError& e) { error = e.errorMessage; });
        // Either callback ends the wait, because a refusal by the backend is also a complete
        // answer.
        RunUntil([&] { return result || error; });
        // Exactly one request per call, which is what makes the last entry in the list the right
        // one to inspect.
        ASSERT_EQ(transport->sent().size(), before + 1);
        const Json body = Json::parse(transport->sent().back().body);
        EXPECT_EQ(body["FunctionName"], call.function);
        EXPECT_EQ(body["GeneratePlayStreamEvent"], true);
        if (call.argument.is_null()) {
            EXPECT_FALSE(body.contains("FunctionParameter"));
        } else {
            EXPECT_EQ(body["FunctionParameter"], call.argument);
        }
        if (std::string(call.function) == "oderItem") {
            EXPECT_TRUE(error.has_value()) << "an unknown item is refused, to the caller";
        } else if (result) {
            // With exceptions turned off, unreadable text parses to a discarded value that is not
            // an object, so it fails this check instead of aborting the test.
            EXPECT_TRUE(Json::parse(*result, nullptr, false).is_object()) << *result;
        }
    }
}

// Between them the two submissions leave a statistic entry and an event, and both are looked up in
// the store afterwards.
TEST_F(FrontBackInterfaceTest, GrandPrizeEntriesReachTheBackend) {
    BuildScene();
    gm->loggedInPId = playerId;
    // Set by hand because nothing was loaded. This time becomes the value of the statistic entry,
    // so an unusual number shows that it was passed through.
    frontBack->serverUnixTime = 1'800'000'123;
    frontBack->SubmitForCrazyRich();
    frontBack->SubmitForGrandPrize();
    Settle();
    EXPECT_TRUE(log.Sink().Contains("Sent to grand prize draw."));
    EXPECT_TRUE(log.Sink().Contains("Success"));
    backend->store().Read([&](server::store::Transaction& tx) {
        auto entries = tx.Statistics("GRAND PRIZE");
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].playerId, playerId);
        EXPECT_EQ(entries[0].value, 1'800'000'123);
        bool found = false;
        // Other events may be stored as well, so the wanted one is searched for by name and the
        // flag catches its absence.
        for (const auto& event : tx.Events(100)) {
            if (event.name == "TestEvent_ahahahahah") {
                found = true;
                EXPECT_EQ(Json::parse(event.bodyJson),
                          (Json{{"PlayfabID", playerId}, {"GrandPrize", "hjhj"}}));
            }
        }
        EXPECT_TRUE(found);
    });
}

// A version published in the title data, the version of the app, and whether the update prompt
// should appear.
struct VersionCase {
    const char* title;
    const char* app;
    bool offered;
};

void PrintTo(const VersionCase& c, std::ostream* out) {
    *out << "title " << c.title << ", app " << c.app;
}

// Test names may not contain dots, so 1.4.10 against 1.4.9 becomes Title1_4_10App1_4_9.
std::string VersionCaseName(const ::testing::TestParamInfo<VersionCase>& p) {
    std::string name = std::string("Title") + p.param.title + "App" + p.param.app;
    for (char& ch : name) {
        ch = ch == '.' ? '_' : ch;
    }
    return name;
}

class UpdateCheckTest : public FrontBackInterfaceTest,
                        public ::testing::WithParamInterface<VersionCase> {};

// Versions are compared number by number, not as text: 10 is greater than 9 in 1.4.10 against
// 1.4.9, and 2.0.0 is older than 10.0.0. As text both would come out the other way round.
TEST_P(UpdateCheckTest, OffersTheUpdateOnlyForANewerTitleVersion) {
    const VersionCase& c = GetParam();
    // The landing scene's instance: no game manager.
    engine::Scene& landing = engine.CreateScene("LandingScene");
    auto& tempfbi =
        landing.CreateObject("tempfbi").AddComponent<BackendComms::FrontBackInterface>();
    tempfbi.client = client.get();
    tempfbi.updatePrompt = &prompt;
    tempfbi.appVersion = c.app;
    backend->store().Write([&](server::store::Transaction& tx) {
        tx.SetTitleData(false, "version", c.title, serverNow.load());
    });

    tempfbi.CheckForAndHandleUpdate();
    Settle();

    EXPECT_EQ(prompt.shown.size(), c.offered ? 1u : 0u);
    if (c.offered) {
        EXPECT_EQ(prompt.shown[0], tempfbi.appStorePage);
    }
    // Separates "no newer version" from "version could not be read", since neither of them shows a
    // prompt.
    EXPECT_FALSE(log.Sink().Contains("Cannot retrieve target version number."));
}

INSTANTIATE_TEST_SUITE_P(
    Versions, UpdateCheckTest,
    ::testing::Values(VersionCase{"1.4.10", "1.4.9", true}, VersionCase{"1.5", "1.4.9", true},
                      VersionCase{"1.4", "1.4.9", false}, VersionCase{"1.3.99", "1.4.0", false},
                      VersionCase{"1.4.9", "1.4.9", false}, VersionCase{"2.0.0", "10.0.0", false}),
    VersionCaseName);

// A part that is not a number, or a gap between two dots, makes the whole version unreadable. It
// must be logged as an error and not treated as an old or new version.
TEST_F(FrontBackInterfaceTest, AVersionThatCannotBeReadIsReportedAndOffersNothing) {
    engine::Scene& landing = engine.CreateScene("LandingScene");
    auto& tempfbi =
        landing.CreateObject("tempfbi").AddComponent<BackendComms::FrontBackInterface>();
    tempfbi.client = client.get();
    tempfbi.updatePrompt = &prompt;
    for (const char* version : {"", "1.x", "1..2"}) {
        SCOPED_TRACE(version);
        // Cleared each round, so that the message from an earlier version cannot satisfy the check
        // for this one.
        log.Sink().Clear();
        backend->store().Write([&](server::store::Transaction& tx) {
            tx.SetTitleData(false, "version", version, serverNow.load());
        });
        tempfbi.CheckForAndHandleUpdate();
        Settle();
        EXPECT_TRUE(
            log.Sink().Contains("Cannot retrieve target version number.", engine::LogLevel::Error));
    }
    // Checked after the loop, since the prompt collects what was shown over all the rounds.
    EXPECT_TRUE(prompt.shown.empty());
}

// Logout clears the stored settings apart from sound, music, push and the saved records, signs the
// client out and loads the landing scene.
TEST_F(FrontBackInterfaceTest, LogoutForgetsTheAccountKeepsTheDevicesSettingsAndRecords) {
    bool landingBuilt = false;
    // Registered up front so that the scene load started by Logout has something to build, and the
    // flag proves that it ran.
    engine.scenes().Register("LandingScene", [&](engine::Scene&) { landingBuilt = true; });
    BuildScene();
    prefs->SetString("email", "anna@example.com");
    prefs->SetString("pfid", playerId);
    prefs->SetProtectedString("pw", "secret");
    prefs->SetBool("FB", true);
    prefs->SetInt("someOtherSetting", 3);
    prefs->SetBool("SFX", false);
    prefs->SetBool("BGM", false);
    prefs->SetBool("PushN", true);
    prefs->SetString("pd", "the saved record");
    prefs->SetString("pdKept.1800000000", "a record kept aside");

    frontBack->Logout();
    // The scene change takes effect on a frame, so one frame of zero length is stepped before
    // checking.
    engine.StepFrames(clock, 1, 0.0);

    for (const char* gone : {"email", "pfid", "pw", "FB", "someOtherSetting"}) {
        EXPECT_FALSE(prefs->HasKey(gone)) << gone;
    }
    // The defaults in these three reads are the opposite of the stored values, so a lost key would
    // fail the check instead of matching it.
    EXPECT_FALSE(prefs->GetBool("SFX", true));
    EXPECT_FALSE(prefs->GetBool("BGM", true));
    EXPECT_TRUE(prefs->GetBool("PushN", false));
    EXPECT_EQ(prefs->GetString("pd"), "the saved record");
    EXPECT_EQ(prefs->GetString("pdKept.1800000000"), "a record kept aside");
    EXPECT_FALSE(client->isSignedIn());
    EXPECT_TRUE(landingBuilt);
    scene = nullptr;  // gone with the load
}

// Calls the login handler without Load, which shows that the handler itself sets the player id and
// starts loading.
TEST_F(FrontBackInterfaceTest, SignInResultNamesThePlayerAndLoadsTheGame) {
    BuildScene();
    StoreBackendRecord(10, 100, 1000);
    BackendComms::LoginResult result;
    result.playFabId = playerId;

    frontBack->OnLoginSuccess(result);
    Settle();

    EXPECT_EQ(gm->loggedInPId, playerId);
    EXPECT_TRUE(log.Sink().Contains("Logged in, userID " + playerId));
    ASSERT_TRUE(gm->currentPD != nullptr);
    EXPECT_EQ(Inventory().moneyBalance(), 100);
}

// Plays through a lost connection and a restart. A change goes into the device copy even when
// sending fails, the next load prefers that copy because it is newer, and an automatic save then
// brings the backend up to date.
TEST_F(FrontBackInterfaceTest, PlayingOnWithoutTheBackendLosesNothing) {
    BuildScene();
    StoreBackendRecord(10, 100, 1000);
    Load();
    gm->currentPD->inventory().Increment(ResourceType::MONEY, 1);
    Settle();
    ASSERT_EQ(BackendRecord().inventory().moneyBalance(), 101);

    // The connection goes (the service's address now answers nothing); the game plays on.
    const testsupport::ClosedLoopbackPort closed;
    UseTransport(std::make_unique<BackendComms::HttpBackendTransport>(
        engine.dispatcher(), "http://127.0.0.1:" + std::to_string(closed.port())));
    // Puts the next local write clearly later than the backend's last save; with equal write times
    // the backend copy would win at the restart.
    engine.Advance(clock, 5.0);
    log.Sink().Clear();
    gm->currentPD->inventory().Increment(ResourceType::MONEY, 250);
    Settle();

    PlayerData local;
    // The device copy is read back from its stored text, so this checks what would survive a
    // restart: 101 + 250 = 351.
    local.UnwrapAndLoadFromJson(prefs->GetString("pd"));
    EXPECT_EQ(local.inventory().moneyBalance(), 351);
    EXPECT_TRUE(log.Sink().Contains("Error updating user data", engine::LogLevel::Error));
    EXPECT_TRUE(log.Sink().Contains("Error sending inventory info", engine::LogLevel::Error));
    EXPECT_TRUE(log.Sink().Contains("ConnectionError", engine::LogLevel::Error));
    EXPECT_EQ(BackendRecord().inventory().moneyBalance(), 101) << "the backend copy is older";
    // The automatic save tries again with the whole record, and fails the same way.
    log.Sink().Clear();
    // A full period contains an automatic pass wherever in the 60 s rhythm the test now stands.
    engine.Advance(clock, 60.0);
    Settle();
    EXPECT_TRUE(log.Sink().Contains("Error updating user data", engine::LogLevel::Error));

    // The next start, with the backend back.
    DestroyScene();
    // The store was not touched, so the backend still offers the record with 101 money when it can
    // be reached again.
    UseTransport(InProcess());
    playerId = SignIn(*client);
    BuildScene();
    Load();

    EXPECT_EQ(Inventory().moneyBalance(), 351) << "the newer local copy won";
    // The automatic pass is given time to run, since it sends the whole record and closes the gap
    // without a new change in the game.
    engine.Advance(clock, 60.0);
    Settle();
    EXPECT_EQ(BackendRecord().inventory().moneyBalance(), 351) << "and reached the backend";
}

}  // namespace
}  // namespace backendtest
