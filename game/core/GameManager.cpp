/*
 * Holds the running game's record and passes its changes on. Awake prepares the save seal, the
 * backend interface and the content model before the manager becomes reachable through `instance`;
 * Start then listens for the record and the economy variables. Once both are there, UsePlayerData
 * raises the three balances and turns on the refill that Update runs. Later balance changes come
 * in through the RecordContext overrides and leave through the static events, while saves go to
 * the preference store first and to the cloud after it.
 */
#include "game/core/GameManager.h"

#include <cstdio>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/backend/CloudSave.h"
#include "game/backend/FrontBackInterface.h"
#include "game/board/GameBoards.h"
#include "game/content/GameVariables.h"
#include "game/player/SaveSeal.h"

using Enumerations::ResourceType;

engine::Handle<GameManager> GameManager::instance;
GameManager::OnBackendDataLoaded GameManager::onPlayerDataLoaded;
GameManager::OnBackendDataLoaded GameManager::onGameDataLoaded;
GameManager::OnMoneyChanged GameManager::onMoneyChanged;
GameManager::OnRidesChanged GameManager::onRidesChanged;
GameManager::OnRollsChanged GameManager::onRollsChanged;

// Publishing comes last: if the seal, the key or the content text makes this throw, neither
// `instance` nor the record context points at a half-prepared manager.
void GameManager::Awake() {
    if (instance) {
        gameObject().Destroy();
        return;
    }
    // A key in the wiring is installed even when a seal is already there; without a key, an
    // installed seal is kept. With neither, start-up stops.
    if (!saveSealKey.empty()) {
        SaveSeal::Install(SaveSeal::FromHexKey(saveSealKey));
    } else if (!SaveSeal::IsInstalled()) {
        throw std::runtime_error("GameManager: no save seal key is set");
    }
    if (netM) {
        frntBkInterface_ = netM->GetComponent<BackendComms::FrontBackInterface>();
    }
    // A faulty built-in content text stops the start-up here, with the reason.
    jsonDataText = PutArraysInStupidJson(JSONARRAY_ESC_CHAR, jsonDataFile);
    gameData_ = GameData::FromJsonText(jsonDataText);
    instance = this;
    RecordContext::Install(this);
}

void GameManager::Start() {
    // Keeps a manager that Awake turned away from subscribing.
    if (instance.Get() != this) {
        return;
    }
    // The record and the variables can arrive in either order, so both events lead to
    // UsePlayerData, which returns early until the second one is in.
    playerLoadedToken_ = onPlayerDataLoaded.SubscribeScoped([this] { UsePlayerData(); });
    gameLoadedToken_ = onGameDataLoaded.SubscribeScoped([this] { UsePlayerData(); });
}

void GameManager::OnDestroy() {
    // The events are static and outlive this object, and the handlers capture `this`, so the
    // subscriptions have to end here.
    playerLoadedToken_.Reset();
    gameLoadedToken_.Reset();
    RecordContext::Uninstall(this);
}

const GameVariables& GameManager::Variables() const {
    // Static, so the returned reference stays valid after the call. It serves when there is no
    // backend interface; with one, its variables are returned whether loaded or not.
    static const GameVariables defaults;
    if (const auto* backend = frntBkInterface()) {
        return backend->gameVars();
    }
    return defaults;
}

void GameManager::BalanceChanged(ResourceType resource, std::int32_t balance) {
    OnMoneyChanged& event = resource == ResourceType::ROLL    ? onRollsChanged
                            : resource == ResourceType::RIDES ? onRidesChanged
                                                              : onMoneyChanged;
    if (event.HasSubscribers()) {
        event.Raise(balance);
    }
}

void GameManager::ReportPlayerEvent(Enumerations::CustomEventEnum event, const EventData& data) {
    GameBoards::TrackPF(event, data);
}

void GameManager::Update() {
    if (!isDiceCDEnabled || !currentPD) {
        return;
    }
    PlayerInventory& inv = currentPD->inventory();
    // The refill runs before the text is made, so a roll credited in this frame already counts.
    // With a cap of 10, a balance of 9 shows the countdown and 10 clears it. Without a backend the
    // cap is 0, which leaves the label empty for a balance of zero or more.
    inv.AddRollIfTsPassed();
    const auto* backend = frntBkInterface();
    const std::int32_t cap = backend ? backend->gameVars().MaxDice() : 0;
    nextRollCDText_ = inv.rollsBalance() < cap ? CalcFormattedDiceCD() : std::string();
}

// Having exactly the amount is enough. A missing record or an unlisted resource counts as not
// affordable.
bool GameManager::CheckResources(ResourceType res, std::int32_t amt) const {
    if (!currentPD) {
        return false;
    }
    const PlayerInventory& inv = currentPD->inventory();
    switch (res) {
        case ResourceType::ROLL:
            return inv.rollsBalance() >= amt;
        case ResourceType::RIDES:
            return inv.ridesBalance() >= amt;
        case ResourceType::MONEY:
            return inv.moneyBalance() >= amt;
    }
    return false;
}

void GameManager::UseRide() {
    if (!CheckResources(ResourceType::RIDES, 1)) {
        engine::Log::Error("No ride!! Prompt user to buy?");
        return;
    }
    // `currentPD` needs no test of its own here, because CheckResources returns false without a
    // record.
    currentPD->inventory().Decrement(ResourceType::RIDES);
}

void GameManager::AddRide() {
    if (currentPD) {
        currentPD->inventory().Increment(ResourceType::RIDES);
    }
}

void GameManager::AcquireNewToken(const std::string& tkn) {
    if (currentPD) {
        currentPD->inventory().AddNewToken(tkn);
    }
}

void GameManager::AddCheatDice() {
    const auto* backend = frntBkInterface();
    // The cap is compared with the balance before the five rolls are added, not with the sum.
    if (currentPD && backend &&
        currentPD->inventory().rollsBalance() < backend->gameVars().MaxDice()) {
        currentPD->inventory().Increment(ResourceType::ROLL, 5);
    }
}

void GameManager::AddCheatRide() {
    if (currentPD) {
        currentPD->inventory().Increment(ResourceType::RIDES, 7);
    }
}

void GameManager::AddCheatMoney() {
    if (currentPD) {
        currentPD->inventory().Increment(ResourceType::MONEY, 50000);
    }
}

std::int64_t GameManager::GetUnixTime() {
    if (instance) {
        if (const auto* backend = instance->frntBkInterface()) {
            return backend->serverUnixTime;
        }
    }
    return -1;
}

std::int32_t GameManager::GetUnixTimeInt() {
    return static_cast<std::int32_t>(GetUnixTime());
}

std::string GameManager::CalcFormattedDiceCD() const {
    std::int64_t seconds = 0;
    if (currentPD) {
        seconds = currentPD->inventory().rollRefillTimestamp() - GetUnixTime();
    }
    // A due time already past shows as zero rather than as negative fields.
    if (seconds < 0) {
        seconds = 0;
    }
    // 3725 seconds give "01:02:05". Whole days drop out of the hours: 90000 seconds are 25 hours
    // and show as "01:00:00".
    const auto hours = static_cast<int>((seconds / 3600) % 24);
    const auto minutes = static_cast<int>((seconds / 60) % 60);
    const auto secs = static_cast<int>(seconds % 60);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, secs);
    return text;
}

void GameManager::UsePlayerData() {
    const auto* backend = frntBkInterface();
    if (!currentPD || !backend || !backend->IsGameVarsLoaded()) {
        return;
    }
    const PlayerInventory& inv = currentPD->inventory();
    if (onMoneyChanged.HasSubscribers()) {
        onMoneyChanged.Raise(inv.moneyBalance());
    }
    if (onRidesChanged.HasSubscribers()) {
        onRidesChanged.Raise(inv.ridesBalance());
    }
    if (onRollsChanged.HasSubscribers()) {
        onRollsChanged.Raise(inv.rollsBalance());
    }
    // From here on Update does its work. GameStartupHandler::UsePlayerData sets this flag as well,
    // without looking at the variables, which is why IsReadyForPlay tests them separately.
    isDiceCDEnabled = true;
}

bool GameManager::IsReadyForPlay() const {
    const auto* backend = frntBkInterface();
    return currentPD && isDiceCDEnabled && backend != nullptr && backend->IsGameVarsLoaded();
}

// Leaves the flush to the caller; WriteAndSaveToPP does it right after.
void GameManager::WriteToPP() {
    if (!currentPD) {
        return;
    }
    if (prefs == nullptr) {
        engine::Log::Error("GameManager: no preference store to write the record to");
        return;
    }
    prefs->SetString("pd", currentPD->WrapAndToJson());
}

void GameManager::WriteAndSaveToPP() {
    if (!currentPD) {
        return;
    }
    WriteToPP();
    if (prefs != nullptr) {
        prefs->Flush();
    }
    // Reached without a preference store too: WriteToPP then logs the error and the cloud copy is
    // still made.
    if (cloudSave != nullptr) {
        cloudSave->SaveGameToCloud(*currentPD);
    }
}
