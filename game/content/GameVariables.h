#pragma once
// The economy's tunable numbers, read from the backend's title data "mutables" each time the
// game loads. All zero, with empty arrays, until they have arrived. A plain value record; the
// backend interface holds the current one and replaces it as a whole.

#include <cstdint>
#include <string_view>
#include <vector>

struct GameVariables {
    std::int32_t startingrolls = 0;
    std::int32_t startingrides = 0;
    std::int32_t startingmoney = 0;
    std::int32_t diceRefillTime = 0;  // seconds for one free roll
    std::int32_t noDicePerRefill = 0;
    std::int32_t diceCap = 0;
    std::int32_t moneyPerPassGO = 0;
    std::int32_t moneyPerPassGOZone = 0;
    std::int32_t noRidesPerPass = 0;
    std::int32_t ridesCap = 0;
    std::vector<std::int32_t> tileRent;   // by tile level
    std::vector<std::int32_t> tileCosts;  // price of going from a level to the next
    std::int32_t referralBonus = 0;
    std::int32_t maxReferrals = 0;
    std::int32_t maxFriends = 0;
    std::int32_t maxFriendTokens = 0;

    // Parses the "mutables" text. Throws common::json::JsonError naming the faulty key.
    static GameVariables FromJsonText(std::string_view json);

    std::int32_t StartingRolls() const { return startingrolls; }
    std::int32_t StartingRides() const { return startingrides; }
    std::int32_t StartingMoney() const { return startingmoney; }
    std::int32_t DiceRefillTime() const { return diceRefillTime; }
    std::int32_t NumDicePerRefill() const { return noDicePerRefill; }
    std::int32_t MaxDice() const { return diceCap; }
    std::int32_t MoneyPerPassGO() const { return moneyPerPassGO; }
    std::int32_t MoneyPerPassGOZone() const { return moneyPerPassGOZone; }
    std::int32_t NumRidesPerPass() const { return noRidesPerPass; }
    std::int32_t MaxRides() const { return ridesCap; }
    std::int32_t ReferralBonus() const { return referralBonus; }
    std::int32_t MaxReferrals() const { return maxReferrals; }
    std::int32_t MaxFriends() const { return maxFriends; }
    std::int32_t MaxFriendTokens() const { return maxFriendTokens; }

    // Level lookups; a level outside the array is the caller's error and throws
    // std::out_of_range naming the array and the level.
    std::int32_t AcquisitionCost() const { return GetUpgradeCost(0); }
    std::int32_t GetUpgradeCost(std::int32_t currTileLevel) const;
    std::int32_t GetTileRentAmount(std::int32_t currTileLevel) const;

    template <typename V>
    void VisitFields(V& v) {
        v("startingrolls", startingrolls);
        v("startingrides", startingrides);
        v("startingmoney", startingmoney);
        v("diceRefillTime", diceRefillTime);
        v("noDicePerRefill", noDicePerRefill);
        v("diceCap", diceCap);
        v("moneyPerPassGO", moneyPerPassGO);
        v("moneyPerPassGOZone", moneyPerPassGOZone);
        v("noRidesPerPass", noRidesPerPass);
        v("ridesCap", ridesCap);
        v("tileRent", tileRent);
        v("tileCosts", tileCosts);
        v("referralBonus", referralBonus);
        v("maxReferrals", maxReferrals);
        v("maxFriends", maxFriends);
        v("maxFriendTokens", maxFriendTokens);
    }
};
