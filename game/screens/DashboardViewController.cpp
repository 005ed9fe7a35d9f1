#include "game/screens/DashboardViewController.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/backend/FrontBackInterface.h"
#include "game/board/CategoryTile.h"
#include "game/board/GameBoards.h"
#include "game/board/GoodTile.h"
#include "game/board/QuorvaleBoard.h"
#include "game/board/ZoneCategoryTile.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerData.h"

namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::int32_t LevelOf(Tile& tile) {
    if (auto* category = dynamic_cast<CategoryTile*>(&tile)) {
        return category->currentLevel;
    }
    if (auto* good = dynamic_cast<GoodTile*>(&tile)) {
        return good->currentLevel;
    }
    return 0;
}

Tile::OnTileLevelChanged* LevelEventOf(Tile& tile) {
    if (auto* category = dynamic_cast<CategoryTile*>(&tile)) {
        return &category->onTileLevelChanged;
    }
    if (auto* good = dynamic_cast<GoodTile*>(&tile)) {
        return &good->onTileLevelChanged;
    }
    return nullptr;
}

// A board not built yet (never visited) has no tiles to watch: its entries come from the
// content, with the levels the player's record holds.
std::vector<std::pair<std::string, std::int32_t>> ContentEntries(const std::string& slug) {
    std::vector<std::pair<std::string, std::int32_t>> out;
    GameManager* manager = GameManager::instance.Get();
    if (manager == nullptr) {
        return out;
    }
    const OwnedTiles* owned =
        manager->currentPD ? &manager->currentPD->inventory().tilesOwned() : nullptr;
    const bool mainBoard = slug == "main";
    for (TileData data : manager->gameData().TilesOfBoard(slug)) {
        const bool wanted =
            mainBoard ? (data.type == "category" || data.type == "good") : data.type == "zone";
        if (!wanted) {
            continue;
        }
        data.CreateStringId();
        const std::int32_t* level = owned != nullptr ? owned->Find(data.tileStrId) : nullptr;
        out.emplace_back(Upper(data.name), level != nullptr ? *level : 0);
    }
    return out;
}

}  // namespace

const char* ZoneExpDashPage::GetZoneNameFromSlug(const std::string& slug) {
    // The zones are the partner boards: the main board is none.
    return slug == "main" ? "" : GameBoards::BoardFullName(slug);
}

void ZoneExpDashPage::AcceptAndLoadReward(Reward r) {
    r.tileCode = QuorvaleBoard::ZoneRewardCode(boardSlug);
    r.source = "ZONE";
    r.rwdTag = GetZoneNameFromSlug(boardSlug);
    GameManager* manager = GameManager::instance.Get();
    if (manager != nullptr && manager->currentPD) {
        manager->currentPD->inventory().AddRewardToInventory(r, "Sub-board Completed");
    } else {
        engine::Log::Warning("zone reward of " + boardSlug + " not stored: no player record");
    }
    zoneReward = std::move(r);
    hasReward = true;
    if (owner_ != nullptr) {
        owner_->Refresh();
    }
}

DashboardViewController::DashboardViewController() {
    for (std::size_t i = 0; i < zones_.size(); ++i) {
        zones_[i].boardSlug = ZONE_SLUGS[i];
        zones_[i].owner_ = this;
    }
}

void DashboardViewController::LoadDataIntoTiles(const std::vector<Tile*>& tiles,
                                                const std::string& bSlug) {
    if (bSlug == "main") {
        Bind(main_dashTiles, tiles, false);
    } else if (ZoneExpDashPage* zone = ZonePage(QuorvaleBoard::DashboardTab(bSlug))) {
        Bind(zone->dashTiles, tiles, true);
    } else {
        return;
    }
    Refresh();
}

ZoneExpDashPage* DashboardViewController::ZonePage(int tabNumber) {
    if (tabNumber < 1 || tabNumber > static_cast<int>(zones_.size())) {
        return nullptr;
    }
    return &zones_[static_cast<std::size_t>(tabNumber - 1)];
}

void DashboardViewController::Bind(std::vector<DashboardEntry>& entries,
                                   const std::vector<Tile*>& tiles, bool zoneTiles) {
    Release(entries);
    entries.clear();
    entries.reserve(tiles.size());
    for (Tile* tile : tiles) {
        if (tile == nullptr) {
            continue;
        }
        const bool isZone = dynamic_cast<ZoneCategoryTile*>(tile) != nullptr;
        const bool wanted = zoneTiles ? isZone
                                      : !isZone && (dynamic_cast<CategoryTile*>(tile) != nullptr ||
                                                    dynamic_cast<GoodTile*>(tile) != nullptr);
        Tile::OnTileLevelChanged* levelChanged = LevelEventOf(*tile);
        if (!wanted || levelChanged == nullptr) {
            continue;
        }
        DashboardEntry& entry = entries.emplace_back();
        entry.tile = engine::Handle<Tile>(tile);
        entry.name = Upper(tile->tileName);
        entry.level = LevelOf(*tile);
        // Entries are found again by their tile: the vector may move them on a later reload.
        engine::Handle<DashboardViewController> self(this);
        engine::Handle<Tile> watched(tile);
        entry.levelToken = levelChanged->SubscribeScoped([self, watched, &entries] {
            if (!self || !watched) {
                return;
            }
            for (DashboardEntry& e : entries) {
                if (e.tile.Get() == watched.Get()) {
                    e.level = LevelOf(*watched.Get());
                }
            }
            self->Refresh();
        });
    }
}

void DashboardViewController::Release(std::vector<DashboardEntry>& entries) {
    for (DashboardEntry& entry : entries) {
        entry.levelToken.Reset();
    }
}

void DashboardViewController::Refresh() {
    engine::ui::Text* text = list.Get();
    if (text == nullptr) {
        return;
    }
    // Every one of the five boards has its section, visited or not.
    std::string out;
    auto section = [&out](const std::string& slug, const std::vector<DashboardEntry>& entries) {
        out += (out.empty() ? "" : "\n") + std::string(GameBoards::BoardFullName(slug)) + "\n";
        if (!entries.empty()) {
            for (const DashboardEntry& e : entries) {
                out += "  " + e.name + "  L" + std::to_string(e.level) + "\n";
            }
            return;
        }
        for (const auto& [name, level] : ContentEntries(slug)) {
            out += "  " + name + "  L" + std::to_string(level) + "\n";
        }
    };
    section("main", main_dashTiles);
    for (const ZoneExpDashPage& zone : zones_) {
        section(zone.boardSlug, zone.dashTiles);
        if (zone.hasReward) {
            out += "  Reward: " + zone.zoneReward.rewardName + "\n";
        }
    }
    text->SetText(out.empty() ? "Your tiles and zones appear here as you play." : out);
}

void DashboardViewController::SetUsernameText() {
    engine::ui::Text* label = userName.Get();
    if (label == nullptr) {
        return;
    }
    const GameManager* gm = GameManager::instance.Get();
    std::string name;
    if (gm != nullptr) {
        name = !gm->username.empty() ? gm->username : gm->displayname;
    }
    label->SetText(name);
}

void DashboardViewController::ListenForAccountInfo() {
    accountInfo_ = BackendComms::FrontBackInterface::onAccountInfoLoaded.SubscribeScoped(
        [this] { SetUsernameText(); });
}

void DashboardViewController::OnDestroy() {
    accountInfo_.Reset();
    Release(main_dashTiles);
    for (ZoneExpDashPage& zone : zones_) {
        Release(zone.dashTiles);
    }
}
