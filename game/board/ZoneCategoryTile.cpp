/*
 * Sets up the one-level tiles of the partner boards and ties each to its board. InitWithTileData
 * picks the category from the slug that SetBoard stores, so the slug has to be in place first.
 * Level changes then reach the board through the subscription in boardToken_, which OnDestroy
 * releases.
 */
#include "game/board/ZoneCategoryTile.h"

#include <algorithm>
#include <cctype>

#include "game/board/GameBoards.h"
#include "game/board/QuorvaleBoard.h"
#include "game/content/BoardInfo.h"
#include "game/tile_events/TileEventsViewController.h"

void ZoneCategoryTile::InitWithTileData(const TileData& td) {
    ParseCategoryAndMaxLevel(td);
    // Set after the parse so that 1 replaces any maximum found there; a slug outside the four
    // below keeps the parsed category.
    maxTileLevel = MAX_ZONE_TILE_LEVEL;
    if (boardSlug == "flavour") {
        tileCategory = Category::FOOD;
    } else if (boardSlug == "heritage" || boardSlug == "art") {
        tileCategory = Category::SPACES;
    } else if (boardSlug == "diviruz") {
        tileCategory = Category::FACES;
    }
    UpdateTileAppearance();
    tileImageSprite = td.imgSrc + "_0";
}

void ZoneCategoryTile::UpdateTileAppearance() {
    CategoryTile::UpdateTileAppearance();
    tileNameLabel = tileData.name;
    // The lambda takes unsigned char because toupper is undefined for negative char values.
    std::transform(tileNameLabel.begin(), tileNameLabel.end(), tileNameLabel.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    SetMarkActive("house", false);
    SetMarkActive("hotel", false);
}

void ZoneCategoryTile::SetBoard(const std::string& slug) {
    boardSlug = slug;
    board = GameBoards::Get().GetBoardBySlug(slug);
    const BoardInfo* info = FindBoard(slug);
    tileSprAtlas = info != nullptr ? std::string(info->tileAtlas) : std::string();
    // An earlier board must not hear of this tile after a rebind.
    boardToken_.Reset();
    engine::Handle<QuorvaleBoard> target = board;
    boardToken_ = onTileLevelChanged.SubscribeScoped([target] {
        if (target) {
            target->OnNewZoneTileComplete();
        }
    });
    WatchLevelChanges();
}

void ZoneCategoryTile::OnDestroy() {
    boardToken_.Reset();
    CategoryTile::OnDestroy();
}

void ZoneCategoryTile::ShowAcquisition(const std::string& acqMethod) {
    if (TileEventsViewController* events = GameBoards::Get().gameEventsCanvas()) {
        events->ShowTileBeingAcquired(acqMethod, *this);
    }
}
