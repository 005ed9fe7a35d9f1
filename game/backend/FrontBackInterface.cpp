/*
 * Brings the signed-in player's data in from the backend, keeps a server-based clock, and sends
 * progress back out. OnLoginSuccess starts the load: the time answer starts the clock and fetches
 * the game variables, while the user data answer picks a record or queues a new game, which Update
 * starts once the variables are in. After the record come reward repairs and changes pushed by the
 * backend, and from then on AutoSave uploads the record at intervals. No order between these
 * answers is assumed: the steps meet through flags such as isGameVarsLoaded_ and newGameQueued.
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

#include "common/json/Record.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/GameManager.h"
#include "game/core/GameStartupHandler.h"
#include "game/player/PDataWrapper.h"
#include "game/player/PlayerData.h"

namespace BackendComms {

using Json = nlohmann::json;
using Enumerations::ResourceType;

engine::Event<> FrontBackInterface::onAccountInfoLoaded;

namespace {

constexpr const char* SAVE_DATA = "SaveData";
constexpr const char* REWARDS_TIMESTAMP = "RewardsTimestamp";

// Owned rewards of these tiles were issued with broken texts once; the content model's
// definition (by the given key, or the reward's own when empty) puts them right.
struct RewardRepair {
    const char* tileCode;
    const char* definitionKey;
};
constexpr RewardRepair REWARD_REPAIRS[] = {{"S8", "DevizozL3RUniversal"}, {"FA7", ""}};

struct PushedChange {
    const char* key;
    ResourceType resource;
};
// Maps the fields of the backend's answer to the balances they change. ApplyPushedChanges looks up
// just these names, so a field missing from this table is ignored.
constexpr PushedChange PUSHED_CHANGES[] = {{"quorvaleDollarChange", ResourceType::MONEY},
                                           {"diceRollChange", ResourceType::ROLL},
                                           {"rideChange", ResourceType::RIDES}};

GameManager* Manager() {
    return GameManager::instance.Get();
}

// Null until a record is loaded. UserDataArrived can replace the record, which destroys the old
// one, so callbacks call this again instead of keeping a pointer from before the request.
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
    // The whole text must be one number: "1700000000.9" gives 1700000000, while "12abc" stops
    // early and gives nothing. The bound of 9.0e18 lies below the largest 64-bit integer, about
    // 9.22e18, so the cast that follows cannot overflow.
    if (error != std::errc() || stop != end || !std::isfinite(value) ||
        std::fabs(value) >= 9.0e18) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

std::optional<std::int64_t> SecondsFromJson(const Json& value) {
    // Integers are taken directly, since a detour through double would round values above 2^53.
    // Floats go through text so that they meet the same finite and range checks as strings.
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

// Splits at the dots: "1.4.12" gives 1, 4 and 12. One bad part rejects the whole version, so "",
// "1..2", "1.4b" and "1.-2" all give nothing.
std::optional<std::vector<long>> VersionNumbers(std::string_view version) {
    std::vector<long> numbers;
    std::size_t begin = 0;
    while (true) {
        const std::size_t dot = version.find('.', begin);
        const std::string_view part = version.substr(
            begin, dot == std::string_view::npos ? std::string_view::npos : dot - begin);
        long number = 0;
        auto [stop, error] = std::from_chars(part.data(), part.data() + part.size(), number);
        if (part.empty() || error != std::errc() || stop != part.data() + part.size() ||
            number < 0) {
            return std::nullopt;
        }
        numbers.push_back(number);
        if (dot == std::string_view::npos) {
            return numbers;
        }
        begin = dot + 1;
    }
}

// A function may answer with an object or with the object's text in a JSON string.
std::string ResultText(const std::string& functionResult) {
    // Only a leading quote marks text wrapped in a JSON string; it is unwrapped one level. If that
    // text does not parse as a string after all, it is returned unchanged and left to the caller's
    // own parsing.
    if (functionResult.empty() || functionResult.front() != '"') {
        return functionResult;
    }
    const Json text = Json::parse(functionResult, nullptr, false);
    return text.is_string() ? text.get<std::string>() : functionResult;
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
        // A parse error throws before the assignment, so a bad text leaves the earlier variables
        // and the loaded flag as they were.
        gameVars_ = GameVariables::FromJsonText(json);
    } catch (const common::json::JsonError& e) {
        engine::Log::Error(std::string("Got error getting titleData: mutables: ") + e.what());
        return false;
    }
    // Set before the event is raised, so a listener that checks the flag already finds the
    // variables loaded.
    isGameVarsLoaded_ = true;
    GameManager::onGameDataLoaded.Raise();
    return true;
}

void FrontBackInterface::OnEnable() {
    // Disabling stops the routines; a re-enabled interface keeps its clock and saves going.
    if (started_) {
        autoSave_ = StartRoutine(AutoSave());
        if (tickerRunning_) {
            ticker_ = StartRoutine(Ticker());
        }
    }
}

void FrontBackInterface::Start() {
    // Until this flag is set OnEnable starts no routine, which keeps an enable that comes before
    // Start from running a second AutoSave beside this one.
    started_ = true;
    autoSave_ = StartRoutine(AutoSave());
}

void FrontBackInterface::Update() {
    // UserDataArrived queues the new game, but the game variables come with a separate answer that
    // may be later, so the request is held here frame by frame until both are in.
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
    // Cleared before the call so the next frame does not start the game again. ApplyWhenReady also
    // waits for this flag to drop.
    newGameQueued = false;
    handler->StartNewGame();
}

bool FrontBackInterface::HasClient(const char* operation) const {
    // A caller that gets false returns at once and calls none of its callbacks, so the log line is
    // the only sign that the operation was not sent.
    if (client == nullptr) {
        engine::Log::Error(std::string("FrontBackInterface: no backend client for ") + operation);
        return false;
    }
    return true;
}

// Clock

engine::Routine FrontBackInterface::Ticker() {
    // Due times move on by whole seconds, so the clock keeps pace with real time however the
    // frames fall; a frame that took longer than a second catches up on the next frames.
    constexpr double SLACK = 1e-6;
    // A ticker restarted by OnEnable is first due one second from now, so time spent disabled is
    // not counted. The due time is a member rather than a local so that SetClockFromServer can
    // move it while the routine is waiting.
    nextTick_ = time().realtimeSinceStartup() + 1.0;
    while (true) {
        co_await engine::WaitUntil(
            [this] { return time().realtimeSinceStartup() + SLACK >= nextTick_; });
        ++serverUnixTime;
        // Counted from the due time, not from the current frame: a tick due at 10.0 but handled at
        // 10.7 makes the next one due at 11.0, not 11.7, so lateness does not add up.
        nextTick_ += 1.0;
    }
}

void FrontBackInterface::SetClockFromServer(std::int64_t unixSeconds) {
    serverUnixTime = unixSeconds;
    // The server's reading replaces the clock, with nothing left to catch up: the seconds
    // count on from now (a long pause is not added on top of the server's time).
    nextTick_ = time().realtimeSinceStartup() + 1.0;
}

void FrontBackInterface::ServerTimeArrived(std::int64_t unixSeconds) {
    SetClockFromServer(unixSeconds);
    // The ticker is started by the first server time alone; a second one would advance the clock
    // by two each second. The flag also tells OnEnable that there is a ticker to resume.
    if (!tickerRunning_) {
        tickerRunning_ = true;
        ticker_ = StartRoutine(Ticker());
    }
}

void FrontBackInterface::OnApplicationPause(bool paused) {
    if (paused || client == nullptr) {
        return;
    }
    // The answer comes on a later frame, when this object may be gone, so the callback holds a
    // handle and tests it instead of capturing a bare pointer.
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
    // The id has to be in place before the load begins, because UserDataArrived compares it with
    // the local record's player id when the backend has no usable copy.
    if (GameManager* gm = Manager()) {
        gm->loggedInPId = result.playFabId;
    }
    engine::Log::Info("Logged in, userID " + result.playFabId);
    LoadGameFromCloud();
}

// Sends three independent requests: time, user data and account info. The title data is requested
// from inside the time answer, so if the time request fails the game variables are not fetched by
// this call.
void FrontBackInterface::LoadGameFromCloud() {
    if (!HasClient("LoadGameFromCloud")) {
        return;
    }
    engine::Handle<FrontBackInterface> self(this);
    client->GetTime(
        [self](const std::int64_t& unixSeconds) {
            if (!self) {
                return;
            }
            self->ServerTimeArrived(unixSeconds);
            self->client->GetTitleData(
                {"mutables"},
                [self](const std::map<std::string, std::string>& data) {
                    if (self) {
                        self->TitleDataArrived(data);
                    }
                },
                [](const BackendError& error) {
                    LogReport("Got error getting titleData:", error);
                });
        },
        [](const BackendError& error) { LogReport("Got error getting titleData:", error); });
    // The device's clock fills in until the server's time arrives. The user data may be answered
    // first, and UserDataArrived can store serverUnixTime as the rewards timestamp, where -1 would
    // count as older than any real revision. ServerTimeArrived later overwrites the value.
    if (serverUnixTime == -1) {
        serverUnixTime = time().UtcSeconds();
    }
    client->GetUserData(
        {SAVE_DATA, REWARDS_TIMESTAMP},
        [self](const UserDataResult& result) {
            if (self) {
                self->UserDataArrived(result);
            }
        },
        [](const BackendError& error) { engine::Log::Error(error.GenerateErrorReport()); });
    const std::string playerId = prefs != nullptr ? prefs->GetString("pfid") : std::string();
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
            // Raised after the names are stored, so listeners can read them from the manager.
            onAccountInfoLoaded.Raise();
        },
        [](const BackendError& error) { engine::Log::Warning(error.GenerateErrorReport()); });
}

void FrontBackInterface::TitleDataArrived(const std::map<std::string, std::string>& data) {
    auto mutables = data.find("mutables");
    // Without this entry the variables stay unloaded, so a queued new game and any pushed changes
    // go on waiting.
    if (mutables == data.end()) {
        engine::Log::Error("Got error getting titleData:");
        engine::Log::Error("the title data holds no \"mutables\"");
        return;
    }
    LoadGameVarsFromText(mutables->second);
}

// Reads the local and the backend copy, keeps one as the current record or queues a new game, then
// asks for pushed changes and allows auto-saving. An unreadable copy is logged and from then on
// treated as absent, so it cannot block the other.
void FrontBackInterface::UserDataArrived(const UserDataResult& result) {
    GameManager* gm = Manager();
    if (gm == nullptr) {
        engine::Log::Error("FrontBackInterface: the user data arrived without a game manager");
        return;
    }
    // The local copy: the record this device last wrote, possibly newer than the backend's.
    std::unique_ptr<PlayerData> local;
    std::int64_t localWritten = 0;
    if (prefs != nullptr && prefs->HasKey("pd")) {
        engine::Log::Info("local pref exists");
        try {
            auto record = std::make_unique<PlayerData>();
            localWritten = record->UnwrapAndLoadFromJson(prefs->GetString("pd"));
            // Handed over only after the text has been read in full; when reading throws, local
            // stays null and no half-filled record can be chosen.
            local = std::move(record);
        } catch (const SaveFormatError& e) {
            engine::Log::Error(std::string("The local copy of the record is unreadable: ") +
                               e.what());
        }
    }

    std::unique_ptr<PlayerData> backendCopy;
    std::int64_t backendWritten = 0;
    auto save = result.data.find(SAVE_DATA);
    if (save != result.data.end()) {
        json_pdata_in = save->second.value;
        try {
            auto record = std::make_unique<PlayerData>();
            backendWritten = record->UnwrapAndLoadFromJson(json_pdata_in);
            backendCopy = std::move(record);
        } catch (const SaveFormatError& e) {
            engine::Log::Error(std::string("The backend copy of the record is unreadable: ") +
                               e.what());
        }
    }

    std::unique_ptr<PlayerData> chosen;
    if (backendCopy) {
        chosen = std::move(backendCopy);
        // The backend copy wins unless the local one is strictly newer and belongs to the same
        // player. Written at 100 against a local 160, the local record is taken; at equal times
        // the backend's stays. The id check keeps the record of someone who used this device
        // earlier out of this account.
        if (local && backendWritten < localWritten && local->playerId() == chosen->playerId()) {
            chosen = std::move(local);
        }
    } else if (local && !gm->loggedInPId.empty() && local->playerId() == gm->loggedInPId) {
        // No usable backend copy, but this device holds the signed-in player's record (the
        // backend's is unreadable, or no save of a new game has reached it yet): starting a
        // new game would throw that progress away.
        chosen = std::move(local);
    }

    if (chosen) {
        // The manager owns the record from here on, and it is in place before the event so
        // listeners can already reach it.
        gm->currentPD = std::move(chosen);
        GameManager::onPlayerDataLoaded.Raise();
        auto stamp = result.data.find(REWARDS_TIMESTAMP);
        std::optional<std::int64_t> seconds;
        if (stamp != result.data.end()) {
            seconds = SecondsFromText(stamp->second.value);
        }
        // A missing or unreadable stamp counts as "up to date now": the current time is used and
        // written back, so reward revisions made before this moment do not trigger a refresh. It
        // must be settled before RepairRewards, whose last request ends in a comparison with it.
        if (seconds) {
            userRewardTimestamp = *seconds;
        } else {
            userRewardTimestamp = serverUnixTime;
            WriteRewardsTimestamp();
        }
        RepairRewards();
    } else {
        engine::Log::Info("No existing user data found.");
        // Only queued here, because the variables or the start-up handler may not be there yet;
        // Update starts the game when they are.
        newGameQueued = true;
        userRewardTimestamp = serverUnixTime;
        WriteRewardsTimestamp();
    }

    engine::Handle<FrontBackInterface> self(this);
    RunFunction(
        "PlayFabSendToFrontendSpecificPlayer", "",
        [self](const std::string& resultJson) {
            if (self) {
                self->PushedChangesArrived(resultJson);
            }
        },
        [](const BackendError& error) {
            LogReport("Error receiving inventory change info", error);
        });
    // Auto-saving is allowed only once the backend's data has been examined. A save before that
    // could overwrite the backend copy before it was ever compared with the local one.
    isAutoSaveEnabled = true;
}

void FrontBackInterface::WriteRewardsTimestamp() {
    if (!HasClient("RewardsTimestamp")) {
        return;
    }
    // Stored as decimal text, such as "1700000000", the form SecondsFromText reads back on the
    // next load.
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
    // Neither answer holds any changes, so there is nothing to apply and no completion to report.
    if (resultJson.empty() || resultJson == "null") {
        return;
    }
    // The changes need the record and the roll cap: before the economy has loaded the cap
    // reads 0 and would swallow every roll, so they wait for both.
    StartRoutine(ApplyWhenReady(resultJson));
}

// The text is taken by value because the routine outlives PushedChangesArrived; a reference would
// dangle after the first wait. While a new game is queued the changes are held back too, so they
// are not added to a record left from before it.
engine::Routine FrontBackInterface::ApplyWhenReady(std::string resultJson) {
    co_await engine::WaitUntil(
        [this] { return isGameVarsLoaded_ && !newGameQueued && CurrentRecord() != nullptr; });
    ApplyPushedChanges(resultJson);
}

void FrontBackInterface::ApplyPushedChanges(const std::string& resultJson) {
    const Json changes = Json::parse(resultJson, nullptr, false);
    if (!changes.is_object()) {
        // Unapplied changes must not be reported done: the backend keeps them for next time.
        engine::Log::Error("Error receiving inventory change info");
        engine::Log::Error("the pushed changes are not a JSON object: " + resultJson);
        return;
    }
    for (const PushedChange& change : PUSHED_CHANGES) {
        auto value = changes.find(change.key);
        if (value == changes.end() || !value->is_number_integer()) {
            continue;
        }
        const auto amount = value->get<std::int64_t>();
        // Amounts are signed, so -500 takes 500 away. Increment is given 32 bits, and a value such
        // as 3000000000 is skipped because the cast would turn it into a different amount.
        if (amount == 0 || amount < std::numeric_limits<std::int32_t>::min() ||
            amount > std::numeric_limits<std::int32_t>::max()) {
            continue;
        }
        if (PlayerData* record = CurrentRecord()) {
            record->inventory().Increment(change.resource, static_cast<std::int32_t>(amount));
        }
    }
    NotifyPushedChangesApplied();
}

void FrontBackInterface::NotifyPushedChangesApplied() {
    const std::string requestId = prefs != nullptr ? prefs->GetString("pfid") : std::string();
    engine::Handle<FrontBackInterface> self(this);
    // The changes are already in the record at this point, so a failed report is sent again: a
    // backend that has not heard of the completion still counts them as pending.
    RunFunction("NotifyServerPlayerInventoryChangeCompleted", Json{{"requestId", requestId}}.dump(),
                nullptr, [self](const BackendError& error) {
                    LogReport("Error notifying PlayFab inventory change done", error);
                    if (self) {
                        self->NotifyPushedChangesApplied();
                    }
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
        // Finds the first owned reward with this tile code; a player who owns none has nothing to
        // repair and the next entry is tried.
        auto reward = std::find_if(owned.begin(), owned.end(),
                                   [&](const Reward& r) { return r.tileCode == repair.tileCode; });
        if (reward == owned.end()) {
            continue;
        }
        // The redemption code redeems the voucher for whoever holds it: it stays out of the log.
        common::records::Reward shown = *reward;
        // The text is blanked in a copy, so the owned reward keeps its code.
        if (!shown.Coupon.empty()) {
            shown.Coupon = "(hidden)";
        }
        engine::Log::Info(common::json::ToJson(shown));
        // The S8 entry names a fixed definition, while FA7 leaves the key empty and is looked up
        // by the rewardKey of the reward the player owns.
        const std::string key =
            *repair.definitionKey != '\0' ? std::string(repair.definitionKey) : reward->rewardKey;
        RewardData definition = gm->gameData().FindRewardDataByKey(key);
        // An empty key means no definition was found; the owned reward is then left as it is
        // rather than overwritten with blanks.
        if (definition.rewardKey.empty()) {
            continue;
        }
        // A definition may come without a name; the owned one is carried over so that loading the
        // definition does not erase it.
        if (definition.rewardName.empty()) {
            definition.rewardName = reward->rewardName;
        }
        record->inventory().LoadRewardDataToReward(repair.tileCode, definition);
    }
    engine::Handle<FrontBackInterface> self(this);
    // After the fixed repairs comes the general check: the answer says when reward texts last
    // changed, and RewardRevisionArrived decides whether to fetch them again.
    RunFunction(
        "GetDateOfLastUpdateOfRewardInfo", "",
        [self](const std::string& resultJson) {
            if (self) {
                self->RewardRevisionArrived(resultJson);
            }
        },
        [](const BackendError& error) { engine::Log::Warning(error.GenerateErrorReport()); });
}

void FrontBackInterface::RewardRevisionArrived(const std::string& resultJson) {
    // Empty text is not valid JSON, so "null" takes its place. Parsing is told not to throw; a
    // malformed answer yields a value that is no object and ends at the test below.
    const Json result = Json::parse(resultJson.empty() ? "null" : resultJson, nullptr, false);
    if (!result.is_object() || !result.contains("dateTimeString")) {
        return;
    }
    const std::optional<std::int64_t> changed = SecondsFromJson(result["dateTimeString"]);
    if (!changed) {
        return;
    }
    // With a stored stamp of 1000 and a revision of 1500, the texts are requested and 1500 becomes
    // the new stamp. The next load that reports 1500 again finds them equal and requests nothing.
    if (userRewardTimestamp < *changed) {
        RefreshRewardTexts();
    }
    userRewardTimestamp = *changed;
    WriteRewardsTimestamp();
}

void FrontBackInterface::RefreshRewardTexts() {
    const PlayerData* record = CurrentRecord();
    if (record == nullptr) {
        return;
    }
    // The keys are copied out first, so no iterator into the owned rewards is held while requests
    // are being made.
    std::vector<std::string> keys;
    for (const Reward& reward : record->inventory().rewardsOwned()) {
        keys.push_back(reward.rewardKey);
    }
    for (const std::string& key : keys) {
        RunFunction(
            "GetRewardInfo", Json{{"rewardKey", key}}.dump(),
            [](const std::string& resultJson) {
                // Looked up again on arrival, because the record that supplied the keys may have
                // been replaced since the request.
                PlayerData* current = CurrentRecord();
                if (current == nullptr) {
                    return;
                }
                try {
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

// Sends the save in two separate requests: the whole record as user data, and the three balances
// through a server function. Neither waits for the other, so one can fail while the other
// succeeds; a later save sends both afresh.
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
    const Json balances{{"quorvaleDollar", inv.moneyBalance()},
                        {"diceRolls", inv.rollsBalance()},
                        {"rides", inv.ridesBalance()}};
    RunFunction(
        "SendToServerPlayerInventory", balances.dump(),
        [](const std::string&) { engine::Log::Info("Successfully sent inventory info"); },
        [](const BackendError& error) { LogReport("Error sending inventory info", error); });
}

engine::Routine FrontBackInterface::AutoSave() {
    while (true) {
        // Tested on each round rather than once, because the routine starts before any record is
        // loaded. After the flag is set, the first save can therefore take up to one
        // autoSaveInterval to come.
        if (isAutoSaveEnabled) {
            SaveGameToCloud();
        }
        co_await engine::WaitRealtime(autoSaveInterval);
    }
}

// Server functions for other parts

void FrontBackInterface::RunFunction(const std::string& name, const std::string& argumentJson,
                                     OnFunctionResult onResult, OnError onError) {
    // Without a client neither callback runs, so a caller must not count on one of them to finish
    // its work.
    if (!HasClient(name.c_str())) {
        return;
    }
    engine::Handle<FrontBackInterface> self(this);
    // Results pass through ResultText, so callers get the object's text whether or not the
    // function wrapped it in a string. Either callback may be empty, as in
    // NotifyPushedChangesApplied, and both are dropped when this object is gone by the time the
    // answer comes.
    client->ExecuteCloudScript(
        name, argumentJson, true,
        [self, onResult = std::move(onResult)](const CloudScriptResult& result) {
            if (self && onResult) {
                onResult(ResultText(result.functionResult));
            }
        },
        [self, onError = std::move(onError)](const BackendError& error) {
            if (self && onError) {
                onError(error);
            }
        });
}

void FrontBackInterface::GetNormalL3Reward(const std::string& tcode, OnFunctionResult onResult,
                                           OnError onError) {
    RunFunction("RewardServer", Json{{"RewardTileCode", tcode}}.dump(), std::move(onResult),
                std::move(onError));
}

// Differs from the shorter form by always sending the NewPlayer field, even when it is false.
void FrontBackInterface::GetNormalL3Reward(const std::string& tcode, bool newPlayer,
                                           OnFunctionResult onResult, OnError onError) {
    RunFunction("RewardServer", Json{{"RewardTileCode", tcode}, {"NewPlayer", newPlayer}}.dump(),
                std::move(onResult), std::move(onError));
}

// Names are matched exactly, including case: "heritage" gives "NATIONALHERITAGE". An unlisted
// board gives an empty code, which GetZoneReward passes on as it is.
std::string FrontBackInterface::ZoneCodeOfBoard(std::string_view board) {
    if (board == "flavour") {
        return "ZaruzUdir";
    }
    if (board == "heritage") {
        return "NATIONALHERITAGE";
    }
    if (board == "diviruz") {
        return "PNS1";
    }
    if (board == "art") {
        return "AHS1";
    }
    return {};
}

void FrontBackInterface::GetZoneReward(const std::string& board, OnFunctionResult onResult,
                                       OnError onError) {
    RunFunction("SubZoneServer", Json{{"RewardTileCode", ZoneCodeOfBoard(board)}}.dump(),
                std::move(onResult), std::move(onError));
}

void FrontBackInterface::GetChanceReward(OnFunctionResult onResult, OnError onError) {
    RunFunction("ChanceTilesServer", "", std::move(onResult), std::move(onError));
}

void FrontBackInterface::GetRewardStore(OnFunctionResult onResult, OnError onError) {
    RunFunction("GetItemsShop", "{}", std::move(onResult), std::move(onError));
}

void FrontBackInterface::SendRewardShopOrder(const std::string& rwdKey, OnFunctionResult onResult,
                                             OnError onError) {
    // The function name and the field go to the backend exactly as spelled here, so they can
    // change only together with the function there.
    RunFunction("oderItem", Json{{"oderKey", rwdKey}}.dump(), std::move(onResult),
                std::move(onError));
}

// Grand prize

void FrontBackInterface::SubmitForCrazyRich() {
    if (!HasClient("SubmitForCrazyRich")) {
        return;
    }
    // The statistic's value is the moment of entry, read from the clock that follows the server.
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
    // Parts are compared as numbers from the left and the first difference decides: title 1.10 is
    // newer than app 1.9, since 10 is greater than 9, although as text it would sort before it. A
    // version that cannot be read never counts as newer.
    const auto title = VersionNumbers(titleVersion);
    const auto app = VersionNumbers(appVersion);
    if (!title || !app) {
        return false;
    }
    // Only the parts both versions have are compared, so title 1.2.1 against app 1.2 finds no
    // difference and returns false.
    const std::size_t shorter = std::min(title->size(), app->size());
    for (std::size_t i = 0; i < shorter; ++i) {
        if ((*app)[i] > (*title)[i]) {
            return false;
        }
        if ((*title)[i] > (*app)[i]) {
            return true;
        }
    }
    return false;
}

void FrontBackInterface::CheckForAndHandleUpdate() {
    if (!HasClient("CheckForAndHandleUpdate")) {
        return;
    }
    engine::Handle<FrontBackInterface> self(this);
    client->GetTitleData(
        {"version"},
        [self](const std::map<std::string, std::string>& data) {
            if (!self) {
                return;
            }
            auto version = data.find("version");
            // The format is checked here as well because IsNewerVersion answers false for an
            // unreadable version, which would pass for "no update" and leave nothing in the log.
            if (version == data.end() || !VersionNumbers(version->second)) {
                engine::Log::Error("Cannot retrieve target version number.");
                return;
            }
            if (!IsNewerVersion(version->second, self->appVersion)) {
                return;
            }
            if (self->updatePrompt == nullptr) {
                engine::Log::Warning("A newer version " + version->second +
                                     " is out, and there is no popup to offer it");
                return;
            }
            self->updatePrompt->ShowUpdateGame(self->appStorePage);
        },
        [](const BackendError& error) {
            engine::Log::Error("Cannot retrieve target version number.");
            engine::Log::Error(error.GenerateErrorReport());
        });
}

// Sign-out

void FrontBackInterface::Logout() {
    if (prefs != nullptr) {
        // Clears the whole preference store, including the local record under "pd" and the id
        // under "pfid", so the next sign-in on this device finds no local copy to choose. The
        // flush comes before the scene change.
        prefs->DeleteAll();
        prefs->Flush();
    }
    if (client != nullptr) {
        client->ForgetAllCredentials();
    }
    engine().LoadScene("LandingScene");
}

}  // namespace BackendComms
