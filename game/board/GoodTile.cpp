/*
 * Carries a goods tile from unowned to owned and opens the matching view on landing. Both ways of
 * acquiring, free on landing or paid, go through TakeOwnership and then raise onTileLevelChanged.
 * The subscriptions made in Start answer that event by refreshing the mark, sending the analytics
 * event and saving the player's data, so a new way of changing the level must raise it too.
 */
#include "game/board/GoodTile.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "game/board/GameBoards.h"
#include "game/content/GameVariables.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateManager.h"
#include "game/player/PlayerData.h"
#include "game/tile_events/PopupNames.h"
#include "game/tile_events/TileEventsViewController.h"
#include "game/tile_events/TileScreens.h"

using Enumerations::CustomEventEnum;
using Enumerations::GameState;
using Enumerations::ResourceType;

void GoodTile::InitWithTileData(const TileData& td) {
    Tile::InitWithTileData(td);
    tileImageSprite = td.imgSrc + "_0";
    // A content record says nothing about ownership, so the mark starts hidden until the inventory
    // is applied.
    SetMarkActive("acquired", false);
}

// Takes ownership from the inventory: a missing entry means unowned at level 0. The record goes
// first because that step hides the mark, which the last line then sets for good. No event is
// raised, so loading a player does not report or save an acquisition.
void GoodTile::InitWithTileAndPlayerData(const TileData& td, const PlayerInventory& inv) {
    InitWithTileData(td);
    if (const std::int32_t* level = inv.tilesOwned().Find(tileId)) {
        isAcquired = true;
        currentLevel = *level;
    } else {
        isAcquired = false;
        currentLevel = 0;
    }
    SetMarkActive("acquired", isAcquired);
}

void GoodTile::Start() {
    appearanceToken_ = onTileLevelChanged.SubscribeScoped([this] { UpdateTileAppearance(); });
    pfEventToken_ = onTileLevelChanged.SubscribeScoped([this] { SendTileUpgradePFEvent(); });
    saveToken_ = onTileLevelChanged.SubscribeScoped([] {
        if (GameManager* manager = GameManager::instance.Get()) {
            manager->WriteAndSaveToPP();
        }
    });
}

void GoodTile::OnDestroy() {
    appearanceToken_.Reset();
    pfEventToken_.Reset();
    saveToken_.Reset();
}

void GoodTile::UpdateTileAppearance() {
    SetMarkActive("acquired", isAcquired);
}

void GoodTile::ResolvePassby() {
    RaiseFeedbackFinished();
}

void GoodTile::ResolveLanding() {
    Tile::ResolveLanding();
    GameBoards::Track(CustomEventEnum::LAND_TILE,
                      {{"tile_category", "GOOD"}, {"tile_slug", tileName}, {"zone_slug", "main"}});
    engine::Log::Info("updating state");
    GameStateManager::GoToState(GameState::CONTENT);
    TileEventsViewController* events = GameBoards::Get().gameEventsCanvas();
    if (isAcquired) {
        if (events != nullptr) {
            events->ShowGoodTileJourney(*this);
        }
    } else {
        AcquireTile();
    }
}

// Changes the tile and the player's inventory together so that they agree. It raises nothing:
// callers do that last, when the subscribers can read the new state from both.
void GoodTile::TakeOwnership() {
    isAcquired = true;
    currentLevel = 1;
    GameBoards::Record().inventory().SetTileOwned(tileId, currentLevel);
}

void GoodTile::AcquireTile() {
    TakeOwnership();
    if (TileEventsViewController* events = GameBoards::Get().gameEventsCanvas()) {
        events->ShowTileBeingAcquired("land", *this);
    }
    onTileLevelChanged.Raise();
}

std::int32_t GoodTile::AcquisitionCost() const {
    return GameBoards::Vars().AcquisitionCost();
}

// Nothing is charged until the ownership and money checks have both passed. The cost is read once,
// so the amount checked is the amount taken.
void GoodTile::AcquireTileByPaying() {
    if (isAcquired) {
        engine::Log::Warning("AcquireTileByPaying: " + tileId + " is already owned");
        return;
    }
    const std::int32_t cost = AcquisitionCost();
    if (!GameBoards::Manager().CheckResources(ResourceType::MONEY, cost)) {
        if (TileScreens* screens = GameBoards::Get().screens) {
            screens->QueuePopup({popup_names::NO_MONEY, {}, {}, {}}, {});
        }
        return;
    }
    GameBoards::Record().inventory().Decrement(ResourceType::MONEY, cost);
    TakeOwnership();
    if (TileEventsViewController* events = GameBoards::Get().gameEventsCanvas()) {
        events->ShowTileBeingAcquired("paid", *this);
    }
    onTileLevelChanged.Raise();
}

void GoodTile::SendTileUpgradePFEvent() {
    const PlayerInventory& inv = GameBoards::Record().inventory();
    GameBoards::TrackPF(CustomEventEnum::ACQUIRE_TILE,
                        {{"TileID", tileData.code},
                         {"NewLevel", std::int64_t{currentLevel}},
                         {"accumUpgradesQty", std::int64_t{inv.AccumulatedUpgrades()}}});
}
