#pragma once
// The game's client of its backend service: one method per service call (sign-in kinds,
// registration, recovery e-mail, credential linking, account info, profile, contact e-mail,
// display name, friends, server time, title data, user data, server functions, statistics,
// player events, forgetting credentials). Each call ends in exactly one of its two callbacks,
// on the main thread, on a later frame. The client keeps the session ticket of the last
// sign-in and sends it with every later call; the ticket is never logged.
//
// The wire format is the backend's public client REST API (`POST /Client/{Operation}`, the
// `{"code","status","data"}` envelope); the transport decides whether it crosses a network.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/backend/BackendTransport.h"

namespace BackendComms {

// A failed call, as the service reported it (or as the client saw it fail).
struct BackendError {
    int httpCode = 0;
    std::string error;  // the service's error name, "ConnectionError" when unreachable
    int errorCode = 0;
    std::string errorMessage;
    // One line for the log: "Name (code): message".
    std::string GenerateErrorReport() const;
};

struct LoginResult {
    std::string playFabId;
    bool newlyCreated = false;
};

struct RegisterResult {
    std::string playFabId;
    std::string username;
};

struct AccountInfo {
    std::string playFabId;
    std::string username;
    std::string displayName;  // this title's display name
    std::string email;
    std::string facebookId;
};

struct PlayerProfile {
    std::string playerId;
    std::string displayName;
    std::vector<std::string> contactEmails;
};

struct FriendInfo {
    std::string friendPlayFabId;
    std::string username;
    std::string titleDisplayName;
};

struct UserDataRecord {
    std::string value;
    std::string lastUpdated;
    std::string permission;
};

struct UserDataResult {
    std::map<std::string, UserDataRecord> data;
    std::uint32_t dataVersion = 0;
};

// "FunctionResult" as JSON text ("" when the function returned nothing).
struct CloudScriptResult {
    std::string functionName;
    std::string functionResult;
};

template <typename T>
using OnResult = std::function<void(const T&)>;
using OnError = std::function<void(const BackendError&)>;
struct Empty {};

class BackendClient {
public:
    BackendClient(std::unique_ptr<BackendTransport> transport, std::string titleId);
    ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    const std::string& titleId() const { return titleId_; }
    bool isSignedIn() const { return !sessionTicket_.empty(); }
    // The player id of the last sign-in, "" before.
    const std::string& playFabId() const { return playFabId_; }

    void LoginWithEmailAddress(const std::string& email, const std::string& password,
                               OnResult<LoginResult> ok, OnError fail);
    void RegisterPlayFabUser(const std::string& email, const std::string& password,
                             const std::string& username, OnResult<RegisterResult> ok,
                             OnError fail);
    void LoginWithCustomID(const std::string& customId, bool createAccount,
                           OnResult<LoginResult> ok, OnError fail);
    void LoginWithAndroidDeviceID(const std::string& deviceId, bool createAccount,
                                  OnResult<LoginResult> ok, OnError fail);
    void LoginWithFacebook(const std::string& accessToken, bool createAccount,
                           OnResult<LoginResult> ok, OnError fail);
    void SendAccountRecoveryEmail(const std::string& email, OnResult<Empty> ok, OnError fail);
    // Sets a new password with the code of a recovery mail; needs no sign-in.
    void ResetPassword(const std::string& code, const std::string& password, OnResult<Empty> ok,
                       OnError fail);
    void AddUsernamePassword(const std::string& username, const std::string& email,
                             const std::string& password, OnResult<std::string> ok, OnError fail);
    // `playFabId` "" asks about the signed-in player.
    void GetAccountInfo(const std::string& playFabId, OnResult<AccountInfo> ok, OnError fail);
    void GetPlayerProfile(const std::string& playFabId, OnResult<PlayerProfile> ok, OnError fail);
    void AddOrUpdateContactEmail(const std::string& email, OnResult<Empty> ok, OnError fail);
    void UpdateUserTitleDisplayName(const std::string& displayName, OnResult<std::string> ok,
                                    OnError fail);
    void GetFriendsList(OnResult<std::vector<FriendInfo>> ok, OnError fail);
    // The service's clock in Unix seconds.
    void GetTime(OnResult<std::int64_t> ok, OnError fail);
    void GetTitleData(const std::vector<std::string>& keys,
                      OnResult<std::map<std::string, std::string>> ok, OnError fail);
    void GetUserData(const std::vector<std::string>& keys, OnResult<UserDataResult> ok,
                     OnError fail);
    void UpdateUserData(const std::map<std::string, std::string>& data, OnResult<std::uint32_t> ok,
                        OnError fail);
    // `parameterJson` "" sends no argument; text that is not JSON throws invalid_argument.
    void ExecuteCloudScript(const std::string& functionName, const std::string& parameterJson,
                            bool generatePlayStreamEvent, OnResult<CloudScriptResult> ok,
                            OnError fail);
    void UpdatePlayerStatistics(const std::map<std::string, std::int32_t>& statistics,
                                OnResult<Empty> ok, OnError fail);
    // `bodyJson`: a JSON object of the event's fields (anything else throws invalid_argument).
    void WritePlayerEvent(const std::string& eventName, const std::string& bodyJson,
                          OnResult<Empty> ok, OnError fail);
    // Drops the session ticket and player id; later calls are unauthenticated.
    void ForgetAllCredentials();

    // Parses "2026-12-22T23:15:26.123Z" (and without fraction or zone) to Unix seconds.
    // Returns false when the text is not such a time.
    static bool ParseIsoTime(const std::string& text, std::int64_t* unixSeconds);

private:
    struct Data;  // the "data" object of an answer
    using Parse = std::function<void(const Data&)>;
    void Send(const std::string& operation, std::string body, bool signsIn, Parse onData,
              OnError fail);

    std::unique_ptr<BackendTransport> transport_;
    std::string titleId_;
    std::string sessionTicket_;
    std::string playFabId_;
    std::shared_ptr<bool> alive_;
};

}  // namespace BackendComms
