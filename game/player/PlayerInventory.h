#pragma once
// Everything the player owns: rolls, rides and money, the free-roll refill clock, the owned
// tiles with their levels, the owned rewards, the bought tokens and the achievement titles.
// Part of the player record (PlayerData), which owns it.
//
// Every operation that changes something raises the game manager's change event of the
// resource (when it has listeners) and then saves the whole record through
// GameManager::WriteAndSaveToPP; only AddNewToken and SetRewardsWrapper do not save. The
// economy's numbers (roll cap, refill time) and the backend clock are read through the game
// manager's backend interface; without a game manager they read as zero and -1.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/Enumerations.h"
#include "game/player/OwnedTiles.h"
#include "game/player/Reward.h"

struct RewardData;

class PlayerInventory {
public:
    using Titles = std::array<std::int32_t, Enumerations::ACHIEVEMENT_TITLE_COUNT>;

    // The refill countdown starts at the backend clock plus the refill time unless given.
    PlayerInventory();
    PlayerInventory(std::int32_t ridesIn, std::int32_t rollsIn, std::int32_t moneyIn);
    PlayerInventory(std::int32_t ridesIn, std::int32_t rollsIn, std::int32_t moneyIn,
                    OwnedTiles tilesIn, std::string_view rewardsJson,
                    std::vector<std::string> tokensIn);
    PlayerInventory(std::int32_t ridesIn, std::int32_t rollsIn, std::int32_t moneyIn,
                    OwnedTiles tilesIn, std::string_view rewardsJson,
                    std::vector<std::string> tokensIn, Titles titlesIn, std::int64_t nextRollTs,
                    std::int64_t rollCDStart);
    // Shares `rewardsIn` with the caller rather than copying it.
    PlayerInventory(std::int32_t ridesIn, std::int32_t rollsIn, std::int32_t moneyIn,
                    OwnedTiles tilesIn, std::shared_ptr<RewardsWrapper> rewardsIn,
                    std::vector<std::string> tokensIn, Titles titlesIn);
    PlayerInventory(std::int32_t ridesIn, std::int32_t rollsIn, std::int32_t moneyIn,
                    std::int64_t nextRollTs, OwnedTiles tilesIn);

    std::int32_t moneyBalance() const { return money; }
    std::int32_t ridesBalance() const { return rides; }
    std::int32_t rollsBalance() const { return rolls; }
    std::int64_t rollRefillTimestamp() const { return nextRollTimestamp; }
    std::int64_t rollCDStartTimestamp() const { return rollCDLeftOffTime; }
    const OwnedTiles& tilesOwned() const { return tiles; }
    std::vector<Reward>& rewardsOwned() { return rwds->rwdsArr; }
    const std::vector<Reward>& rewardsOwned() const { return rwds->rwdsArr; }
    const std::vector<std::string>& tokensOwned() const { return tkns; }
    const Titles& TitlesArray() const { return ttls; }
    // The sum of the levels of all owned tiles.
    std::int32_t AccumulatedUpgrades() const;

    void Increment(Enumerations::ResourceType res);
    void Increment(Enumerations::ResourceType res, std::int32_t amt);
    void Decrement(Enumerations::ResourceType res);
    void Decrement(Enumerations::ResourceType res, std::int32_t amt);
    // The free-roll refill: one roll (and one save) per refill period that has passed on the
    // backend clock, up to the cap.
    void AddRollIfTsPassed();

    void SetTileOwned(const std::string& tileId, std::int32_t lvl);
    bool HasAchievement(Enumerations::AchievementTitle a) const;
    void SetAchievementYes(Enumerations::AchievementTitle a);
    // Does not save: the purchase that follows saves.
    void AddNewToken(const std::string& tkn);

    void AddRewardToInventory(const Reward& rw, const std::string& source);
    void FindAndSetRewardsUsed(std::string_view rcode, std::string_view rkey);
    void LoadRewardDataToReward(std::string_view rTileCode, const RewardData& rd);
    void UpdateRewardWithNewReward(const Reward& rwd);
    void UpdateRewards();
    // Replaces the reward list without saving.
    void SetRewardsWrapper(std::shared_ptr<RewardsWrapper> rw);
    std::string RewardsToJson() const;

private:
    void StartRefillCountdown();
    static std::shared_ptr<RewardsWrapper> ParseRewards(std::string_view rewardsJson);

    std::int32_t rides = 0;
    std::int32_t rolls = 0;
    std::int32_t money = 0;
    std::int64_t nextRollTimestamp = 0;
    std::int64_t rollCDLeftOffTime = 0;
    OwnedTiles tiles;
    std::shared_ptr<RewardsWrapper> rwds;
    std::vector<std::string> tkns;
    Titles ttls{};
};
