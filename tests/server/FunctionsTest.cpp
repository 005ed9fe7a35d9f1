// The game's server functions: rewards issued once, codes, store orders, pushed changes and
// reward texts.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "tests/server/ServerFixture.h"

namespace server::test {
namespace {

// Runs the game's server functions by name for signed-in players and checks both the answer and
// what it did to the stock. A typical test signs in, saves a record or reports a balance that
// entitles the player to something, calls Function, and reads FunctionResult on success or Error
// on refusal. Stock, pushed changes and reward texts are set and read straight through store_, so
// a test can create a shortage or confirm that a refusal took nothing. The record or balance must
// come before the claim, because claims without one are refused.
class FunctionsTest : public ServerFixture {
protected:
    // A key with no stock count reads as -1, the same number SetStock uses for unlimited stock, so
    // compare counts only for keys with a finite stock.
    std::int64_t StockOf(const std::string& key) {
        std::optional<std::int64_t> stock;
        store_->Read([&](store::Transaction& tx) { stock = tx.Stock(key); });
        return stock.value_or(-1);
    }
    void SetStock(const std::string& key, std::int64_t count) {
        store_->Write([&](store::Transaction& tx) { tx.SetStock(key, count); });
    }
    // Returns the error name from a function's answer, or an empty string when there is none.
    // Comparing with an empty string is therefore how the tests check for success.
    static std::string ErrorOf(const json& data) {
        return data.contains("Error") ? data["Error"].value("Error", "") : "";
    }
    // Every tile the named zones' pools list, owned.
    std::map<std::string, int> ZoneTiles(const std::vector<std::string>& zones) {
        std::map<std::string, int> tiles;
        store_->Read([&](store::Transaction& tx) {
            // The pools are stored as JSON text in the internal title data. The at() lookups throw
            // on a missing key or zone name, so a misspelled zone does not yield an empty map.
            json pools =
                json::parse(tx.TitleData(true, {"ZoneRewardPools"}).at("ZoneRewardPools").value);
            for (const auto& zone : zones) {
                for (const auto& id : pools.at(zone).at("ownedTiles")) {
                    // Level 1 is enough for a zone, where owning the tile is what counts. A tile
                    // listed in two zones ends up as one entry.
                    tiles[id.get<std::string>()] = 1;
                }
            }
        });
        return tiles;
    }
};

TEST_F(FunctionsTest, LevelThreeRewardIsIssuedOnceAndRepeatsAnswerTheSame) {
    Player p = SignInCustom("l3-player");
    // Both tiles are recorded at level 2, which the F3 reward needs. ZZ9 is recorded as well, so
    // that its later refusal cannot be blamed on the player's record.
    SaveRecord(p, {{TileId("F3"), 2}, {TileId("ZZ9"), 2}});
    // F3 may draw from either of two stocks. Their sum falls by one whichever is picked, so the
    // test does not depend on the draw.
    std::int64_t before = StockOf("ZavadIradezL3R10ff") + StockOf("ZavadIradezL3R5ff");
    json first = Function(p, "RewardServer", {{"RewardTileCode", "F3"}})["FunctionResult"];
    json second = Function(p, "RewardServer", {{"RewardTileCode", "F3"}})["FunctionResult"];
    ASSERT_TRUE(first.is_object()) << first.dump();
    // The repeat must return the same coupon too, not just the same kind of reward. Together with
    // the stock sum falling by one instead of two, this shows that nothing was issued again.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(first["mechanic"], "UNIQUE");
    EXPECT_EQ(first["Coupon"].get<std::string>().size(), 12u);
    EXPECT_EQ(first["tileCode"], "F3");
    EXPECT_EQ(first["source"], "L3");
    EXPECT_EQ(StockOf("ZavadIradezL3R10ff") + StockOf("ZavadIradezL3R5ff"), before - 1);

    json unknown = Function(p, "RewardServer", {{"RewardTileCode", "ZZ9"}});
    // ZZ9 passes the check against the record but has no reward, hence ItemNotFound and not
    // NotAuthorized.
    EXPECT_EQ(ErrorOf(unknown), "ItemNotFound");
    EXPECT_TRUE(unknown["FunctionResult"].is_null());
}

TEST_F(FunctionsTest, TwoPartTilesIssueTheNewPlayerPartAndTheMainPartSeparately) {
    Player p = SignInCustom("f5-player");
    SaveRecord(p, {{TileId("F5"), 2}});
    // NewPlayer selects which part of the tile's reward is claimed. Each part is remembered on its
    // own, so claiming the promotion does not use up the main reward.
    json promo = Function(p, "RewardServer", {{"RewardTileCode", "F5"}, {"NewPlayer", true}});
    json main = Function(p, "RewardServer", {{"RewardTileCode", "F5"}, {"NewPlayer", false}});
    EXPECT_EQ(promo["FunctionResult"]["rewardKey"], "RaredaverFood_Promo");
    // The main part can be any one of these three, so the test accepts the whole set.
    std::set<std::string> mainKeys = {"RaredaverFoodB1", "RaredaverFoodB2",
                                      "RaredaverFoodUniversal"};
    EXPECT_TRUE(mainKeys.count(main["FunctionResult"]["rewardKey"].get<std::string>()))
        << main.dump();
    EXPECT_EQ(Function(p, "RewardServer", {{"RewardTileCode", "F5"}, {"NewPlayer", true}}), promo);

    // With the promotion gone a new player gets the empty answer the game skips, not an error.
    SetStock("RaredaverFood_Promo", 0);
    // This has to be another player: the first already holds the promotion and would be given it
    // again even with the stock at 0.
    Player late = SignInCustom("f5-late");
    SaveRecord(late, {{TileId("F5"), 2}, {TileId("S8"), 3}});
    json none = Function(late, "RewardServer", {{"RewardTileCode", "F5"}, {"NewPlayer", true}});
    // The whole object is compared, so the empty answer must carry an empty rewardKey and no other
    // field.
    EXPECT_EQ(none["FunctionResult"], json({{"rewardKey", ""}}));
    EXPECT_EQ(StockOf("RaredaverFood_Promo"), 0);
    // Tile S8 answers its message once its stock is gone.
    SetStock("DevizozL3RUniversal", 0);
    json s8 = Function(late, "RewardServer", {{"RewardTileCode", "S8"}});
    EXPECT_TRUE(s8["FunctionResult"].contains("messageValue")) << s8.dump();
}

TEST_F(FunctionsTest, UniqueCodesDifferAndUniversalCodesAreShared) {
    std::set<std::string> codes;
    std::set<std::string> universal;
    for (int i = 0; i < 30; ++i) {
        // Each round needs a new player, since a repeat by the same one would return the code
        // already issued.
        Player p = SignInCustom("codes-" + std::to_string(i));
        SaveRecord(p, {{TileId("F3"), 2}, {TileId("FA7"), 2}});
        json unique = Function(p, "RewardServer", {{"RewardTileCode", "F3"}})["FunctionResult"];
        codes.insert(unique["Coupon"].get<std::string>());
        json shared = Function(p, "RewardServer", {{"RewardTileCode", "FA7"}})["FunctionResult"];
        universal.insert(shared["Coupon"].get<std::string>());
    }
    // A set drops duplicates, so 30 entries from 30 players means that no unique code was handed
    // out twice. The shared code collapses to a single entry below.
    EXPECT_EQ(codes.size(), 30u);
    EXPECT_EQ(universal, std::set<std::string>({"ZERODERUZ"}));
}

TEST_F(FunctionsTest, ZoneRewardPerZoneCodeOnce) {
    Player p = SignInCustom("zone-player");
    // One record covers both zones, so the two claims differ only in the zone code they send.
    SaveRecord(p, ZoneTiles({"NATIONALHERITAGE", "PNS1"}));
    json heritage = Function(p, "SubZoneServer", {{"RewardTileCode", "NATIONALHERITAGE"}});
    EXPECT_EQ(heritage["FunctionResult"]["rewardKey"], "QrvHeritageZonePrize");
    EXPECT_EQ(heritage["FunctionResult"]["source"], "ZONE");
    EXPECT_EQ(Function(p, "SubZoneServer", {{"RewardTileCode", "NATIONALHERITAGE"}}), heritage);
    EXPECT_EQ(
        Function(p, "SubZoneServer", {{"RewardTileCode", "PNS1"}})["FunctionResult"]["rewardKey"],
        "Diviruz_SubZone_Universal_Desc");
    // Two claims were made for this zone, and a second issue would have left 98.
    EXPECT_EQ(StockOf("QrvHeritageZonePrize"), 99);
    // An empty code is refused as a bad parameter, before it can be treated as a zone the player
    // has not completed.
    EXPECT_EQ(ErrorOf(Function(p, "SubZoneServer", {{"RewardTileCode", ""}})), "InvalidParams");
}

TEST_F(FunctionsTest, ChanceRewardsComeOncePerPlayerUntilNoneIsLeft) {
    Player p = SignInCustom("chance-player");
    std::set<std::string> keys;
    for (int i = 0; i < 3; ++i) {
        // Time moves on by 30 seconds, so each save comes later than the claim before it.
        now_ += 30;
        SaveRecord(p, {});  // each landing saves the record
        json reward = Function(p, "ChanceTilesServer")["FunctionResult"];
        ASSERT_TRUE(reward.is_object());
        keys.insert(reward["rewardKey"].get<std::string>());
        EXPECT_EQ(reward["source"], "chance");
    }
    // Three draws gave three different keys, so a player is not given the same chance reward
    // twice. The order of the draws is left open.
    EXPECT_EQ(keys, std::set<std::string>({"QrvChanceKopi", "QrvChanceSnack", "QrvChanceTicket"}));
    // The clock stands at 08:01:30 after the loop, so 16 hours lead to 00:01:30 on the next day.
    // The save that follows satisfies the landing rule, so the refusal comes from having no reward
    // left and shows that a new day does not start the set again.
    now_ += 16 * 60 * 60;  // the next day (UTC), with the session still valid
    SaveRecord(p, {});
    EXPECT_EQ(ErrorOf(Function(p, "ChanceTilesServer")), "OutOfStock");
}

TEST_F(FunctionsTest, StoreCatalogueHasItsTenFieldsWithCurrentStock) {
    Player p = SignInCustom("shopper");
    SetStock("QrvStoreTote", 7);
    SetStock("QrvStoreStickers", -1);
    // Read with the answer's own key order: the game reads the fields in this order.
    Reply reply = Call("ExecuteCloudScript", {{"FunctionName", "GetItemsShop"}}, p.ticket);
    // The json type sorts its keys, which would hide a wrong field order. The raw reply is
    // therefore parsed again into a type that keeps the order in which the fields were sent.
    auto ordered = nlohmann::ordered_json::parse(reply.raw)["data"]["FunctionResult"];
    json catalogue = reply.Data()["FunctionResult"];
    const char* fields[] = {"ZEVIREZOVI",
                            "DIDOZARI",
                            "DizaZureveduRS_Batch1",
                            "DizaZureveduRS_Batch2",
                            "DizaZureveduRS_Batch3",
                            "DizaZureveduRS_Batch4",
                            "DadeRizadodoRS1",
                            "DadeRizadodoRS2",
                            "DadeRizadodoRS3",
                            "FATFreqRewardsShop"};
    // This must stop the test on a mismatch, because the loop below indexes the fields array and
    // an eleventh field would read past its end.
    ASSERT_EQ(ordered.size(), 10u);
    std::size_t index = 0;
    for (const auto& [field, value] : ordered.items()) {
        EXPECT_EQ(field, fields[index++]);
        // Each field carries its item as JSON text inside a string, which is why the item is
        // parsed a second time below.
        EXPECT_TRUE(value.is_string());
    }
    json tote = json::parse(catalogue["DIDOZARI"].get<std::string>());
    EXPECT_EQ(tote["Keys"], "QrvStoreTote");
    // Quantity is text and Price is a number. Text leaves room for the word Unlimited, which
    // stands for a stock of -1.
    EXPECT_EQ(tote["Quantity"], "7");
    EXPECT_EQ(tote["Price"], 3000);
    EXPECT_EQ(tote["attachedRwd"]["rewardName"], "City map tote bag");
    EXPECT_EQ(json::parse(catalogue["DizaZureveduRS_Batch1"].get<std::string>())["Quantity"],
              "Unlimited");
    EXPECT_EQ(catalogue["FATFreqRewardsShop"], "");
}

TEST_F(FunctionsTest, OrderChecksReportedMoneyAndStockAndTakesNothingWhenRefused) {
    Player p = SignInCustom("orderer");
    SetStock("QrvStoreTote", 1);
    // Without any report the player counts as having no money, so the order fails before stock
    // matters.
    EXPECT_EQ(ErrorOf(Function(p, "oderItem", {{"oderKey", "QrvStoreTote"}})), "InsufficientFunds");
    // One short of the price of 3000, the closest balance that must still be refused.
    Report(p, 2999);
    EXPECT_EQ(ErrorOf(Function(p, "oderItem", {{"oderKey", "QrvStoreTote"}})), "InsufficientFunds");
    EXPECT_EQ(StockOf("QrvStoreTote"), 1);
    EXPECT_EQ(ErrorOf(Function(p, "oderItem", {{"oderKey", "NotInTheStore"}})), "ItemNotFound");

    Report(p, 6000);
    json bought = Function(p, "oderItem", {{"oderKey", "QrvStoreTote"}});
    ASSERT_FALSE(bought.contains("Error")) << bought.dump();
    EXPECT_EQ(bought["FunctionResult"]["rewardKey"], "QrvStoreTote");
    EXPECT_EQ(bought["FunctionResult"]["Coupon"].get<std::string>().size(), 12u);
    // The last item is gone, so the retry that follows can only succeed by returning the stored
    // order; a new sale would end in OutOfStock.
    EXPECT_EQ(StockOf("QrvStoreTote"), 0);
    // A retry answers the same reward and takes nothing more.
    EXPECT_EQ(Function(p, "oderItem", {{"oderKey", "QrvStoreTote"}}), bought);

    // The price counts as spent until the next report: 3000 left, the kit costs 5000.
    SetStock("QrvStoreKopiSet", 5);
    EXPECT_EQ(ErrorOf(Function(p, "oderItem", {{"oderKey", "QrvStoreKopiSet"}})),
              "InsufficientFunds");
    // The second player has enough money, so the order gets past the check of funds and fails on
    // the stock alone.
    Player other = SignInCustom("orderer-2");
    Report(other, 10000);
    EXPECT_EQ(ErrorOf(Function(other, "oderItem", {{"oderKey", "QrvStoreTote"}})), "OutOfStock");
    EXPECT_EQ(StockOf("QrvStoreKopiSet"), 5);
}

TEST_F(FunctionsTest, TwoConcurrentOrdersForTheLastItemSellItOnce) {
    // How the two threads interleave varies from run to run, so the race is repeated. The players
    // are new in each round, because an earlier buyer would get the old order back and count as a
    // sale.
    for (int round = 0; round < 10; ++round) {
        SetStock("QrvStoreKopiSet", 1);
        Player a = SignInCustom("race-a-" + std::to_string(round));
        Player b = SignInCustom("race-b-" + std::to_string(round));
        // Both balances cover the price of 5000 and are reported before the threads start, so the
        // orders compete for stock and nothing else.
        Report(a, 9000);
        Report(b, 9000);
        json resultA, resultB;
        std::thread ta([&] {
            resultA = Function(a, "oderItem", {{"oderKey", "QrvStoreKopiSet"}});
        });
        std::thread tb([&] {
            resultB = Function(b, "oderItem", {{"oderKey", "QrvStoreKopiSet"}});
        });
        // Both threads write their results through references, so they must be joined before the
        // results are read.
        ta.join();
        tb.join();
        // Each negated check counts as 1 for an order without an error. The sum is 2 if the item
        // was sold twice and 0 if both orders were refused.
        int sold = !resultA.contains("Error") + !resultB.contains("Error");
        EXPECT_EQ(sold, 1) << resultA.dump() << resultB.dump();
        EXPECT_EQ(StockOf("QrvStoreKopiSet"), 0);
    }
}

TEST_F(FunctionsTest, PushedChangesAreAnsweredUntilNotifiedAndLaterOnesWait) {
    Player p = SignInCustom("pushed");
    EXPECT_TRUE(Function(p, "PlayFabSendToFrontendSpecificPlayer")["FunctionResult"].is_null());
    // The three numbers are dollars, dice rolls and rides. Waiting changes are added up into one
    // answer: 100 + 50 dollars, -2 rolls and 1 ride.
    store_->Write([&](store::Transaction& tx) {
        tx.QueuePushed(p.id, {100, -2, 0}, now_);
        tx.QueuePushed(p.id, {50, 0, 1}, now_);
    });
    json expected = {{"quorvaleDollarChange", 150}, {"diceRollChange", -2}, {"rideChange", 1}};
    EXPECT_EQ(Function(p, "PlayFabSendToFrontendSpecificPlayer")["FunctionResult"], expected);
    // Not yet notified: the same changes again; one queued now waits for the next delivery.
    store_->Write([&](store::Transaction& tx) { tx.QueuePushed(p.id, {7, 0, 0}, now_); });
    // Delivery alone does not close a change. The 150 dollars are sent again with the new 7 added,
    // giving 157, so a client that lost the first answer misses nothing.
    EXPECT_EQ(Function(p, "PlayFabSendToFrontendSpecificPlayer")["FunctionResult"],
              json({{"quorvaleDollarChange", 157}, {"diceRollChange", -2}, {"rideChange", 1}}));
    // Queued after the delivery but before the notice: not closed by it.
    store_->Write([&](store::Transaction& tx) { tx.QueuePushed(p.id, {0, 0, 4}, now_); });
    // The notice closes what the last delivery contained. The 4 rides were queued after it, and
    // closing them here would lose them before the player saw them.
    json notified = Function(p, "NotifyServerPlayerInventoryChangeCompleted", {{"requestId", ""}});
    EXPECT_FALSE(notified.contains("Error"));
    // Only the ride change appears, because amounts of zero are left out of the answer.
    EXPECT_EQ(Function(p, "PlayFabSendToFrontendSpecificPlayer")["FunctionResult"],
              json({{"rideChange", 4}}));
    // Another player sees nothing, so the queue is kept per player.
    Player other = SignInCustom("pushed-other");
    EXPECT_TRUE(Function(other, "PlayFabSendToFrontendSpecificPlayer")["FunctionResult"].is_null());
}

TEST_F(FunctionsTest, RewardTextRevisionsAndCurrentTexts) {
    Player p = SignInCustom("texts");
    json stamp = Function(p, "GetDateOfLastUpdateOfRewardInfo")["FunctionResult"];
    EXPECT_EQ(stamp["dateTimeString"], START_TIME);
    now_ += 500;
    // The new text goes into the internal title data with the current time, and the revision stamp
    // is expected to follow that time.
    store_->Write([&](store::Transaction& tx) {
        tx.SetTitleData(true, "RewardTexts",
                        R"({"QrvStoreTote":{"rewardName":"Big Tote","mechanic":"UNIQUE"}})", now_);
    });
    EXPECT_EQ(Function(p, "GetDateOfLastUpdateOfRewardInfo")["FunctionResult"]["dateTimeString"],
              START_TIME + 500);
    // The new name is served at once, without a restart of the server.
    json info = Function(p, "GetRewardInfo", {{"rewardKey", "QrvStoreTote"}})["FunctionResult"];
    EXPECT_EQ(info["rewardName"], "Big Tote");
    // Asking for the text issues nothing, so the Coupon field is present but empty.
    EXPECT_EQ(info["Coupon"], "");
    EXPECT_EQ(ErrorOf(Function(p, "GetRewardInfo", {{"rewardKey", "Gone"}})), "ItemNotFound");
}

TEST_F(FunctionsTest, ScriptRequestsThatAreRefused) {
    Player p = SignInCustom("script-refusals");
    EXPECT_EQ(ErrorOf(Function(p, "NoSuchFunction")), "CloudScriptNotFound");
    EXPECT_EQ(ErrorOf(Function(p, "SendToServerPlayerInventory",
                               {{"quorvaleDollar", "lots"}, {"diceRolls", 1}, {"rides", 0}})),
              "InvalidParams");
    // 2^40 is a valid integer but does not fit in 32 bits. The LL suffix matters, as shifting a
    // plain int that far is undefined.
    EXPECT_EQ(ErrorOf(Function(p, "SendToServerPlayerInventory",
                               {{"quorvaleDollar", 1LL << 40}, {"diceRolls", 1}, {"rides", 0}})),
              "InvalidParams");
    // A balance the game's rules left below zero is reported as it is, and buys nothing.
    EXPECT_EQ(ErrorOf(Function(p, "SendToServerPlayerInventory",
                               {{"quorvaleDollar", -5}, {"diceRolls", 1}, {"rides", 0}})),
              "");
    EXPECT_EQ(ErrorOf(Function(p, "oderItem", {{"oderKey", "QrvStoreTote"}})), "InsufficientFunds");
    Reply notObject =
        Call("ExecuteCloudScript", {{"FunctionName", "GetItemsShop"}, {"FunctionParameter", "x"}},
             p.ticket);
    // A parameter that is not an object fails the request itself with status 400, unlike the
    // refusals above, which come back inside the reply data.
    EXPECT_EQ(notObject.status, 400);
    EXPECT_EQ(notObject.Error(), "InvalidParams");
    // Each run with the play stream option leaves an event for the operator.
    std::vector<store::PlayerEvent> events;
    store_->Read([&](store::Transaction& tx) { events = tx.Events(10); });
    // The five are the unknown function, the three balance reports and the order, so refused runs
    // leave an event as well.
    ASSERT_EQ(events.size(), 5u);  // the malformed request above ran nothing
    EXPECT_EQ(events[0].name, "player_executed_cloudscript");
    // The first and the last of the five runs both failed, so this holds whichever end of the list
    // comes first.
    EXPECT_EQ(json::parse(events[0].bodyJson)["Succeeded"], false);
}

TEST_F(FunctionsTest, ClaimsThatThePlayersOwnRecordDoesNotSupportAreRefusedAndCounted) {
    Player fresh = SignInCustom("never-rolled");
    struct Claim {
        const char* function;
        json argument;
    };
    // One claim for each kind of reward, including the new player part of F5, so that none of
    // these paths skips the check for a saved record.
    const Claim claims[] = {
        {"RewardServer", {{"RewardTileCode", "F3"}}},
        {"RewardServer", {{"RewardTileCode", "F5"}, {"NewPlayer", true}}},
        {"SubZoneServer", {{"RewardTileCode", "AHS1"}}},
        {"ChanceTilesServer", json::object()},
    };
    for (const auto& claim : claims) {
        EXPECT_EQ(ErrorOf(Function(fresh, claim.function, claim.argument)), "NotAuthorized")
            << claim.function << claim.argument.dump();
    }
    // A record with the tile at level 1, or the zone one tile short, earns nothing either.
    std::map<std::string, int> tiles = ZoneTiles({"AHS1"});
    // The zone must list at least one tile, since erasing the first entry of an empty map is
    // undefined.
    tiles.erase(tiles.begin());
    // Level 1 is one below what the F3 reward needs. The single save below thus sets up both
    // refusals: a tile too low and a zone incomplete.
    tiles[TileId("F3")] = 1;
    SaveRecord(fresh, tiles);
    EXPECT_EQ(ErrorOf(Function(fresh, "RewardServer", {{"RewardTileCode", "F3"}})),
              "NotAuthorized");
    EXPECT_EQ(ErrorOf(Function(fresh, "SubZoneServer", {{"RewardTileCode", "AHS1"}})),
              "NotAuthorized");
    // One chance reward per landing: a second claim without a save in between is refused.
    EXPECT_EQ(ErrorOf(Function(fresh, "ChanceTilesServer")), "");
    // The save above paid for one chance reward, and the claim before this one used it up.
    EXPECT_EQ(ErrorOf(Function(fresh, "ChanceTilesServer")), "NotAuthorized");

    std::vector<store::PlayerEvent> events;
    store_->Read([&](store::Transaction& tx) { events = tx.Events(100); });
    // A multiset keeps repeats, so the number of times each reason was recorded is checked, but
    // not the order.
    std::multiset<std::string> reasons;
    for (const auto& e : events) {
        // Other events, such as those that record script runs, are in the same list and have to be
        // skipped.
        if (e.name == "server_function_refused") {
            reasons.insert(json::parse(e.bodyJson)["Reason"].get<std::string>());
        }
    }
    // Seven refusals: four without a record, then one each for the level, the zone and the second
    // chance claim. The chance claim that succeeded adds none.
    EXPECT_EQ(reasons,
              std::multiset<std::string>({"no_saved_record", "no_saved_record", "no_saved_record",
                                          "no_saved_record", "tile_level", "zone_incomplete",
                                          "chance_per_landing"}));
}

TEST_F(FunctionsTest, ReportedBalancesCannotGrowFasterThanPlay) {
    Player p = SignInCustom("rich-quick");
    // With plenty of stock, the refused orders below can only be about money.
    SetStock("QrvStoreTelescope", 100);
    SetStock("QrvStoreTote", 100);
    // 2147483647 still fits in 32 bits, so it is the size of the jump that gets it refused, not
    // the range of the number.
    json maxed = Function(p, "SendToServerPlayerInventory",
                          {{"quorvaleDollar", 2147483647}, {"diceRolls", 5}, {"rides", 0}});
    EXPECT_EQ(ErrorOf(maxed), "InvalidParams");
    // The refused report must not have set a balance either, or this order would go through.
    EXPECT_EQ(ErrorOf(Function(p, "oderItem", {{"oderKey", "QrvStoreTote"}})), "InsufficientFunds");
    // The wallet spent on the 6000 telescope cannot be reported back at once.
    Report(p, 6000);
    ASSERT_EQ(ErrorOf(Function(p, "oderItem", {{"oderKey", "QrvStoreTelescope"}})), "");
    // The telescope left the balance at 6000 - 6000 = 0, and the clock has not moved, so this
    // would be a gain of 6000 in no time.
    json again = Function(p, "SendToServerPlayerInventory",
                          {{"quorvaleDollar", 6000}, {"diceRolls", 5}, {"rides", 0}});
    EXPECT_EQ(ErrorOf(again), "InvalidParams");
    EXPECT_EQ(ErrorOf(Function(p, "oderItem", {{"oderKey", "QrvStoreTote"}})), "InsufficientFunds");
    // What one save can bring is taken, and so is an hour's play an hour later.
    Report(p, 4000);
    // The hour makes the next report possible: going from 4000 to 60000 is a gain of 56000, far
    // more than the 6000 refused above.
    now_ += 60 * 60;
    Report(p, 60000);
    // Pushed changes count as play.
    store_->Write([&](store::Transaction& tx) { tx.QueuePushed(p.id, {100000, 0, 0}, now_); });
    Function(p, "PlayFabSendToFrontendSpecificPlayer");
    // 60000 plus the pushed 100000. The clock has not moved since the last report, so the pushed
    // amount is what accounts for the rise.
    Report(p, 160000);
}

// Lowers the daily limit on orders to two, so the limit can be reached with a few items; the
// helpers and the rest of the setup are inherited.
class TightOrdersTest : public FunctionsTest {
protected:
    void AdjustSettings(Settings& settings) override {
        // The first number is how many orders are allowed, the second the length of the window in
        // seconds, 86400 for a day.
        settings.limits.ordersPerPlayerDay = {2, 24 * 60 * 60};
    }
};

TEST_F(TightOrdersTest, OrdersPerDayAreBoundedUntilTheNextDay) {
    Player p = SignInCustom("daily-shopper");
    // All three items are in stock, so a refusal of the third cannot come from an empty shelf.
    for (const char* key : {"QrvStoreTote", "QrvStoreStickers", "QrvStoreFerryPass"}) {
        SetStock(key, 10);
    }
    Report(p, 9000);
    EXPECT_EQ(ErrorOf(Function(p, "oderItem", {{"oderKey", "QrvStoreTote"}})), "");
    EXPECT_EQ(ErrorOf(Function(p, "oderItem", {{"oderKey", "QrvStoreStickers"}})), "");
    json third = Function(p, "oderItem", {{"oderKey", "QrvStoreFerryPass"}});
    EXPECT_EQ(ErrorOf(third), "APIClientRequestRateLimitExceeded");
    EXPECT_GT(third["Error"].value("retryAfterSeconds", 0), 0);
    // The order over the limit took no stock: the count is still the 10 set above.
    EXPECT_EQ(StockOf("QrvStoreFerryPass"), 10);
    // A retried order of one already bought still answers it.
    EXPECT_EQ(ErrorOf(Function(p, "oderItem", {{"oderKey", "QrvStoreTote"}})), "");
    // From 08:00 this leads to midnight UTC. Only 16 of the window's 24 hours have passed since
    // the orders, so the count starts again with the calendar day and not 24 hours after the first
    // order.
    now_ += 16 * 60 * 60;  // the next day (UTC), with the session still valid
    EXPECT_EQ(ErrorOf(Function(p, "oderItem", {{"oderKey", "QrvStoreFerryPass"}})), "");
}

}  // namespace
}  // namespace server::test
