#pragma once
// One board: a closed ring of tiles on the four sides of a square. The main board binds the
// tiles already placed under it (in ring order) to the main tile records; a partner board
// builds its tiles from the tile templates by its own records and lays them out around the
// square. The board links the ring (`nextTile`), looks tiles up by ring position and by string
// id, applies the player's owned tiles, and decides when a partner board is complete, which
// asks the backend for the zone's reward. Owned by the board's root object; the tiles are its
// children.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/content/TileData.h"

class Tile;

class QuorvaleBoard : public engine::Component {
public:
    using OnGameEvent = engine::Event<>;
    // Makes one tile of a kind as a child of the board and returns it.
    using TileTemplate = std::function<Tile*(engine::GameObject& board)>;

    static constexpr std::int32_t MIN_BOARD_SIZE = 2;
    static constexpr float TILE_WIDTH = 0.6f;
    static constexpr float TILE_HEIGHT = 1.0f;

    TileTemplate p_categoryTile, p_zoneTile, p_cornerTile, p_goTile, p_chanceTile, p_goodTile,
        p_transportTile;
    std::vector<Tile*> boardTileList;
    std::string boardSlug;
    std::int32_t sideLength = 0;
    bool isBoardComplete = false;
    OnGameEvent onBoardComplete;

    // Throws std::out_of_range for an id outside the ring.
    Tile* GetTileById(std::int32_t id) const;
    Tile* GetTileByTileStrId(std::string_view id) const;
    const std::vector<Tile*>& BoardTileList() const { return boardTileList; }
    bool UpdateBoardCompletionStatus();
    void OnNewZoneTileComplete();
    void OnZoneRewardSuccess(const std::string& result);
    void OnZoneRewardError(const std::string& error);
    void LoadPlayerInventoryToTiles();
    // Throws std::invalid_argument below MIN_BOARD_SIZE, building nothing.
    void GenerateBoard(std::int32_t boardSize, const std::vector<TileData>& tds);
    void GenerateBoard(std::int32_t boardSize);
    void InitBoardTileList();
    // Builds the tiles unless built: on the board's first active frame, or earlier when the
    // token is placed on a board that has just been made active.
    void EnsureBuilt();

    // Where ring position j of side s sits on a board of that side length, and how it turns.
    static engine::Vec3 TileLocalPosition(int side, std::int32_t j, std::int32_t boardSize);
    static engine::Vec3 TileLocalEuler(int side);

    // The zone reward's code of a partner board ("" for any other slug).
    static const char* ZoneRewardCode(std::string_view slug);
    // The dashboard tab of a partner board (1-4), -1 for any other slug.
    static int DashboardTab(std::string_view slug);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    TileTemplate& TemplateOf(const std::string& type);
    static void PlaceOnSide(Tile& tile, int side, std::int32_t j, std::int32_t boardSize);
    void AppendToRing(Tile& tile, std::int32_t ringLength);
    void RequestZoneReward();

    bool built_ = false;
    engine::ScopedSubscription<> playerDataToken_;
};
