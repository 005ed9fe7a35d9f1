/*
 * Drives the load, the saves and the sign-out as asynchronous requests whose answers start the
 * next step. On a load the server time leads to the economy, while the user data is asked for
 * alongside; the two paths meet in `isGameVarsLoaded_`, `newGameQueued` and the current record,
 * which Update() and ApplyWhenReady() poll before acting. Answer handlers that touch the component
 * hold an engine::Handle and test it first. The record belongs to the game manager and is looked
 * up again at each use. `serverUnixTime` stamps rewards, kept records and the prize entry, so it
 * has to hold a real time before the user data is handled.
 */
#include "game/backend/FrontBackInterface.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>

#include "common/api/ServerFunctionCalls.h"
#include "common/json/Record.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/backend/PushedChanges.h"
#include "game/backend/RecordChoice.h"
#include "game/core/GameManager.h"
#include "game/core/GameStartupHandler.h"
#include "game/player/PlayerData.h"

namespace BackendComms {

using Json = nlohmann::json;
namespace fn = common::api::functions;
using Enumerations::ResourceType;

// Static, so subscribers are not tied to one instance of the component.
engine::Event<> FrontBackInterface::onAccountInfoLoaded;

namespace {

// The load asks for the user data by these names and the writes store it under them, so renaming
// one would leave what is already stored under the old name unread.
constexpr const char* SAVE_DATA = "SaveData";
constexpr const char* REWARDS_TIMESTAMP = "RewardsTimestamp";

// Owned rewards of these tiles were issued with broken texts once; the content model's
// definition (by the given key, or the reward's own when empty) puts them right.
struct RewardRepair {
    const char* tileCode;
    const char* definitionKey;
};
// For "S8" the definition is looked up under the fixed key, whatever key the owned reward carries.
// For "FA7" the empty text makes RepairRewards() use the owned reward's own `rewardKey`.
constexpr RewardRepair REWARD_REPAIRS[] = {{"S8", "DevizozL3RUniversal"}, {"FA7", ""}};

GameManager* Manager() {
    return GameManager::instance.Get();
}

// The pointer is borrowed from `currentPD`, and UserDataArrived() can put another record there.
// Keeping it across a co_await or a backend answer could leave it dangling, so call this again
// instead.
PlayerData* CurrentRecord() {
    GameManager* gm = Manager();
    return gm != nullptr ? gm->currentPD.get() : nullptr;
}

// A whole number of seconds from a JSON number or a text holding one, fractions dropped;
// nothing for anything else (which the callers treat as absent).
std::optional<std::int64_t> SecondsFromText(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "1700000000.75" gives 1700000000, while "12s" stops short
    // of the end and gives nothing. from_chars also accepts "inf" and "nan", hence the finite
    // test. The bound of 9.0e18 lies just under the largest 64-bit integer (about 9.22e18),
    // because converting a double beyond that range is undefined.
    if (error != std::errc() || stop != end || !std::isfinite(value) ||
        std::fabs(value) >= 9.0e18) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

std::optional<std::int64_t> SecondsFromJson(const Json& value) {
    // Integers are taken directly, since a trip through double would round values above 2^53. A
    // float goes through its text form so that the range checks of SecondsFromText() apply:
    // 1700000000.5 becomes "1700000000.500000" and then 1700000000.
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        return SecondsFromText(std::to_string(value.get<double>()));
    }
    if (value.is_string()) {
        return SecondsFromText(value.get<std::string>());
    }
    return std::nullopt;
}

void LogReport(const char* text, const BackendError& error) {
    engine::Log::Error(text);
    engine::Log::Error(error.GenerateErrorReport());
}

}  // namespace

std::string FrontBackInterface::AppVersion() {
    return QUORVALE_APP_VERSION;
}

bool FrontBackInterface::LoadGameVarsFromText(std::string_view json) {
    try {
        // A parse error throws before the assignment takes place, which is what leaves the held
        // variables whole.
        gameVars_ = GameVariables::FromJsonText(json);
    } catch (const common::json::JsonError& e) {
        engine::Log::Error(std::string("Got error getting titleData: mutables: ") + e.what());
        return false;
    }
    // Set before the event is raised, so a listener that asks IsGameVarsLoaded() already gets
    // true. A later text that fails to parse does not clear it, because the earlier variables are
    // still held.
    isGameVarsLoaded_ = true;
    GameManager::onGameDataLoaded.Raise();
    return true;
}

void FrontBackInterface::OnEnable() {
    // The handler captures a bare `this`; that holds because OnDisable() drops the subscription.
    pauseSubscription_ = engine().onApplicationPause.SubscribeScoped(
        [this](bool paused) { OnApplicationPause(paused); });
    // Disabling stops the routines; a re-enabled interface keeps its clock and saves going.
    if (started_) {
        // On the first enable `started_` is still false and Start() launches the auto-save, so two
        // of them do not run side by side. The ticker has to be restarted here: `clock_.running`
        // stays true while disabled, and ServerTimeArrived() starts a ticker only when it is
        // false.
        autoSave_ = StartRoutine(AutoSave());
        if (clock_.running) {
            ticker_ = StartRoutine(Ticker());
        }
    }
}

void FrontBackInterface::OnDisable() {
    pauseSubscription_.Reset();
}

void FrontBackInterface::Start() {
    started_ = true;
    autoSave_ = StartRoutine(AutoSave());
}

void FrontBackInterface::Update() {
    // The queued game and the economy come from separate answers that can arrive in either order,
    // so both are polled each frame.
    if (!newGameQueued || !isGameVarsLoaded_) {
        return;
    }
    GameStartupHandler* handler = startupHandler.Get();
    if (handler == nullptr) {
        // Stays queued until a start-up handler is there to take it.
        if (!newGameWithoutStarterLogged_) {
            engine::Log::Warning("A new game is due, but there is no start-up handler");
            newGameWithoutStarterLogged_ = true;
        }
        return;
    }
    // Cleared before the call, so the next frame does not start the game again and a game queued
    // from within StartNewGame() is not wiped out.
    newGameQueued = false;
    handler->StartNewGame();
}

// Clock

engine::Routine FrontBackInterface::Ticker() {
    // `clock_` is read afresh at each poll, so a correction from SetClockFromServer() takes effect
    // without restarting this routine.
    clock_.CountFrom(time().realtimeSinceStartup());
    while (true) {
        co_await engine::WaitUntil([this] { return clock_.IsDue(time().realtimeSinceStartup()); });
        clock_.Tick();
    }
}

// Sets the time without starting the ticker. A resume that is answered before the load's own time
// request therefore leaves the start to ServerTimeArrived().
void FrontBackInterface::SetClockFromServer(std::int64_t unixSeconds) {
    clock_.Set(unixSeconds, time().realtimeSinceStartup());
}

void FrontBackInterface::ServerTimeArrived(std::int64_t unixSeconds) {
    SetClockFromServer(unixSeconds);
    // The load can run more than once. Only the first answer starts a ticker; a second one running
    // alongside would advance the clock two seconds for each real one.
    if (!clock_.running) {
        clock_.running = true;
        ticker_ = StartRoutine(Ticker());
    }
}

void FrontBackInterface::OnApplicationPause(bool paused) {
    // Only a resume asks for the time. The request is made once: if it fails, the clock goes on
    // from the value it had.
    if (paused || client == nullptr) {
        return;
    }
    engine::Handle<FrontBackInterface> self(this);
    client->GetTime(
        [self](const std::int64_t& unixSeconds) {
            if (self) {
                self->SetClockFromServer(unixSeconds);
            }
        },
        [](const BackendError& error) { engine::Log::Warning(error.GenerateErrorReport()); });
}

// Loading

void FrontBackInterface::OnLoginSuccess(const LoginResult& result) {
    // The player id must be stored before the load begins, because UserDataArrived() hands it to
    // ChooseRecord() as the signed-in player.
    if (GameManager* gm = Manager()) {
        gm->loggedInPId = result.playFabId;
    }
    engine::Log::Info("Logged in, userID " + result.playFabId);
    LoadGameFromCloud();
}

void FrontBackInterface::LoadGameFromCloud() {
    if (!HasClient("LoadGameFromCloud")) {
        return;
    }
    // Clears an earlier give-up; otherwise the handlers of this load would drop their answers.
    loadAbandoned_ = false;
    RequestServerTime(0);
    // Answers come on a later frame, so on a first load the clock is still -1 here, and the user
    // data may arrive before the server time. The engine's own UTC time fills the gap, so that a
    // kept record is not named "pdKept.-1" and no reward stamp of -1 is written. The server's
    // answer then replaces it.
    if (serverUnixTime == -1) {
        serverUnixTime = time().UtcSeconds();
    }
    RequestUserData(0);
    engine::Handle<FrontBackInterface> self(this);
    const std::string playerId = prefs != nullptr ? prefs->GetString("pfid") : std::string();
    // No other step of the load waits for the names, so a failure here is logged without a retry
    // and does not count towards giving up.
    client->GetAccountInfo(
        playerId,
        [self](const AccountInfo& info) {
            if (!self) {
                return;
            }
            if (GameManager* gm = Manager()) {
                gm->username = info.username;
                gm->displayname = info.displayName;
            }
            onAccountInfoLoaded.Raise();
        },
        [](const BackendError& error) { engine::Log::Warning(error.GenerateErrorReport()); });
}

void FrontBackInterface::RequestServerTime(int attempt) {
    engine::Handle<FrontBackInterface> self(this);
    client->GetTime(
        [self](const std::int64_t& unixSeconds) {
            if (!self || self->loadAbandoned_) {
                return;
            }
            self->ServerTimeArrived(unixSeconds);
            // The economy is asked for only once the time is known, and its tries are counted from
            // 0 again, separately from those of the time request.
            self->RequestTitleData(0);
        },
        [self, attempt](const BackendError& error) {
            LogReport("Got error getting titleData:", error);
            if (self) {
                self->RetryLoad(attempt, &FrontBackInterface::RequestServerTime);
            }
        });
}

void FrontBackInterface::RequestTitleData(int attempt) {
    engine::Handle<FrontBackInterface> self(this);
    client->GetTitleData(
        {"mutables"},
        [self, attempt](const std::map<std::string, std::string>& data) {
            if (!self || self->loadAbandoned_) {
                return;
            }
            self->TitleDataArrived(data);
            // TitleDataArrived() reports nothing back, so the flag tells whether the economy is
            // there. A missing "mutables" or a text that does not parse is thus retried like a
            // failed request, unless variables from an earlier load are still held.
            if (!self->isGameVarsLoaded_) {
                self->RetryLoad(attempt, &FrontBackInterface::RequestTitleData);
            }
        },
        [self, attempt](const BackendError& error) {
            LogReport("Got error getting titleData:", error);
            if (self) {
                self->RetryLoad(attempt, &FrontBackInterface::RequestTitleData);
            }
        });
}

// Runs beside the time and economy requests with its own count of tries.
void FrontBackInterface::RequestUserData(int attempt) {
    engine::Handle<FrontBackInterface> self(this);
    client->GetUserData(
        {SAVE_DATA, REWARDS_TIMESTAMP},
        [self](const UserDataResult& result) {
            if (self && !self->loadAbandoned_) {
                self->UserDataArrived(result);
            }
        },
        [self, attempt](const BackendError& error) {
            engine::Log::Error(error.GenerateErrorReport());
            if (self) {
                self->RetryLoad(attempt, &FrontBackInterface::RequestUserData);
            }
        });
}

void FrontBackInterface::RetryLoad(int attempt, void (FrontBackInterface::*again)(int)) {
    // The time and economy path and the user data path can both fail. The first to run out of
    // tries abandons the whole load, and this test keeps the other from calling `onLoadFailed` a
    // second time.
    if (loadAbandoned_) {
        return;
    }
    // `attempt` counts from 0. Failures of attempts 0 to 3 lead to pauses of 1, 2, 4 and 8 seconds
    // through `1 << attempt`; when attempt 4 fails, 4 + 1 reaches LOAD_ATTEMPTS and the load is
    // given up.
    if (attempt + 1 >= LOAD_ATTEMPTS) {
        // The answers still on their way are ignored: the offline game is the one played now.
        loadAbandoned_ = true;
        engine::Log::Error("The game service did not answer the load after " +
                           std::to_string(LOAD_ATTEMPTS) + " tries; playing offline");
        if (onLoadFailed) {
            onLoadFailed();
        }
        return;
    }
    const double pause = static_cast<double>(1 << attempt);
    engine::Handle<FrontBackInterface> self(this);
    StartRoutine(AfterPause(pause, [self, again, attempt] {
        // Tested again after the pause, because the other path may have given the load up in the
        // meantime.
        if (self && !self->loadAbandoned_) {
            ((*self).*again)(attempt + 1);
        }
    }));
}

// Both parameters are taken by value: the routine outlives the call that starts it, and a
// reference to the caller's lambda would dangle after the wait.
engine::Routine FrontBackInterface::AfterPause(double seconds, std::function<void()> then) {
    co_await engine::WaitRealtime(seconds);
    then();
}

void FrontBackInterface::TitleDataArrived(const std::map<std::string, std::string>& data) {
    auto mutables = data.find("mutables");
    if (mutables == data.end()) {
        engine::Log::Error("Got error getting titleData:");
        engine::Log::Error("the title data holds no \"mutables\"");
        return;
    }
    LoadGameVarsFromText(mutables->second);
}

void FrontBackInterface::UserDataArrived(const UserDataResult& result) {
    GameManager* gm = Manager();
    if (gm == nullptr) {
        engine::Log::Error("FrontBackInterface: the user data arrived without a game manager");
        return;
    }
    // The local copy is the record this device last wrote, possibly newer than the backend's.
    RecordCopies copies;
    std::string localText;
    // `copies` holds pointers, and a null one means that there is no such copy. The texts they
    // point to must stay alive and unchanged until DisplacesLocal() has run.
    if (prefs != nullptr && prefs->HasKey("pd")) {
        localText = prefs->GetString("pd");
        copies.local = &localText;
    }
    auto save = result.data.find(SAVE_DATA);
    if (save != result.data.end()) {
        json_pdata_in = save->second.value;
        copies.backend = &json_pdata_in;
    }
    copies.signedInPlayer = gm->loggedInPId;
    std::unique_ptr<PlayerData> chosen = ChooseRecord(copies);
    // This must come before `chosen` is moved into the game manager, which empties it, and before
    // onPlayerDataLoaded, whose listeners may save and so overwrite "pd".
    if (copies.local != nullptr && DisplacesLocal(copies, chosen.get())) {
        KeepLocalRecordAside(localText);
    }

    if (chosen) {
        // The record is in place before the event is raised, so listeners can read it from the
        // game manager.
        gm->currentPD = std::move(chosen);
        GameManager::onPlayerDataLoaded.Raise();
        auto stamp = result.data.find(REWARDS_TIMESTAMP);
        std::optional<std::int64_t> seconds;
        if (stamp != result.data.end()) {
            seconds = SecondsFromText(stamp->second.value);
        }
        // Without a readable stamp the texts count as up to date now. With the clock at
        // 1700000000, a revision dated 1690000000 then triggers no refresh, while a later one
        // does. The stamp is written back so that the next load finds it.
        if (seconds) {
            userRewardTimestamp = *seconds;
        } else {
            userRewardTimestamp = serverUnixTime;
            WriteRewardsTimestamp();
        }
        // Called once the stamp is settled, because the revision date that this asks for is
        // compared with it.
        RepairRewards();
    } else {
        engine::Log::Info("No existing user data found.");
        // Update() takes this up once the economy is loaded. `currentPD` is left as it is until
        // then.
        newGameQueued = true;
        userRewardTimestamp = serverUnixTime;
        WriteRewardsTimestamp();
    }

    engine::Handle<FrontBackInterface> self(this);
    RunFunction(
        fn::SendToFrontend::NAME, "",
        [self](const std::string& resultJson) {
            if (self) {
                self->PushedChangesArrived(resultJson);
            }
        },
        [](const BackendError& error) {
            LogReport("Error receiving inventory change info", error);
        });
    // Turned on only after the copies have been compared; an earlier timed save could overwrite
    // the backend's record with one that was not weighed against it. While there is still no
    // record, the timed save sends nothing.
    isAutoSaveEnabled = true;
}

void FrontBackInterface::KeepLocalRecordAside(const std::string& localText) {
    // The clock value in the key keeps records set aside at different seconds apart, for example
    // "pdKept.1700000000". `prefs` needs no test here: the caller gets this far only with a local
    // copy, which it read from `prefs`.
    const std::string key = "pdKept." + std::to_string(serverUnixTime);
    prefs->SetString(key, localText);
    // Flushed at once, before the load goes on to put another record in this one's place.
    prefs->Flush();
    engine::Log::Warning("The record on this device is not this account's: kept aside as \"" + key +
                         "\"");
    if (GameStartupHandler* handler = startupHandler.Get()) {
        handler->TellRecordKeptAside();
    }
}

void FrontBackInterface::WriteRewardsTimestamp() {
    if (!HasClient("RewardsTimestamp")) {
        return;
    }
    // Stored as decimal text, the form that SecondsFromText() reads back on the next load. If the
    // write fails, that load sees the older stamp and may refresh the texts once more, which costs
    // only requests.
    client->UpdateUserData(
        {{REWARDS_TIMESTAMP, std::to_string(userRewardTimestamp)}},
        [](const std::uint32_t&) {
            engine::Log::Info("Successfully updated player reward timestamp");
        },
        [](const BackendError& error) {
            LogReport("Error updating player reward timestamp", error);
        });
}

// Pushed changes

void FrontBackInterface::PushedChangesArrived(const std::string& resultJson) {
    // An answer without changes ends here, so no routine is left waiting and no completion notice
    // is sent.
    if (!HasPushedChanges(resultJson)) {
        return;
    }
    // The changes need the record and the roll cap: before the economy has loaded the cap
    // reads 0 and would swallow every roll, so they wait for both.
    StartRoutine(ApplyWhenReady(resultJson));
}

// The text is taken by value because the handler's string may be gone by the time the wait ends.
engine::Routine FrontBackInterface::ApplyWhenReady(std::string resultJson) {
    // A record alone is not enough: while a new game is queued, `currentPD` may still hold the
    // record from before it, and the changes would go to that one.
    co_await engine::WaitUntil(
        [this] { return isGameVarsLoaded_ && !newGameQueued && CurrentRecord() != nullptr; });
    ApplyPushedChanges(resultJson);
}

void FrontBackInterface::ApplyPushedChanges(const std::string& resultJson) {
    PlayerData* record = CurrentRecord();
    // The qualifier picks the free function; the bare name would find this member. Only a true
    // result is confirmed to the backend.
    if (!BackendComms::ApplyPushedChanges(resultJson,
                                          record != nullptr ? &record->inventory() : nullptr)) {
        return;
    }
    NotifyPushedChangesApplied();
}

void FrontBackInterface::NotifyPushedChangesApplied(int failures) {
    const std::string requestId = prefs != nullptr ? prefs->GetString("pfid") : std::string();
    engine::Handle<FrontBackInterface> self(this);
    RunFunction(fn::ChangeCompleted::NAME,
                Json{{fn::ChangeCompleted::Argument::REQUEST_ID, requestId}}.dump(), nullptr,
                [self, failures](const BackendError& error) {
                    LogReport("Error notifying PlayFab inventory change done", error);
                    if (!self) {
                        return;
                    }
                    // Sent again until it goes through, after a pause that doubles up to a
                    // minute: a failing service is not asked ten times a second.
                    const double pause =
                        std::min(MAX_NOTICE_PAUSE_SECONDS, std::ldexp(1.0, std::min(failures, 16)));
                    self->StartRoutine(self->AfterPause(pause, [self, failures] {
                        if (self) {
                            self->NotifyPushedChangesApplied(failures + 1);
                        }
                    }));
                });
}

// Rewards

void FrontBackInterface::RepairRewards() {
    GameManager* gm = Manager();
    PlayerData* record = CurrentRecord();
    if (gm == nullptr || record == nullptr) {
        return;
    }
    for (const RewardRepair& repair : REWARD_REPAIRS) {
        const auto& owned = record->inventory().rewardsOwned();
        // Takes the first owned reward with this tile code; any further one with the same code is
        // left alone.
        auto reward = std::find_if(owned.begin(), owned.end(),
                                   [&](const Reward& r) { return r.tileCode == repair.tileCode; });
        if (reward == owned.end()) {
            continue;
        }
        // The redemption code redeems the voucher for whoever holds it: it stays out of the log.
        common::records::Reward shown = *reward;
        // `shown` is a copy, so the owned reward keeps its code. An empty coupon stays empty, and
        // the log still tells whether there was one.
        if (!shown.Coupon.empty()) {
            shown.Coupon = "(hidden)";
        }
        engine::Log::Info(common::json::ToJson(shown));
        const std::string key =
            *repair.definitionKey != '\0' ? std::string(repair.definitionKey) : reward->rewardKey;
        RewardData definition = gm->gameData().FindRewardDataByKey(key);
        // An empty key in the definition is taken as "not found", and the owned reward then stays
        // as it is.
        if (definition.rewardKey.empty()) {
            continue;
        }
        // Fills the gap from the owned reward, so that a definition without a name does not blank
        // it. `definition` is a local copy, and the content model is not changed.
        if (definition.rewardName.empty()) {
            definition.rewardName = reward->rewardName;
        }
        record->inventory().LoadRewardDataToReward(repair.tileCode, definition);
    }
    engine::Handle<FrontBackInterface> self(this);
    // Asked whether or not a reward was repaired above, since the revision date concerns all owned
    // rewards.
    RunFunction(
        fn::LastRewardTextChange::NAME, "",
        [self](const std::string& resultJson) {
            if (self) {
                self->RewardRevisionArrived(resultJson);
            }
        },
        [](const BackendError& error) { engine::Log::Warning(error.GenerateErrorReport()); });
}

void FrontBackInterface::RewardRevisionArrived(const std::string& resultJson) {
    // With exceptions off, a text that does not parse gives a discarded value, which is not an
    // object. It ends at the test below, as does an empty answer, read as "null".
    const Json result = Json::parse(resultJson.empty() ? "null" : resultJson, nullptr, false);
    using Result = fn::LastRewardTextChange::Result;
    if (!result.is_object() || !result.contains(Result::DATE_TIME)) {
        return;
    }
    const std::optional<std::int64_t> changed = SecondsFromJson(result[Result::DATE_TIME]);
    if (!changed) {
        return;
    }
    // With a stamp of 1700000000 and a revision at 1700500000 the texts are fetched again; an
    // equal or older revision fetches nothing.
    if (userRewardTimestamp < *changed) {
        RefreshRewardTexts();
    }
    // The revision's own date is stored, not the present time. The next load then compares equal
    // and fetches nothing until the backend reports a later date.
    userRewardTimestamp = *changed;
    WriteRewardsTimestamp();
}

void FrontBackInterface::RefreshRewardTexts() {
    const PlayerData* record = CurrentRecord();
    if (record == nullptr) {
        return;
    }
    std::vector<std::string> keys;
    // The keys are copied first, so the requests do not depend on the owned list, which their
    // answers may change.
    for (const Reward& reward : record->inventory().rewardsOwned()) {
        keys.push_back(reward.rewardKey);
    }
    for (const std::string& key : keys) {
        RunFunction(
            fn::RewardInfo::NAME, Json{{fn::RewardInfo::Argument::REWARD_KEY, key}}.dump(),
            [](const std::string& resultJson) {
                // The record is looked up again because it may have been replaced or dropped since
                // the request. The handler uses nothing of the component, so it needs no handle.
                PlayerData* current = CurrentRecord();
                if (current == nullptr) {
                    return;
                }
                try {
                    // Empty text is not valid JSON and is read as an empty object instead. An
                    // answer that cannot be read is logged and affects only its own reward.
                    const auto texts = common::json::FromJson<common::records::Reward>(
                        resultJson.empty() ? std::string("{}") : resultJson);
                    current->inventory().UpdateRewardWithNewReward(Reward(texts));
                } catch (const common::json::JsonError& e) {
                    engine::Log::Warning(std::string("GetRewardInfo: ") + e.what());
                }
            },
            [](const BackendError& error) { engine::Log::Warning(error.GenerateErrorReport()); });
    }
}

// Saving

void FrontBackInterface::SaveGameToCloud() {
    if (const PlayerData* record = CurrentRecord()) {
        SaveGameToCloud(*record);
    }
}

void FrontBackInterface::SaveGameToCloud(const PlayerData& record) {
    if (!HasClient("SaveGameToCloud")) {
        return;
    }
    json_pdata = record.WrapAndToJson();
    client->UpdateUserData(
        {{SAVE_DATA, json_pdata}},
        [](const std::uint32_t&) { engine::Log::Info("Successfully updated user data"); },
        [](const BackendError& error) { LogReport("Error updating user data", error); });
    const PlayerInventory& inv = record.inventory();
    using Argument = fn::ReportInventory::Argument;
    // The balances travel in a second request, independent of the record: either can succeed while
    // the other fails.
    const Json balances{{Argument::MONEY, inv.moneyBalance()},
                        {Argument::DICE_ROLLS, inv.rollsBalance()},
                        {Argument::RIDES, inv.ridesBalance()}};
    RunFunction(
        fn::ReportInventory::NAME, balances.dump(),
        [](const std::string&) { engine::Log::Info("Successfully sent inventory info"); },
        [](const BackendError& error) { LogReport("Error sending inventory info", error); });
}

engine::Routine FrontBackInterface::AutoSave() {
    while (true) {
        // Flag and interval are read anew each round. Switching the saving off leaves the routine
        // running, and a changed interval counts from the next wait.
        if (isAutoSaveEnabled) {
            SaveGameToCloud();
        }
        co_await engine::WaitRealtime(autoSaveInterval);
    }
}

// Server functions for other parts

void FrontBackInterface::RunFunction(const std::string& name, const std::string& argumentJson,
                                     OnFunctionResult onResult, OnError onError) {
    functions_.Run(name, argumentJson, std::move(onResult), std::move(onError));
}

void FrontBackInterface::GetNormalL3Reward(const std::string& tcode, OnFunctionResult onResult,
                                           OnError onError) {
    functions_.GetNormalL3Reward(tcode, std::move(onResult), std::move(onError));
}

void FrontBackInterface::GetNormalL3Reward(const std::string& tcode, bool newPlayer,
                                           OnFunctionResult onResult, OnError onError) {
    functions_.GetNormalL3Reward(tcode, newPlayer, std::move(onResult), std::move(onError));
}

std::string FrontBackInterface::ZoneCodeOfBoard(std::string_view board) {
    return ServerFunctions::ZoneCodeOfBoard(board);
}

void FrontBackInterface::GetZoneReward(const std::string& board, OnFunctionResult onResult,
                                       OnError onError) {
    functions_.GetZoneReward(board, std::move(onResult), std::move(onError));
}

void FrontBackInterface::GetChanceReward(OnFunctionResult onResult, OnError onError) {
    functions_.GetChanceReward(std::move(onResult), std::move(onError));
}

void FrontBackInterface::GetRewardStore(OnFunctionResult onResult, OnError onError) {
    functions_.GetRewardStore(std::move(onResult), std::move(onError));
}

void FrontBackInterface::SendRewardShopOrder(const std::string& rwdKey, OnFunctionResult onResult,
                                             OnError onError) {
    functions_.SendRewardShopOrder(rwdKey, std::move(onResult), std::move(onError));
}

// Grand prize

void FrontBackInterface::SubmitForCrazyRich() {
    if (!HasClient("SubmitForCrazyRich")) {
        return;
    }
    // The statistic is a 32-bit integer, so the clock is narrowed; Unix seconds fit up to
    // 2147483647, reached in January 2038. The clock must have been set by a load first, as it
    // reads -1 before that.
    client->UpdatePlayerStatistics(
        {{"GRAND PRIZE", static_cast<std::int32_t>(serverUnixTime)}},
        [](const Empty&) { engine::Log::Info("Sent to grand prize draw."); },
        [](const BackendError& error) { engine::Log::Error(error.GenerateErrorReport()); });
}

void FrontBackInterface::SubmitForGrandPrize() {
    if (!HasClient("SubmitForGrandPrize")) {
        return;
    }
    GameManager* gm = Manager();
    const Json body{{"PlayfabID", gm != nullptr ? gm->loggedInPId : std::string()},
                    {"GrandPrize", "hjhj"}};
    client->WritePlayerEvent(
        "TestEvent_ahahahahah", body.dump(), [](const Empty&) { engine::Log::Info("Success"); },
        [](const BackendError& error) { engine::Log::Error(error.GenerateErrorReport()); });
}

// Update check

bool FrontBackInterface::IsNewerVersion(std::string_view titleVersion,
                                        std::string_view appVersion) {
    // The qualifier is needed: the bare name would find this member and recurse without end.
    return BackendComms::IsNewerVersion(titleVersion, appVersion);
}

void FrontBackInterface::CheckForAndHandleUpdate() {
    if (!HasClient("CheckForAndHandleUpdate")) {
        return;
    }
    engine::Handle<FrontBackInterface> self(this);
    // Asked once, apart from the load: a failure only means that no update is offered. The
    // version, prompt and store page are read when the answer arrives, not when the request is
    // made.
    client->GetTitleData(
        {"version"},
        [self](const std::map<std::string, std::string>& data) {
            if (self) {
                OfferUpdateIfNewer(data, self->appVersion, self->updatePrompt, self->appStorePage);
            }
        },
        [](const BackendError& error) {
            engine::Log::Error("Cannot retrieve target version number.");
            engine::Log::Error(error.GenerateErrorReport());
        });
}

// Sign-out

bool FrontBackInterface::KeptOnLogout(std::string_view key) {
    // The device's sound and notification settings, and the saved record with the records
    // kept aside: a record not yet on the backend (played offline) would otherwise be lost.
    // A record names its player, so another account never plays it.
    return key == "SFX" || key == "BGM" || key == "PushN" || key == "pd" ||
           key.starts_with("pdKept.");
}

void FrontBackInterface::Logout() {
    if (prefs != nullptr) {
        for (const std::string& key : prefs->Keys()) {
            // Whatever KeptOnLogout() does not name is deleted, so a new preference that should
            // survive signing out has to be added there. The "pfid" entry goes with the rest.
            if (!KeptOnLogout(key)) {
                prefs->DeleteKey(key);
            }
        }
        prefs->Flush();
    }
    if (client != nullptr) {
        client->ForgetAllCredentials();
    }
    // Comes last, after the preferences are flushed and the sign-in is forgotten, because it
    // leaves the scene that this component belongs to.
    engine().LoadScene("LandingScene");
}

}  // namespace BackendComms
