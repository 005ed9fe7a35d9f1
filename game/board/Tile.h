#pragma once
// A square of a board: the base of every tile kind. It holds a copy of its content record and
// its place in the ring (`nextTile`, set by the board), and declares the two rules the token's
// walk runs: the passing rule on every tile stepped onto, the landing rule where the walk ends.
// Every passing rule raises TileEventsViewController::onTileFeedbackFinished (at once or when
// its own feedback is over), which lets the walk go on. Owned by its GameObject, a child of the
// board's root; the GameObject carries the tile's string id as its name.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/content/TileData.h"

class PlayerInventory;

class Tile : public engine::Component {
public:
    using OnTileLevelChanged = engine::Event<>;

    std::string tileName;
    std::string itemName;
    std::string tileId;
    TileData tileData;
    engine::Handle<Tile> nextTile;
    bool isInHouse = false;
    // The sprite the tile picture shows (from the "TileSprites" atlas unless a kind says).
    std::string tileImageSprite;
    std::string tileSprAtlas = "TileSprites";

    virtual void InitWithTileData(const TileData& td);
    virtual void InitWithTileAndPlayerData(const TileData& td, const PlayerInventory& inv);
    virtual void ResolvePassby() = 0;
    // Logs "updating state" and enters LANDING; every kind calls it first.
    virtual void ResolveLanding();
    virtual void UpdateTileAppearance() {}
    virtual void HandleClickOnTile() {}

    void SetNextTile(Tile* next) { nextTile = next; }
    Tile* GetNextTile() const { return nextTile.Get(); }
    void InitWithParams(const std::string& name) { tileName = name; }

protected:
    // The event that releases the token's walk.
    static void RaiseFeedbackFinished();
    // Shows or hides a named child object (the tile's marks), when it exists.
    void SetMarkActive(const char* childName, bool active);
};
