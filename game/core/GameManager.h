#pragma once
// The scene-wide point of access of the running game: owns the current player record
// (`currentPD`) and the content model (`gameData`), raises the game's data events, answers
// whether the player can afford a spend, runs the free-roll refill every frame and writes the
// record to the local preference store and the backend.
//
// The first GameManager created becomes `instance`; a later one destroys its own object. The
// fields under "Wiring" are what the scene builder fills in, before the object is activated:
// the manager reads them when it wakes. It does not own the preference store, the cloud save
// or the backend interface's object. While it is `instance` it is the player record's
// RecordContext (the clock, the variables, saving, the balance events, the player events).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/content/Enumerations.h"
#include "game/content/GameData.h"
#include "game/player/PlayerData.h"
#include "game/player/RecordContext.h"

namespace engine {
class PreferenceStore;
}

namespace BackendComms {
class CloudSave;
class FrontBackInterface;
}  // namespace BackendComms

class GameManager : public engine::Component, private RecordContext {
public:
    using OnBackendDataLoaded = engine::Event<>;
    using OnMoneyChanged = engine::Event<std::int32_t>;
    using OnRidesChanged = engine::Event<std::int32_t>;
    using OnRollsChanged = engine::Event<std::int32_t>;
    using OnGameEvent = engine::Event<>;

    static engine::Handle<GameManager> instance;
    static OnBackendDataLoaded onPlayerDataLoaded;
    static OnBackendDataLoaded onGameDataLoaded;
    static OnMoneyChanged onMoneyChanged;
    static OnRidesChanged onRidesChanged;
    static OnRollsChanged onRollsChanged;

    static constexpr const char* MONEY_NAME = "Quorvale$";
    static constexpr const char* MONEY_NAME_SHORT = "Q$";
    static constexpr char JSONARRAY_ESC_CHAR = '|';

    // Wiring.
    engine::Handle<engine::GameObject> netM;  // carries the backend interface
    std::string jsonDataFile;                 // the built-in content text
    // Hex key of the save seal (SaveSeal::KeyFromSetting); may stay empty when a seal is
    // installed already.
    std::string saveSealKey;
    engine::PreferenceStore* prefs = nullptr;
    BackendComms::CloudSave* cloudSave = nullptr;

    // State.
    std::unique_ptr<PlayerData> currentPD;  // null until loaded
    Enumerations::GameState currentState = Enumerations::GameState::IDLE;
    std::string loggedInPId;
    std::string username;
    std::string displayname;
    std::string jsonDataText;  // the content text after the array conversion
    bool isDiceCDEnabled = false;

    GameData& gameData() { return gameData_; }
    const GameData& gameData() const { return gameData_; }
    BackendComms::FrontBackInterface* frntBkInterface() const { return frntBkInterface_.Get(); }
    engine::PreferenceStore* preferences() const { return prefs; }

    bool CheckResources(Enumerations::ResourceType res, std::int32_t amt) const;
    void UseRide();
    void AddRide();
    void AcquireNewToken(const std::string& tkn);
    void AddCheatDice();
    void AddCheatRide();
    void AddCheatMoney();

    // The backend clock in Unix seconds (-1 while unset or without a backend interface).
    static std::int64_t GetUnixTime();
    static std::int32_t GetUnixTimeInt();
    // Turns arrays written as marked strings ("|'a','b'|") into JSON arrays, by five plain
    // text replacements.
    static std::string PutArraysInStupidJson(char marker, std::string_view json);

    // "HH:MM:SS" to the next free roll; the hours are those of the day (0-23).
    std::string CalcFormattedDiceCD() const;
    // What the next-roll countdown label shows: the countdown while below the roll cap, else
    // empty. Kept up to date every frame while the refill runs.
    const std::string& nextRollCDText() const { return nextRollCDText_; }

    void UsePlayerData();
    // True once the record is in use (applied to the scene, the refill running) and the
    // economy variables are loaded: only then do the board's turns and spends have what they
    // read. The turn's state is IDLE from creation, so it alone does not say the player can
    // roll yet.
    bool IsReadyForPlay() const;
    // Writes the record under "pd" in the preference store.
    void WriteToPP();
    // WriteToPP, flushes the store, then saves the record to the cloud.
    void WriteAndSaveToPP();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // RecordContext
    std::int64_t BackendUnixTime() const override { return GetUnixTime(); }
    const GameVariables& Variables() const override;
    void SaveRecord() override { WriteAndSaveToPP(); }
    engine::PreferenceStore* Preferences() const override { return prefs; }
    void BalanceChanged(Enumerations::ResourceType resource, std::int32_t balance) override;
    void ReportPlayerEvent(Enumerations::CustomEventEnum event, const EventData& data) override;

    GameData gameData_;
    engine::Handle<BackendComms::FrontBackInterface> frntBkInterface_;
    engine::ScopedSubscription<> playerLoadedToken_;
    engine::ScopedSubscription<> gameLoadedToken_;
    std::string nextRollCDText_;
};
