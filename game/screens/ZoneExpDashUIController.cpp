/*
 * Keeps a zone page in step with the board and the player's record. The static lookups turn a
 * board slug into the zone's name or reward code, UpdateCompletion stores the board's answer in
 * isCompleted, and the drawing methods read that flag, so completion has to be refreshed before
 * anything is drawn. StartLoadingData does the first pass and subscribes to player-data loads,
 * each of which runs UsePlayerData again. AcceptAndLoadReward stores a new reward under the zone's
 * tile code, which is the key UsePlayerData later finds it by.
 */
#include "game/screens/ZoneExpDashUIController.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/board/GameBoards.h"
#include "game/board/QuorvaleBoard.h"
#include "game/content/BoardInfo.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerData.h"
#include "game/screens/MyRewardsViewController.h"
#include "game/screens/UIDashboardTile.h"

namespace {

// Null both for an unknown slug and for the main board, so the lookups below answer "" in either
// case.
const BoardInfo* Zone(std::string_view slug) {
    const BoardInfo* info = FindBoard(slug);
    return info != nullptr && !info->isMain() ? info : nullptr;
}

// Null until there is a game manager with a loaded player record. The pointer is borrowed from
// that record, so fetch it anew for each use.
PlayerInventory* Inventory() {
    GameManager* manager = GameManager::instance.Get();
    return manager != nullptr && manager->currentPD ? &manager->currentPD->inventory() : nullptr;
}

}  // namespace

std::string ZoneExpDashUIController::GetZoneNameFromSlug(std::string_view slug) {
    const BoardInfo* info = Zone(slug);
    return info != nullptr ? std::string(info->fullName) : std::string();
}

std::string ZoneExpDashUIController::GetZoneTileCodeFromSlug(std::string_view slug) {
    const BoardInfo* info = Zone(slug);
    return info != nullptr ? std::string(info->zoneRewardCode) : std::string();
}

void ZoneExpDashUIController::SetDashTiles(std::vector<engine::Handle<UIDashboardTile>> tiles) {
    dashTiles = std::move(tiles);
}

QuorvaleBoard* ZoneExpDashUIController::Board() const {
    GameBoards* boards = GameBoards::instance.Get();
    return boards != nullptr ? boards->GetBoardBySlug(boardSlug) : nullptr;
}

bool ZoneExpDashUIController::UpdateCompletion() {
    QuorvaleBoard* board = Board();
    // The empty-list test comes first, so a board without built tiles is never asked to update its
    // status and counts as incomplete.
    isCompleted =
        board != nullptr && !board->BoardTileList().empty() && board->UpdateBoardCompletionStatus();
    return isCompleted;
}

void ZoneExpDashUIController::StartLoadingData() {
    // The page may be loaded repeatedly; the active token keeps it to one subscription, so one
    // load event runs UsePlayerData once.
    if (!playerDataToken_.active()) {
        playerDataToken_ =
            GameManager::onPlayerDataLoaded.SubscribeScoped([this] { UsePlayerData(); });
    }
    UpdateCompletion();
    UpdateDashAppearance();
    for (const auto& entry : dashTiles) {
        if (UIDashboardTile* e = entry.Get()) {
            e->UpdateTileStatus();
        }
    }
    UsePlayerData();
}

void ZoneExpDashUIController::UpdateDashAppearance() {
    if (engine::ui::Text* header = zoneheader.Get()) {
        header->SetText(isCompleted ? GetZoneNameFromSlug(boardSlug) + " Completed!"
                                    : "Acquire all tiles in this zone to unlock your reward!");
    }
    if (RewardItem* entry = zoneRewardUI.Get()) {
        entry->UpdateAppearance();
    }
}

void ZoneExpDashUIController::UsePlayerData() {
    RewardItem* entry = zoneRewardUI.Get();
    const bool complete = UpdateCompletion();
    UpdateDashAppearance();
    if (entry == nullptr) {
        return;
    }
    auto say = [](const engine::Handle<engine::ui::Text>& text, const char* line) {
        if (engine::ui::Text* t = text.Get()) {
            t->SetText(line);
        }
    };
    if (!complete) {
        // Clears any reward shown earlier, so a locked entry doesn't keep the previous one.
        entry->reward = Reward{};
        entry->SetDefaultLook(GetZoneNameFromSlug(boardSlug));
        say(entry->rwdNameDisplay, "Zone reward");
        say(entry->expiryDateDisplay, "Acquire every tile to unlock");
        entry->SetLocked(true);
        return;
    }
    const std::string code = GetZoneTileCodeFromSlug(boardSlug);
    bool shown = false;
    if (const PlayerInventory* inventory = Inventory()) {
        for (const Reward& owned : inventory->rewardsOwned()) {
            if (owned.tileCode == code) {
                entry->SetReward(owned);
                shown = true;
                break;
            }
        }
    }
    // The zone can be complete before its reward is in the inventory, or before there is an
    // inventory to read; the entry is then unlocked with a waiting text.
    if (!shown) {
        entry->reward = Reward{};
        entry->SetDefaultLook(GetZoneNameFromSlug(boardSlug));
        say(entry->rwdNameDisplay, "");
        say(entry->expiryDateDisplay, "Your reward is on its way");
    }
    entry->SetLocked(false);
}

void ZoneExpDashUIController::AcceptAndLoadReward(Reward r) {
    // Tagged before storing, because the stored copy is what UsePlayerData matches by tile code on
    // a later load.
    r.tileCode = GetZoneTileCodeFromSlug(boardSlug);
    r.source = "ZONE";
    r.rwdTag = GetZoneNameFromSlug(boardSlug);
    if (PlayerInventory* inventory = Inventory()) {
        inventory->AddRewardToInventory(r, "Sub-board Completed");
    } else {
        engine::Log::Warning("zone reward of " + boardSlug + " not stored: no player record");
    }
    UpdateCompletion();
    if (RewardItem* entry = zoneRewardUI.Get()) {
        entry->SetReward(r);
        entry->SetLocked(false);
    }
    UpdateDashAppearance();
}

void ZoneExpDashUIController::OnDestroy() {
    // The subscribed callback holds a bare this, so the subscription must end with the component.
    playerDataToken_.Reset();
}
