#pragma once
// A goods partner's tile: acquired once (free on landing, or paid from the dashboard) and then
// opening the goods view on every landing. Passing it only releases the walk.

#include <cstdint>
#include <string>

#include "game/board/Tile.h"

class GoodTile : public Tile {
public:
    static constexpr std::int32_t MAX_TILE_LEVEL = 1;

    OnTileLevelChanged onTileLevelChanged;
    bool isAcquired = false;
    std::int32_t currentLevel = 0;
    // The navigation view the goods content opens in.
    std::string goodsViewName = "Goods Tile";

    void InitWithTileData(const TileData& td) override;
    void InitWithTileAndPlayerData(const TileData& td, const PlayerInventory& inv) override;
    void ResolvePassby() override;
    void ResolveLanding() override;
    void UpdateTileAppearance() override;
    void AcquireTile();
    void AcquireTileByPaying();
    std::int32_t AcquisitionCost() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SendTileUpgradePFEvent();
    void TakeOwnership();

    engine::ScopedSubscription<> appearanceToken_;
    engine::ScopedSubscription<> pfEventToken_;
    engine::ScopedSubscription<> saveToken_;
};
