/*
 * Builds a closed ring of tiles, lays the player's progress over it and turns a completed board
 * into a reward request. EnsureBuilt either binds the tiles already placed (slug "main") or
 * generates them from templates; both ways leave boardTileList in ring order with the last tile
 * linked to the first. LoadPlayerInventoryToTiles then marks the owned tiles, and runs again when
 * the board is re-enabled or the player's data loads. Completion runs from OnNewZoneTileComplete
 * through a popup to the backend call and its answer, and those callbacks hold a Handle because
 * they may run after the board is gone.
 */
#include "game/board/QuorvaleBoard.h"

#include <stdexcept>

#include "common/api/ServerFunctionCalls.h"
#include "common/json/Record.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/board/CategoryTile.h"
#include "game/board/GameBoards.h"
#include "game/board/Tile.h"
#include "game/board/ZoneCategoryTile.h"
#include "game/content/BoardInfo.h"
#include "game/content/SoundNames.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerData.h"
#include "game/tile_events/PopupNames.h"
#include "game/tile_events/TileScreens.h"

void QuorvaleBoard::OnEnable() {
    // The record reaches the tiles while the board is live; a board that comes back (or is
    // built after the record arrived) takes the record as it is now.
    if (!playerDataToken_.active()) {
        playerDataToken_ = GameManager::onPlayerDataLoaded.SubscribeScoped(
            [this] { LoadPlayerInventoryToTiles(); });
    }
    // Before the build there are no tiles to fill; EnsureBuilt does the first load itself.
    if (built_) {
        LoadPlayerInventoryToTiles();
    }
}

// A disabled board hears no further loads; OnEnable catches up by reading the current record.
void QuorvaleBoard::OnDisable() {
    playerDataToken_.Reset();
}

void QuorvaleBoard::Start() {
    EnsureBuilt();
}

void QuorvaleBoard::EnsureBuilt() {
    if (built_) {
        return;
    }
    // Set before the work starts, so a build that throws is not repeated by a later call.
    built_ = true;
    engine::Log::Info("start of " + boardSlug);
    if (boardSlug == "main") {
        InitBoardTileList();
    } else {
        GenerateBoard(sideLength, GameBoards::Manager().gameData().TilesOfBoard(boardSlug));
    }
    LoadPlayerInventoryToTiles();
}

// The id is a zero-based ring position, not the string id: a ring of 40 tiles accepts 0 to 39, and
// an empty board rejects every id.
Tile* QuorvaleBoard::GetTileById(std::int32_t id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= boardTileList.size()) {
        throw std::out_of_range("tile id " + std::to_string(id) + " is outside the board \"" +
                                boardSlug + "\"");
    }
    return boardTileList[static_cast<std::size_t>(id)];
}

// Scans in ring order and returns the first match. A null result is a normal answer:
// LoadPlayerInventoryToTiles uses it to skip tiles that are owned on other boards.
Tile* QuorvaleBoard::GetTileByTileStrId(std::string_view id) const {
    for (Tile* tile : boardTileList) {
        if (tile->tileId == id) {
            return tile;
        }
    }
    return nullptr;
}

void QuorvaleBoard::InitBoardTileList() {
    std::vector<Tile*> placed;
    for (const auto& child : gameObject().children()) {
        if (Tile* tile = child->GetComponent<Tile>()) {
            placed.push_back(tile);
        }
    }
    // Held by reference, so the string ids created below are written into the shared game data.
    // Records pair with tiles by position among the children that have a Tile, so a child without
    // one uses up no record, and surplus records are ignored.
    std::vector<TileData>& records = GameBoards::Manager().gameData().tileDatas;
    if (records.size() < placed.size()) {
        throw std::logic_error("the main board holds more tiles than it has records");
    }
    boardTileList.insert(boardTileList.end(), placed.begin(), placed.end());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        // The string id has to exist before the record names the object and is handed to the tile.
        records[i].CreateStringId();
        placed[i]->gameObject().SetName(records[i].tileStrId);
        placed[i]->InitWithTileData(records[i]);
        placed[i]->UpdateTileAppearance();
        // The remainder closes the ring: with 40 tiles, position 39 links to (39 + 1) % 40 = 0. A
        // lone tile links to itself.
        placed[i]->SetNextTile(placed[(i + 1) % placed.size()]);
    }
}

// Any type not listed, not just a chance tile, falls through to the chance template. The reference
// may be to an empty template, which Instantiate rejects.
QuorvaleBoard::TileTemplate& QuorvaleBoard::TemplateOf(const std::string& type) {
    if (type == "go") {
        return p_goTile;
    }
    if (type == "category") {
        return p_categoryTile;
    }
    if (type == "zone") {
        return p_zoneTile;
    }
    if (type == "transport") {
        return p_transportTile;
    }
    if (type == "corner") {
        return p_cornerTile;
    }
    if (type == "good") {
        return p_goodTile;
    }
    return p_chanceTile;
}

namespace {

struct SideSign {
    float x, z;
};
// Signs of the corner each side starts from, in walking order. Side 0 starts at +x, -z and runs
// towards -x, where side 1 starts, and so on round the square; reordering the entries would break
// the joins between sides.
constexpr SideSign SIDE_SIGNS[4] = {{+1, -1}, {-1, -1}, {-1, +1}, {+1, +1}};

Tile* Instantiate(const QuorvaleBoard::TileTemplate& make, engine::GameObject& board) {
    if (!make) {
        throw std::logic_error("the board has no template for a tile kind");
    }
    return make(board);
}

}  // namespace

engine::Vec3 QuorvaleBoard::TileLocalPosition(int side, std::int32_t j, std::int32_t boardSize) {
    const float b = (static_cast<float>(boardSize - 2) * TILE_WIDTH + TILE_HEIGHT) * 0.5f;
    const SideSign sign = SIDE_SIGNS[side];
    engine::Vec3 position{b * sign.x, 0.0251f, b * sign.z};
    if (j >= 1) {
        // Half a corner plus half a side tile, less one side tile: 0.2.
        const float d = static_cast<float>(j) * TILE_WIDTH + 0.2f;
        // Even sides run along x and odd ones along z. The negated sign always leads away from the
        // starting corner, towards the next side's corner.
        if (side % 2 == 0) {
            position.x += -sign.x * d;
        } else {
            position.z += -sign.z * d;
        }
    }
    return position;
}

// Each side is turned a further quarter turn, so side 2 gets -180 degrees. A corner takes the turn
// of the side it starts.
engine::Vec3 QuorvaleBoard::TileLocalEuler(int side) {
    return {90.0f, 0.0f, -90.0f * static_cast<float>(side)};
}

void QuorvaleBoard::PlaceOnSide(Tile& tile, int side, std::int32_t j, std::int32_t boardSize) {
    tile.transform().SetLocalPosition(TileLocalPosition(side, j, boardSize));
    tile.transform().SetLocalEulerAngles(TileLocalEuler(side));
}

// Links the previous tile to this one, and closes the ring once the list reaches ringLength. The
// test counts the whole list, so generation has to start from an empty one and append in walking
// order.
void QuorvaleBoard::AppendToRing(Tile& tile, std::int32_t ringLength) {
    if (!boardTileList.empty()) {
        boardTileList.back()->SetNextTile(&tile);
    }
    boardTileList.push_back(&tile);
    if (static_cast<std::int32_t>(boardTileList.size()) == ringLength) {
        tile.SetNextTile(boardTileList.front());
    }
}

void QuorvaleBoard::GenerateBoard(std::int32_t boardSize, const std::vector<TileData>& tds) {
    if (boardSize < MIN_BOARD_SIZE) {
        throw std::invalid_argument("Board size cannot be smaller than 2.");
    }
    // Each side owns its starting corner but not its end corner, which belongs to the next side.
    // Size 11 gives 10 tiles a side and 40 in the ring; size 2 gives four corners only.
    const std::int32_t perSide = boardSize - 1;
    const std::int32_t ringLength = 4 * perSide;
    if (static_cast<std::int32_t>(tds.size()) < ringLength) {
        throw std::invalid_argument("board \"" + boardSlug + "\" has " +
                                    std::to_string(tds.size()) + " tile records for " +
                                    std::to_string(ringLength) + " tiles");
    }
    for (int s = 0; s < 4; ++s) {
        for (std::int32_t j = 0; j < perSide; ++j) {
            // A copy, because CreateStringId changes the record and the list is const. Records are
            // read side by side: at size 11, side 2 and j = 3 take record 2 * 10 + 3 = 23. Records
            // past the ring length are not used.
            TileData record = tds[static_cast<std::size_t>(s * perSide + j)];
            record.CreateStringId();
            Tile* tile = Instantiate(TemplateOf(record.type), gameObject());
            if (auto* zone = dynamic_cast<ZoneCategoryTile*>(tile);
                zone != nullptr && record.type == "zone") {
                zone->SetBoard(boardSlug);
            }
            tile->InitWithTileData(record);
            tile->UpdateTileAppearance();
            tile->gameObject().SetName(record.tileStrId);
            PlaceOnSide(*tile, s, j, boardSize);
            AppendToRing(*tile, ringLength);
        }
    }
}

// Builds a ring without content records: the corners come from fixed templates and the tiles
// between them are category tiles with a placeholder name. Ring length and placement match the
// record-driven overload.
void QuorvaleBoard::GenerateBoard(std::int32_t boardSize) {
    if (boardSize < MIN_BOARD_SIZE) {
        throw std::invalid_argument("Board size cannot be smaller than 2.");
    }
    const std::int32_t perSide = boardSize - 1;
    const std::int32_t ringLength = 4 * perSide;
    for (int s = 0; s < 4; ++s) {
        for (std::int32_t j = 0; j < perSide; ++j) {
            Tile* tile = nullptr;
            if (j == 0) {
                tile = Instantiate(s == 0   ? p_goTile
                                   : s == 2 ? p_transportTile
                                            : p_cornerTile,
                                   gameObject());
            } else {
                tile = Instantiate(p_categoryTile, gameObject());
                tile->InitWithParams("Dummy name");
                if (auto* category = dynamic_cast<CategoryTile*>(tile)) {
                    // The side number doubles as the category value, so all category tiles of one
                    // side share a category, from value 0 on side 0 to value 3 on side 3.
                    category->tileCategory = static_cast<CategoryTile::Category>(s);
                }
            }
            PlaceOnSide(*tile, s, j, boardSize);
            AppendToRing(*tile, ringLength);
        }
    }
}

// Does nothing until a player record exists, so it can be called at any stage of loading. Only
// tiles listed in the inventory are re-initialised; the others keep the state they have.
void QuorvaleBoard::LoadPlayerInventoryToTiles() {
    GameManager* manager = GameManager::instance.Get();
    if (manager == nullptr || !manager->currentPD) {
        return;
    }
    const PlayerInventory& inv = manager->currentPD->inventory();
    for (const auto& [stringId, level] : inv.tilesOwned()) {
        if (Tile* tile = GetTileByTileStrId(stringId)) {
            // The record passed in is the tile's own member, so each override has to cope with a
            // td that refers to the tileData it may be writing.
            tile->InitWithTileAndPlayerData(tile->tileData, inv);
            tile->UpdateTileAppearance();
        }
    }
    if (TileScreens* screens = GameBoards::Get().screens) {
        screens->LoadDataIntoTiles(boardTileList, boardSlug);
    }
}

// Only category tiles count; goods, corner and other kinds cannot hold completion back. The result
// is also kept in isBoardComplete, which is only as fresh as the last call.
bool QuorvaleBoard::UpdateBoardCompletionStatus() {
    bool complete = true;
    for (const Tile* tile : boardTileList) {
        if (const auto* category = dynamic_cast<const CategoryTile*>(tile)) {
            complete = complete && category->IsMaxLevel();
        }
    }
    isBoardComplete = complete;
    return complete;
}

const char* QuorvaleBoard::ZoneRewardCode(std::string_view slug) {
    const BoardInfo* info = FindBoard(slug);
    // The table's codes are literals, so their views end in a terminator.
    return info != nullptr ? info->zoneRewardCode.data() : "";
}

int QuorvaleBoard::DashboardTab(std::string_view slug) {
    const BoardInfo* info = FindBoard(slug);
    return info != nullptr ? info->dashboardTab : -1;
}

void QuorvaleBoard::OnNewZoneTileComplete() {
    if (!UpdateBoardCompletionStatus()) {
        return;
    }
    // Raised before the screens are looked up, so listeners hear of completion even when no popup
    // can be shown.
    onBoardComplete.Raise();
    TileScreens* screens = GameBoards::Get().screens;
    if (screens == nullptr) {
        return;
    }
    engine::Handle<QuorvaleBoard> self(this);
    // It names the board the player has completed.
    const std::string board = GameBoards::BoardFullName(boardSlug);
    std::vector<std::string> labels;
    if (!board.empty()) {
        labels = PopupLabels({.body = "Every tile of " + board + " is yours."});
    }
    // The reward is requested from the popup's callback rather than here, so without screens no
    // request is sent. An unknown board name leaves the labels empty.
    screens->QueuePopup({popup_names::SUBZONE_COMPLETION, std::move(labels), {}, {[self] {
                             if (self) {
                                 self->RequestZoneReward();
                             }
                         }}},
                        {});
    screens->PlaySound(sound_names::EFFECTS, sound_names::SUBZONE_ON_COMPLETE);
}

// Sends one JSON object holding the reward code for this board's slug. A missing backend takes the
// same path as a failed call, and an answer that arrives after the board is destroyed is dropped.
void QuorvaleBoard::RequestZoneReward() {
    TileBackend* backend = GameBoards::Get().backend;
    if (backend == nullptr) {
        OnZoneRewardError("the board has no backend wired");
        return;
    }
    common::json::Builder argument;
    argument.BeginObject({});
    argument.String(common::api::functions::ZoneReward::Argument::REWARD_TILE_CODE,
                    ZoneRewardCode(boardSlug));
    argument.EndObject();
    engine::Handle<QuorvaleBoard> self(this);
    backend->ExecuteFunction(
        common::api::functions::ZoneReward::NAME, argument.Finish(),
        [self](const std::string& result) {
            if (self) {
                self->OnZoneRewardSuccess(result);
            }
        },
        [self](const std::string& error) {
            if (self) {
                self->OnZoneRewardError(error);
            }
        });
}

void QuorvaleBoard::OnZoneRewardSuccess(const std::string& result) {
    Reward reward;
    // Parsing comes before any use of the screens, so an unreadable answer is logged and changes
    // nothing in the interface.
    try {
        reward = Reward(common::json::FromJson<common::records::Reward>(result));
    } catch (const common::json::JsonError& error) {
        engine::Log::Error(std::string("SubZoneServer answer unreadable: ") + error.what());
        return;
    }
    if (TileScreens* screens = GameBoards::Get().screens) {
        // The reward is handed over before the rewards view is opened. The tab is -1 when the slug
        // has no entry in the board table.
        screens->AcceptZoneReward(DashboardTab(boardSlug), reward);
        screens->OpenMyRewards();
    }
}

void QuorvaleBoard::OnZoneRewardError(const std::string&) {}
