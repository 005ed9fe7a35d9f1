/*
 * Reacts to the arrival of the record and of the economy variables. A loaded record is applied to
 * the scene and saved, then the first token choice is offered again if its mark still stands.
 * StartNewGame builds a record itself, raises the same event as a load and applies the record once
 * more at its end. Both arrivals end in an attempt to lift the fader, so the later one succeeds
 * whatever their order.
 */
#include "game/core/GameStartupHandler.h"

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/backend/CloudSave.h"
#include "game/board/GameBoards.h"
#include "game/content/GameVariables.h"
#include "game/core/GameManager.h"
#include "game/play/BoardControls.h"
#include "game/play/PlayerController.h"
#include "game/play/PlayerToken.h"
#include "game/player/PlayerData.h"
#include "game/player/StaticTestData.h"
#include "game/tile_events/TileScreens.h"

void GameStartupHandler::Start() {
    playerLoadedToken_ =
        GameManager::onPlayerDataLoaded.SubscribeScoped([this] { OnPlayerDataLoaded(); });
    gameLoadedToken_ =
        GameManager::onGameDataLoaded.SubscribeScoped([this] { LiftFaderWhenReady(); });
    if (!jsonRwdsFile.empty()) {
        StaticTestData::LoadRewardsText(jsonRwdsFile);
    }
}

void GameStartupHandler::OnDestroy() {
    playerLoadedToken_.Reset();
    gameLoadedToken_.Reset();
}

void GameStartupHandler::StartNewGame() {
    GameManager& manager = GameBoards::Manager();
    const GameVariables& vars = GameBoards::Vars();
    engine::Log::Info("Starting New Game");
    engine::Log::Info(std::to_string(vars.StartingMoney()) + ", " +
                      std::to_string(vars.StartingRides()) + ", " +
                      std::to_string(vars.StartingRolls()));
    // Needs the economy variables loaded beforehand, since the starting balances are copied into
    // the record here.
    PlayerInventory inventory(vars.StartingRides(), vars.StartingRolls(), vars.StartingMoney());
    manager.currentPD = std::make_unique<PlayerData>(manager.loggedInPId, std::move(inventory));
    if (GameManager::onPlayerDataLoaded.HasSubscribers()) {
        GameManager::onPlayerDataLoaded.Raise();
    }
    // Neither mark is flushed here; WriteAndSaveToPP below flushes the same store.
    if (manager.prefs != nullptr) {
        manager.prefs->SetBool("isReturning", true);
        manager.prefs->SetBool(FIRST_CHOICE_PENDING_KEY, true);
    }
    manager.WriteAndSaveToPP();
    if (manager.cloudSave != nullptr) {
        manager.cloudSave->SaveGameToCloud(*manager.currentPD);
    }
    if (TileScreens* screens = GameBoards::Get().screens) {
        screens->OpenSelectTokenView(true);
        // Set only if the view could be asked for. Without screens it stays false, so a later
        // record load can still offer the choice.
        firstChoiceOffered_ = true;
    }
    UsePlayerData();
}

void GameStartupHandler::OnPlayerDataLoaded() {
    // The record is applied even when no choice has to be offered; the conditions below concern
    // the choice alone.
    UsePlayerData();
    const GameManager& manager = GameBoards::Manager();
    if (firstChoiceOffered_ || !manager.currentPD || manager.prefs == nullptr ||
        !manager.prefs->GetBool(FIRST_CHOICE_PENDING_KEY, false)) {
        return;
    }
    // A player who left during the first choice gets it again, and the tutorial after it.
    if (TileScreens* screens = GameBoards::Get().screens) {
        engine::Log::Info("First token choice not made yet: offering it again");
        screens->OpenSelectTokenView(true);
        firstChoiceOffered_ = true;
    }
}

void GameStartupHandler::FirstChoiceMade(engine::PreferenceStore* prefs) {
    // The flush makes the removal last, so the choice is not offered again at the next start.
    // Without the mark the store is left untouched.
    if (prefs != nullptr && prefs->HasKey(FIRST_CHOICE_PENDING_KEY)) {
        prefs->DeleteKey(FIRST_CHOICE_PENDING_KEY);
        prefs->Flush();
    }
}

void GameStartupHandler::TellRecordKeptAside() {
    if (TileScreens* screens = GameBoards::Get().screens) {
        screens->QueuePopup({PROGRESS_KEPT_POPUP, {}, {}, {}}, {});
    }
}

void GameStartupHandler::SetupInitialAccSettings() {
    engine::PreferenceStore* prefs = GameBoards::Manager().prefs;
    if (prefs == nullptr) {
        return;
    }
    for (const char* key : {"SFX", "BGM", "PushN", "FB"}) {
        // Fills in missing settings only: a player who stored false for "BGM" keeps it, while an
        // absent "BGM" becomes true.
        if (!prefs->HasKey(key)) {
            prefs->SetBool(key, true);
        }
    }
    prefs->Flush();
}

void GameStartupHandler::UsePlayerData() {
    GameManager& manager = GameBoards::Manager();
    if (!manager.currentPD) {
        return;
    }
    SetupInitialAccSettings();
    GameBoards& boards = GameBoards::Get();
    PlayerData& record = *manager.currentPD;
    // The record's board becomes the active one before the token is placed on the new board below.
    boards.SetActiveBoard(record.cBrd);
    if (boards.controls != nullptr) {
        boards.controls->UpdateHudView(record.inventory());
    }
    if (PlayerController* player = boards.playerctl()) {
        player->SetTokenPosOnNewBoard(false);
        player->Token().UpdateTokenAppearance();
    }
    manager.WriteAndSaveToPP();
    // Has to come before LiftFaderWhenReady, because IsReadyForPlay is false while this flag is
    // unset.
    manager.isDiceCDEnabled = true;
    LiftFaderWhenReady();
}

// Uses the instance handles with null tests, as the variables may arrive before there is a board,
// a manager or a record; the call then does nothing and the next arrival tries again.
void GameStartupHandler::LiftFaderWhenReady() {
    const GameBoards* boards = GameBoards::instance.Get();
    const GameManager* manager = GameManager::instance.Get();
    if (boards != nullptr && boards->controls != nullptr && manager != nullptr &&
        manager->IsReadyForPlay()) {
        boards->controls->HideFader();
    }
}
