#pragma once
// A partner's (or an in-house) place on the main board, owned by the player once acquired and
// then raised level by level: 0 not owned, 1 owned, 2 house, 3 hotel (in-house tiles stop at 1,
// "FA2" at 2). Passing an owned tile pays its rent; landing acquires it free, opens its
// upgrade prompt, or, at its highest level, lets the board go on. The level-3 upgrade asks the
// backend for the tile's reward and completes when the answer arrives. The tile's level and the
// inventory's owned-tile table always agree; `onTileLevelChanged` follows every change.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "game/board/Tile.h"
#include "game/player/Reward.h"

struct CategoryTilePresets {
    engine::Color spacesColor = engine::Color::Hex(0x3f8fd2);
    engine::Color facesColor = engine::Color::Hex(0xd24f8a);
    engine::Color foodColor = engine::Color::Hex(0xe8902a);
    engine::Color goodsColor = engine::Color::Hex(0x4fae5a);
};

class CategoryTile : public Tile {
public:
    enum class Category : std::int32_t { SPACES = 0, FACES = 1, FOOD = 2, GOODS = 3 };

    static constexpr std::int32_t MAX_TILE_LEVEL = 3;
    static constexpr std::int32_t MAX_INHOUSE_TILE_LEVEL = 1;

    CategoryTilePresets catTilePresets;
    bool isAcquired = false;
    std::int32_t currentLevel = 0;
    std::int32_t maxTileLevel = MAX_TILE_LEVEL;
    std::string zone_slug = "main";
    Category tileCategory = Category::SPACES;
    bool isL1QuizDone = false;
    bool isL2QuizDone = false;
    bool isL1ContentSeen = false;
    bool isL2ContentSeen = false;
    OnTileLevelChanged onTileLevelChanged;
    bool waitingForA = false;
    bool waitingForB = false;
    // What the colour bar shows.
    engine::Color tileBarColor{};

    void InitWithTileData(const TileData& td) override;
    void InitWithTileAndPlayerData(const TileData& td, const PlayerInventory& inv) override;
    void ResolvePassby() override;
    void ResolveLanding() override;
    void UpdateTileAppearance() override;
    void HandleClickOnTile() override;
    virtual void AcquireTile();

    void AcquireTileByPaying();
    void UpgradeTile();
    void OnL3RewardSuccess(const std::string& result);
    void OnL3ARewardSuccess(const std::string& result);
    void OnL3BRewardSuccess(const std::string& result);
    void OnL3RewardError(const std::string& error);

    std::int32_t GetCurrentLevel() const { return currentLevel; }
    bool IsMaxLevel() const { return currentLevel >= maxTileLevel; }
    engine::Color GetTileColor() const;
    std::string CategoryToString() const;
    static std::string CategoryToString(Category category);
    static const char* CategoryName(Category category);
    static Category ParseCategory(const std::string& text);

protected:
    void Start() override;
    void OnDestroy() override;
    // How the tile events controller shows an acquisition ("land" or "paid").
    virtual void ShowAcquisition(const std::string& acqMethod);
    void SendTileUpgradePFEvent();
    void ParseCategoryAndMaxLevel(const TileData& td);
    // Redraws, reports and saves every level change from now on; once. A tile starts doing so
    // on its first frame, or earlier when its board is built before it is played (a tile of a
    // board not in play can be bought from the dashboard).
    void WatchLevelChanges();

    engine::ScopedSubscription<> appearanceToken_;
    engine::ScopedSubscription<> pfEventToken_;
    engine::ScopedSubscription<> saveToken_;

private:
    void RequestTwoPartReward(const std::string& promoKey, const char* const (&bKeys)[3]);
    void AddL3Reward(Reward reward);
    void CompleteL3Upgrade();
    void SendQuizEnds(int level);
    bool OwnsReward(const std::string& key) const;
    void RunRewardServer(const std::string& argumentJson,
                         void (CategoryTile::*onResult)(const std::string&), bool* waitFlag);

    // A single-part level-3 request is in flight.
    bool waitingForL3_ = false;
};
