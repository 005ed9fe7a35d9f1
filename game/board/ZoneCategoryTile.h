#pragma once
// The category tile of a partner board: a single level, reached when the tile is acquired. Its
// board binds its completion check to the tile's level changes (SetBoard, at generation), so
// acquiring the last zone tile of a board completes the board.

#include <string>

#include "engine/core/Handle.h"
#include "game/board/CategoryTile.h"

class QuorvaleBoard;

class ZoneCategoryTile : public CategoryTile {
public:
    static constexpr std::int32_t MAX_ZONE_TILE_LEVEL = 1;

    std::string boardSlug;
    engine::Handle<QuorvaleBoard> board;

    void InitWithTileData(const TileData& td) override;
    void UpdateTileAppearance() override;
    // Binds the tile to the board of that slug: its sprite atlas and its completion check.
    void SetBoard(const std::string& slug);
    // What the name label shows.
    std::string tileNameLabel;

protected:
    void OnDestroy() override;
    void ShowAcquisition(const std::string& acqMethod) override;

private:
    engine::ScopedSubscription<> boardToken_;
};
