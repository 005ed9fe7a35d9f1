/*
 * Runs a GameManager inside the scene the fixture builds and checks its start, its balance
 * operations, its roll countdown and its answers to bad content. A typical test sets the economy
 * values with LoadVars and a record with UseInventory, acts through gm, and then reads the
 * inventory, the recorded cloud saves or the log. Time is backend->serverUnixTime, which the tests
 * move by hand, so the countdowns are exact. Work tied to frames needs RunFrame: the manager's
 * event subscriptions, the refill and the removal of destroyed objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/json/Record.h"
#include "game/player/SaveSeal.h"
#include "tests/game/support/GameFixture.h"

namespace {

using Enumerations::ResourceType;

class GameManagerTest : public gametest::GameFixture {};

TEST_F(GameManagerTest, FirstManagerWinsAndTheSecondGoesAway) {
    EXPECT_EQ(GameManager::instance.Get(), gm);
    GameManager& second = AddGameManager("{}");
    // The handle is taken before the frame because it can still be asked about the object once
    // that is destroyed, which the reference `second` cannot.
    engine::Handle<engine::GameObject> secondObject(&second.gameObject());
    RunFrame();
    EXPECT_EQ(GameManager::instance.Get(), gm);
    EXPECT_FALSE(secondObject);
}

TEST_F(GameManagerTest, ContentIsConvertedAndParsedWhenTheManagerWakes) {
    // jsonDataText holds the text after conversion, so an opts value that is still a string
    // starting with a bar would mean the conversion was skipped.
    EXPECT_EQ(gm->jsonDataText.find("\"opts\": \"|"), std::string::npos);
    EXPECT_EQ(gm->gameData().tileDatas.size(), 36u);
    EXPECT_EQ(gm->gameData().FindQuizDataByCode("S8_23b").quizID, "S8_23b");
    EXPECT_EQ(std::string(GameManager::MONEY_NAME), "Quorvale$");
    EXPECT_EQ(std::string(GameManager::MONEY_NAME_SHORT), "Q$");
}

TEST_F(GameManagerTest, FaultyBuiltInContentStopsTheStartWithTheReason) {
    // The fixture's manager has to be gone first: while it lives, a new one is the duplicate that
    // gives way.
    gm->gameObject().Destroy();
    RunFrame();
    try {
        AddGameManager(R"({"tileDatas": [{"tileNo": "three"}]})");
        FAIL() << "expected a content error";
    } catch (const ContentError& e) {
        // The message gives the path into the content, index included, so the faulty entry can be
        // found in a long list.
        EXPECT_NE(std::string(e.what()).find("tileDatas[0].tileNo"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(GameManager::instance);
}

TEST_F(GameManagerTest, ConfiguredSealKeyIsInstalledWhenTheManagerWakes) {
    gm->gameObject().Destroy();
    RunFrame();
    engine::GameObject& object = scene->CreateObject("GameManager");
    // Adding the component to an inactive object delays its waking, which leaves time to set the
    // fields it reads then. SetActive(true) below is the moment the key is installed.
    object.SetActive(false);
    auto& keyed = object.AddComponent<GameManager>();
    keyed.netM = scene->Find("netM");
    keyed.jsonDataFile = "{}";
    keyed.saveSealKey = std::string(64, 'c');
    object.SetActive(true);
    const std::string text = PlayerData().WrapAndToJson();
    const auto doc = common::json::Document::Parse(text);
    const auto mo = doc.Root().Member("mo");
    // The hash in "h" is checked against the dumped text of "v" under the name "mo", with a seal
    // built here from the same 64 hex digits.
    EXPECT_TRUE(SaveSeal::FromHexKey(std::string(64, 'c'))
                    .Verify("mo", mo.Member("v").Dump(), mo.Member("h").AsString("h")));
    // The seal is shared state, as PlayerData picked it up without being handed it, so the shipped
    // one is put back for the tests that follow.
    gametest::InstallShippedSeal();
}

TEST_F(GameManagerTest, CheckResourcesComparesTheBalance) {
    UseInventory(PlayerInventory(1, 2, 300));
    struct Case {
        ResourceType res;
        std::int32_t amt;
        bool ok;
    };
    // The comparison includes equality: with 300 money, 300 passes and 301 does not. The cast
    // value 3 is refused even for an amount of 0.
    for (const Case& c :
         {Case{ResourceType::RIDES, 1, true}, Case{ResourceType::RIDES, 2, false},
          Case{ResourceType::ROLL, 2, true}, Case{ResourceType::ROLL, 3, false},
          Case{ResourceType::MONEY, 300, true}, Case{ResourceType::MONEY, 301, false},
          Case{static_cast<ResourceType>(3), 0, false}}) {
        EXPECT_EQ(gm->CheckResources(c.res, c.amt), c.ok)
            << static_cast<int>(c.res) << " " << c.amt;
    }
}

TEST_F(GameManagerTest, RidesAreTakenOnlyWhenThereAreAny) {
    PlayerInventory& inv = UseInventory(PlayerInventory(0, 0, 0));
    gm->UseRide();
    EXPECT_EQ(inv.ridesBalance(), 0);
    EXPECT_TRUE(log.Sink().Contains("No ride!! Prompt user to buy?", engine::LogLevel::Error));
    // The refused ride leaves no save behind; the AddRide and UseRide that follow account for one
    // save each.
    EXPECT_TRUE(cloud.saves().empty());
    gm->AddRide();
    gm->UseRide();
    EXPECT_EQ(inv.ridesBalance(), 0);
    EXPECT_EQ(cloud.saves().size(), 2u);
}

TEST_F(GameManagerTest, CheatGrants) {
    LoadVars(R"({"diceCap": 10})");
    PlayerInventory& inv = UseInventory(PlayerInventory(0, 7, 0));
    gm->AddCheatDice();
    EXPECT_EQ(inv.rollsBalance(), 10);  // clamped at the cap
    gm->AddCheatDice();
    EXPECT_EQ(inv.rollsBalance(), 10);
    gm->AddCheatRide();
    gm->AddCheatMoney();
    // Rides and money started at 0, so these are the whole grants, and neither is held by the dice
    // cap.
    EXPECT_EQ(inv.ridesBalance(), 7);
    EXPECT_EQ(inv.moneyBalance(), 50000);
    gm->AcquireNewToken("amocan");
    EXPECT_EQ(inv.tokensOwned(), (std::vector<std::string>{"amocan"}));
}

TEST_F(GameManagerTest, CountdownShowsHoursOfTheDay) {
    PlayerInventory& inv = UseInventory(PlayerInventory());
    struct Case {
        std::int64_t left;
        const char* text;
    };
    // Whole days are dropped: 90000 s is 86400 + 3600 and shows one hour. A refill time already
    // past shows zeros instead of a negative time.
    for (const Case& c : {Case{3725, "01:02:05"}, Case{90000, "01:00:00"}, Case{59, "00:00:59"},
                          Case{0, "00:00:00"}, Case{-30, "00:00:00"}}) {
        // Assigning through the reference replaces the contents of the inventory gm already uses,
        // so no new record has to be installed for each case.
        inv = PlayerInventory(0, 0, 0, backend->serverUnixTime + c.left, {});
        EXPECT_EQ(gm->CalcFormattedDiceCD(), c.text) << c.left;
    }
}

TEST_F(GameManagerTest, BalancesArePushedOnceBothDataSetsHaveArrived) {
    std::vector<std::string> seen;
    // The events are static and outlive the test, while the handlers capture the local `seen`, so
    // the subscriptions must end with this scope.
    engine::ScopedSubscription<std::int32_t> money(
        GameManager::onMoneyChanged, [&](int v) { seen.push_back("money " + std::to_string(v)); });
    engine::ScopedSubscription<std::int32_t> rides(
        GameManager::onRidesChanged, [&](int v) { seen.push_back("rides " + std::to_string(v)); });
    engine::ScopedSubscription<std::int32_t> rolls(
        GameManager::onRollsChanged, [&](int v) { seen.push_back("rolls " + std::to_string(v)); });
    RunFrame();  // the manager subscribes on its first frame
    UseInventory(PlayerInventory(3, 4, 500));
    GameManager::onPlayerDataLoaded.Raise();
    // With the record alone nothing is sent, because the economy values are still absent. LoadVars
    // completes the pair and each balance is sent once.
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(gm->isDiceCDEnabled);
    LoadVars();  // raises onGameDataLoaded
    EXPECT_EQ(seen, (std::vector<std::string>{"money 500", "rides 3", "rolls 4"}));
    EXPECT_TRUE(gm->isDiceCDEnabled);
}

TEST_F(GameManagerTest, EveryFrameRefillsAndUpdatesTheCountdown) {
    LoadVars(R"({"diceCap": 3, "diceRefillTime": 600})");
    PlayerInventory& inv = UseInventory(PlayerInventory(0, 1, 0, backend->serverUnixTime + 10, {}));
    RunFrame();
    EXPECT_EQ(inv.rollsBalance(), 1);  // refill not enabled yet
    gm->UsePlayerData();
    RunFrame();
    EXPECT_EQ(gm->nextRollCDText(), "00:00:10");
    backend->serverUnixTime += 11;
    RunFrame();
    EXPECT_EQ(inv.rollsBalance(), 2);
    // The next refill counts from the time the last one was due, not from the frame that noticed
    // it. Due at +10 and seen at +11, the following one is due at +610, which leaves 599 s.
    EXPECT_EQ(gm->nextRollCDText(), "00:09:59");
    backend->serverUnixTime += 600;
    RunFrame();
    EXPECT_EQ(inv.rollsBalance(), 3);
    EXPECT_EQ(gm->nextRollCDText(), "");  // at the cap
}

TEST_F(GameManagerTest, UnixTimeFollowsTheBackendClock) {
    backend->serverUnixTime = 5000000000;
    EXPECT_EQ(GameManager::GetUnixTime(), 5000000000);
    // The 32-bit time keeps the low 32 bits: 5000000000 - 4294967296 = 705032704.
    EXPECT_EQ(GameManager::GetUnixTimeInt(), static_cast<std::int32_t>(5000000000 % (1LL << 32)));
    backend->serverUnixTime = -1;
    EXPECT_EQ(GameManager::GetUnixTimeInt(), -1);
}

TEST_F(GameManagerTest, FaultyEconomyTextIsLoggedAndStaysNotLoaded) {
    int raised = 0;
    engine::ScopedSubscription<> sub(GameManager::onGameDataLoaded, [&] { ++raised; });
    // Two kinds of fault, a value of the wrong type and a text that breaks off, end alike: false
    // is returned, the cap stays 0 and no event is raised.
    EXPECT_FALSE(backend->LoadGameVarsFromText(R"({"diceCap": [5]})"));
    EXPECT_FALSE(backend->LoadGameVarsFromText("{\"diceCap\": 5"));
    EXPECT_FALSE(backend->IsGameVarsLoaded());
    EXPECT_EQ(backend->gameVars().MaxDice(), 0);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(log.Sink().Contains("diceCap", engine::LogLevel::Error));
    EXPECT_TRUE(backend->LoadGameVarsFromText(R"({"diceCap": 5})"));
    EXPECT_TRUE(backend->IsGameVarsLoaded());
    EXPECT_EQ(raised, 1);
    // A later faulty text keeps the loaded values.
    EXPECT_FALSE(backend->LoadGameVarsFromText("[]"));
    EXPECT_EQ(backend->gameVars().MaxDice(), 5);
}

}  // namespace
