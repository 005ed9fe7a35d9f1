#pragma once
// The three plain tile kinds: the start tile (pays the pass-GO money when passed, unless the
// player is in jail), the corners (the jail "J2", the go-to-jail corner "J1", plain corners) and
// the transport tile (a free ride to a player who has none).

#include <cstdint>
#include <string>

#include "game/board/Tile.h"

class GOTile : public Tile {
public:
    // The last amount paid for passing; -1 until the first pass.
    std::int32_t passGOReward = -1;

    void InitWithTileData(const TileData& td) override;
    void ResolvePassby() override;
    void ResolveLanding() override;

private:
    void UpdateMoney();
};

class CornerTile : public Tile {
public:
    void InitWithTileData(const TileData& td) override;
    void ResolvePassby() override;
    void ResolveLanding() override;
};

class TransportTile : public Tile {
public:
    void InitWithTileData(const TileData& td) override;
    void ResolvePassby() override;
    void ResolveLanding() override;
};
