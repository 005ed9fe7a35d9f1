#pragma once
// The lucky-draw tile: landing shows "Chance Landed", then the chance information view, whose
// button spins the prize wheel on a prize drawn beforehand by weight from `prizeChanceDict`.
// Granting the prize is the tile events controller's. Passing only releases the walk.

#include <cstdint>
#include <map>
#include <string>

#include "game/board/Tile.h"

class ChanceTile : public Tile {
public:
    // Prize key -> weight; filled on the tile's first frame.
    std::map<std::string, std::int32_t> prizeChanceDict;

    void InitWithTileData(const TileData& td) override;
    void ResolvePassby() override;
    void ResolveLanding() override;

    void ShowChanceInfo();
    void OnClickRollChanceButton();
    void RollReward();

protected:
    void Start() override;
};
