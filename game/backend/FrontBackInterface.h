#pragma once
// The one component through which the game talks to its backend service. It keeps the backend
// clock (`serverUnixTime`, -1 until first set, then +1 per real-time second), loads the economy
// variables ("mutables") and the player's record ("SaveData", the newer local copy "pd" of the
// same player winning), saves the record after every change and every 60 seconds, applies the
// resource changes the backend pushes, repairs and refreshes the owned rewards, runs the game's
// server functions for the other parts, submits the grand-prize entries, checks for a newer
// app version and signs the player out.
//
// The board scene holds one instance (the game manager's `frntBkInterface`); the landing scene
// holds another, used only for the update check. Wiring, filled by the scene builder before
// the object is activated: `client` and `prefs` (neither owned; both outlive the scene), and
// `startupHandler` and `updatePrompt` where the scene has them. Every answer arrives on the
// main thread on a later frame; an answer that arrives after the component is gone is dropped.
//
// Backend errors are logged and otherwise ignored, except where the game cannot go on without
// the answer: the server time, the economy and the user data are asked again with a growing
// pause (1, 2, 4, 8 s), and once the last try fails `onLoadFailed` starts the game offline on
// the local record. The notice that pushed changes were applied is sent again for as long as it
// fails, with a growing pause too (up to a minute).
//
// A local record that the load would replace by another player's record or by a new game (this
// device played for an account the backend does not know, say) is kept aside in the preference
// store under "pdKept.<time>" and the player is told, instead of being overwritten.
//
// The jobs with rules of their own live in collaborators, each usable alone: the clock
// (`BackendClock`), the choice of the record to play (`ChooseRecord`), the pushed changes
// (`ApplyPushedChanges`), the server functions (`ServerFunctions`) and the version check
// (`OfferUpdateIfNewer`). This component sequences them on the backend's answers.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/backend/BackendClient.h"
#include "game/backend/BackendClock.h"
#include "game/backend/CloudSave.h"
#include "game/backend/ServerFunctions.h"
#include "game/backend/UpdateCheck.h"
#include "game/content/GameVariables.h"

namespace engine {
class PreferenceStore;
}

class GameStartupHandler;
class PlayerData;

namespace BackendComms {

class FrontBackInterface : public engine::Component, public CloudSave {
public:
    // A server function's result, as JSON text ("" when it returned nothing; a result that is
    // a JSON string is handed over as the text it holds).
    using OnFunctionResult = ServerFunctions::OnFunctionResult;

    // Raised when the account's user name and display name have been stored in the game
    // manager; the dashboard and the account screen refresh their names.
    static engine::Event<> onAccountInfoLoaded;

    // Wiring.
    BackendClient* client = nullptr;
    engine::PreferenceStore* prefs = nullptr;
    // Starts a new player's game once the economy is loaded.
    engine::Handle<GameStartupHandler> startupHandler;
    UpdatePrompt* updatePrompt = nullptr;
    // Called once when the load gives up (see above); the scene then starts the game offline.
    std::function<void()> onLoadFailed;
    // The running app's version, dot-separated integers.
    std::string appVersion = AppVersion();
    // The game's page in the platform's app store (found by the app's identifier).
    std::string appStorePage = "https://play.google.com/store/apps/details?id=com.quorvale.game";

    // The version this build of the game carries.
    static std::string AppVersion();

    const GameVariables& gameVars() const { return gameVars_; }
    bool IsGameVarsLoaded() const { return isGameVarsLoaded_; }

    // Handles the title data "mutables": parses it into a fresh GameVariables that replaces
    // the held one, marks the variables loaded and raises GameManager::onGameDataLoaded. A
    // text that does not parse is logged with what is wrong and changes nothing (the
    // variables stay as they were, not loaded if they never were); returns whether it loaded.
    bool LoadGameVarsFromText(std::string_view json);

    // Asks, in this order, for the server time (then the "mutables"), the user data and the
    // account info. Needs a signed-in client.
    void LoadGameFromCloud();
    // A sign-in result: remembers the player id in the game manager, then loads the game.
    void OnLoginSuccess(const LoginResult& result);

    // Sends the current record as user data "SaveData" and the balances to
    // "SendToServerPlayerInventory". Nothing is retried; the next save sends everything again.
    void SaveGameToCloud();
    // CloudSave: what GameManager::WriteAndSaveToPP calls after writing the record locally.
    void SaveGameToCloud(const PlayerData& record) override;

    // The game's server functions run for other parts; the result (a reward or catalogue as
    // JSON text) or the error goes to the caller's handlers, and nowhere else.
    void GetNormalL3Reward(const std::string& tcode, OnFunctionResult onResult, OnError onError);
    // The two-part tiles' form: {"RewardTileCode": code, "NewPlayer": newPlayer}.
    void GetNormalL3Reward(const std::string& tcode, bool newPlayer, OnFunctionResult onResult,
                           OnError onError);
    void GetZoneReward(const std::string& board, OnFunctionResult onResult, OnError onError);
    void GetChanceReward(OnFunctionResult onResult, OnError onError);
    void GetRewardStore(OnFunctionResult onResult, OnError onError);
    void SendRewardShopOrder(const std::string& rwdKey, OnFunctionResult onResult, OnError onError);

    // The zone code "SubZoneServer" is asked for on completing a board; "" for other slugs.
    static std::string ZoneCodeOfBoard(std::string_view board);

    // The statistic "GRAND PRIZE" with the backend clock as its value.
    void SubmitForCrazyRich();
    // The player event of the weekly grand prize.
    void SubmitForGrandPrize();
    // Reads the title data "version" and offers the update when it is newer than appVersion.
    void CheckForAndHandleUpdate();
    // Whether `titleVersion` is newer than `appVersion`, position by position up to the
    // shorter one; false when either is not dot-separated integers.
    static bool IsNewerVersion(std::string_view titleVersion, std::string_view appVersion);
    // Deletes the preferences of the signed-in account (its stored sign-in and everything else
    // but what KeptOnLogout keeps), forgets the sign-in and loads "LandingScene".
    void Logout();
    // What signing out leaves on the device: its sound and notification settings ("SFX",
    // "BGM", "PushN") and the saved records ("pd", "pdKept.*").
    static bool KeptOnLogout(std::string_view key);

    // The engine's onApplicationPause calls this while the component is enabled (the window's
    // minimise and focus changes, the driver's `pause`); a resume corrects the clock from the
    // server time.
    void OnApplicationPause(bool paused);

    // How often each load call is tried before the game starts offline; the pause after the
    // n-th failure is 2^(n-1) seconds.
    static constexpr int LOAD_ATTEMPTS = 5;
    // The longest pause between two notices that pushed changes were applied.
    static constexpr double MAX_NOTICE_PAUSE_SECONDS = 60.0;

    std::int32_t autoSaveInterval = 60;  // seconds
    bool isAutoSaveEnabled = false;
    bool newGameQueued = false;
    // The backend clock in Unix seconds; -1 until first set.
    std::int64_t serverUnixTime = -1;
    // When the player's reward texts were last brought up to date.
    std::int64_t userRewardTimestamp = 0;
    std::string json_pdata_in;  // last record text read from the backend
    std::string json_pdata;     // last record text sent to the backend

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    bool HasClient(const char* operation) const { return functions_.HasClient(operation); }
    void RunFunction(const std::string& name, const std::string& argumentJson,
                     OnFunctionResult onResult, OnError onError);

    void RequestServerTime(int attempt);
    void RequestTitleData(int attempt);
    void RequestUserData(int attempt);
    // After a failed load call: asks again after a pause, or gives the load up.
    void RetryLoad(int attempt, void (FrontBackInterface::*again)(int));
    void KeepLocalRecordAside(const std::string& localText);
    void SetClockFromServer(std::int64_t unixSeconds);
    void ServerTimeArrived(std::int64_t unixSeconds);
    void TitleDataArrived(const std::map<std::string, std::string>& data);
    void UserDataArrived(const UserDataResult& result);
    void WriteRewardsTimestamp();
    void PushedChangesArrived(const std::string& resultJson);
    void ApplyPushedChanges(const std::string& resultJson);
    void NotifyPushedChangesApplied(int failures = 0);
    void RepairRewards();
    void RewardRevisionArrived(const std::string& resultJson);
    void RefreshRewardTexts();

    engine::Routine Ticker();
    engine::Routine AutoSave();
    engine::Routine ApplyWhenReady(std::string resultJson);
    engine::Routine AfterPause(double seconds, std::function<void()> then);

    GameVariables gameVars_;
    bool isGameVarsLoaded_ = false;
    BackendClock clock_{serverUnixTime};
    ServerFunctions functions_{client};
    bool started_ = false;
    bool newGameWithoutStarterLogged_ = false;
    bool loadAbandoned_ = false;
    engine::RoutineHandle ticker_;
    engine::RoutineHandle autoSave_;
    engine::ScopedSubscription<bool> pauseSubscription_;
};

}  // namespace BackendComms
