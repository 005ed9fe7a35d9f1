/*
 * Holds what the tile kinds share: copying the content record into the tile, entering LANDING,
 * releasing the walk and switching marks.
 */
#include "game/board/Tile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/GameStateManager.h"
#include "game/tile_events/TileEventsViewController.h"

void Tile::InitWithTileData(const TileData& td) {
    tileName = td.name;
    itemName = td.item;
    // The record's CreateStringId must have run first, or lookups by string id miss this tile.
    tileId = td.tileStrId;
    tileData = td;
    isInHouse = td.isNP;
}

void Tile::InitWithTileAndPlayerData(const TileData& td, const PlayerInventory&) {
    // A virtual call, so a kind's own InitWithTileData runs; the inventory is ignored here.
    InitWithTileData(td);
}

void Tile::ResolveLanding() {
    engine::Log::Info("updating state");
    GameStateManager::GoToState(Enumerations::GameState::LANDING);
}

void Tile::RaiseFeedbackFinished() {
    TileEventsViewController::onTileFeedbackFinished.Raise();
}

void Tile::SetMarkActive(const char* childName, bool active) {
    if (engine::Transform* mark = transform().Find(childName)) {
        mark->gameObject().SetActive(active);
    }
}
