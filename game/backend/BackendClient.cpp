/*
 * Turns typed calls into JSON request bodies and JSON answers back into typed results. Each
 * service call builds its body and hands Send a small parser; Send passes both to the transport
 * with the current session ticket, sorts failures from successes when the answer arrives, and runs
 * the parser on the "data" object. Sign-in calls also have Send store the new ticket and player
 * id, which later calls then use. Fields that are absent or of the wrong type mostly read as empty
 * defaults, so parsers rarely fail.
 */
#include "game/backend/BackendClient.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace BackendComms {

using Json = nlohmann::json;

// Keeps nlohmann's type out of the header. It holds only a reference into the envelope that Send
// parsed, so a parser must copy what it needs before it returns.
struct BackendClient::Data {
    const Json& json;
};

namespace {

// An absent key and a value that is not a string both read as "", so callers cannot tell those
// cases from an empty string. The type test is needed because get<std::string>() throws on other
// types.
std::string Text(const Json& object, const char* key) {
    auto it = object.find(key);
    return (it != object.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

// Returns a reference, so the fallback is a static empty object that outlives the call. This lets
// lookups be chained: Text(Object(info, "TitleInfo"), "DisplayName") gives "" when TitleInfo is
// missing. The object passed in must outlive the result.
const Json& Object(const Json& object, const char* key) {
    static const Json empty = Json::object();
    auto it = object.find(key);
    return (it != object.end() && it->is_object()) ? *it : empty;
}

// Builds the error for an answer whose status is not 200. Status 0 stands for no HTTP answer at
// all, and then the transport's own text goes into the message.
BackendError ErrorFromAnswer(const TransportAnswer& answer) {
    BackendError error;
    error.httpCode = answer.status;
    if (answer.status == 0) {
        error.error = "ConnectionError";
        error.errorCode = 2;
        error.errorMessage = "Could not reach the game service: " + answer.transportError;
        return error;
    }
    // Parsing with exceptions off gives a discarded value for a body that is not JSON. That is not
    // an object, so such a body falls through to the generic error below.
    const Json envelope = Json::parse(answer.body, nullptr, false);
    if (envelope.is_object()) {
        error.error = Text(envelope, "error");
        error.errorMessage = Text(envelope, "errorMessage");
        auto code = envelope.find("errorCode");
        if (code != envelope.end() && code->is_number_integer()) {
            error.errorCode = code->get<int>();
        }
    }
    // Without an error name from the service, the name and message are both replaced, but an
    // errorCode already read from the envelope is kept. A plain-text 502 answer becomes
    // ServiceError with "The game service answered HTTP 502".
    if (error.error.empty()) {
        error.error = "ServiceError";
        error.errorMessage = "The game service answered HTTP " + std::to_string(answer.status);
    }
    return error;
}

// Shared by the four login calls. NewlyCreated counts as true only when it is present, boolean and
// true; the type is tested before get<bool>(), which would throw on a string or null.
LoginResult ReadLogin(const Json& data) {
    LoginResult result;
    result.playFabId = Text(data, "PlayFabId");
    auto created = data.find("NewlyCreated");
    result.newlyCreated = created != data.end() && created->is_boolean() && created->get<bool>();
    return result;
}

// A missing result callback means the caller does not need the result.
template <typename T>
OnResult<T> OrNothing(OnResult<T> ok) {
    // Calling an empty std::function throws bad_function_call. Swapping in a function that does
    // nothing lets the parsers call ok without testing it; fail has no such wrapper, so it is
    // tested wherever it is called.
    if (ok) {
        return ok;
    }
    return [](const T&) {};
}

}  // namespace

// For example, an error made by GetTime reads "InvalidResponse (0): GetTime answered no time".
std::string BackendError::GenerateErrorReport() const {
    return error + " (" + std::to_string(errorCode) + "): " + errorMessage;
}

// The alive flag is held by shared_ptr so that callbacks waiting in the transport can still read
// it after the client is gone.
BackendClient::BackendClient(std::unique_ptr<BackendTransport> transport, std::string titleId)
    : transport_(std::move(transport)),
      titleId_(std::move(titleId)),
      alive_(std::make_shared<bool>(true)) {}

// Clearing the flag turns answers that arrive later into no-ops: neither ok nor fail runs for
// them.
BackendClient::~BackendClient() {
    *alive_ = false;
}

// The one path through which the service calls reach the transport. The signsIn flag marks answers
// that may carry a new session ticket; onData runs only for a 200 answer with a JSON object as its
// body, and otherwise fail runs if it is set.
void BackendClient::Send(const std::string& operation, std::string body, bool signsIn, Parse onData,
                         OnError fail) {
    // The ticket is the one held at the time of the call, so a request issued before a sign-in has
    // been answered does not carry the new ticket.
    transport_->Send(operation, std::move(body), sessionTicket_,
                     [this, alive = alive_, signsIn, onData = std::move(onData),
                      fail = std::move(fail)](TransportAnswer answer) {
                         // This test must stay ahead of any use of the client's members, since the
                         // captured this may already be dangling. The flag is a plain bool without
                         // a lock, so it relies on answers arriving on the thread that destroys
                         // the client.
                         if (!*alive) {
                             return;
                         }
                         if (answer.status != 200) {
                             if (fail) {
                                 fail(ErrorFromAnswer(answer));
                             }
                             return;
                         }
                         const Json envelope = Json::parse(answer.body, nullptr, false);
                         // Covers a body that fails to parse as well as valid JSON of another
                         // kind, such as an array. The error keeps the HTTP status, which is 200
                         // here.
                         if (!envelope.is_object()) {
                             if (fail) {
                                 fail(BackendError{answer.status, "InvalidResponse", 0,
                                                   "The game service's answer is not JSON"});
                             }
                             return;
                         }
                         // An envelope without a "data" object still counts as success; the parser
                         // then sees an empty object and reports defaults.
                         const Json& data = Object(envelope, "data");
                         if (signsIn) {
                             const std::string ticket = Text(data, "SessionTicket");
                             // Ticket and player id change together, and only when a ticket came
                             // back; otherwise the earlier pair stays. They are stored before
                             // onData runs, so the caller's ok callback can issue signed-in calls
                             // at once.
                             if (!ticket.empty()) {
                                 sessionTicket_ = ticket;
                                 playFabId_ = Text(data, "PlayFabId");
                             }
                         }
                         if (onData) {
                             onData(Data{data});
                         }
                     });
}

void BackendClient::LoginWithEmailAddress(const std::string& email, const std::string& password,
                                          OnResult<LoginResult> ok, OnError fail) {
    Json body{{"TitleId", titleId_}, {"Email", email}, {"Password", password}};
    Send(
        "LoginWithEmailAddress", body.dump(), true,
        [ok = OrNothing(std::move(ok))](const Data& d) { ok(ReadLogin(d.json)); }, std::move(fail));
}

// Passes true for signsIn like the logins, so a ticket in the answer signs the new player in
// without a separate login call.
void BackendClient::RegisterPlayFabUser(const std::string& email, const std::string& password,
                                        const std::string& username, OnResult<RegisterResult> ok,
                                        OnError fail) {
    Json body{{"TitleId", titleId_},
              {"Email", email},
              {"Password", password},
              {"Username", username},
              {"RequireBothUsernameAndEmail", true}};
    Send(
        "RegisterPlayFabUser", body.dump(), true,
        [ok = OrNothing(std::move(ok))](const Data& d) {
            ok(RegisterResult{Text(d.json, "PlayFabId"), Text(d.json, "Username")});
        },
        std::move(fail));
}

void BackendClient::LoginWithCustomID(const std::string& customId, bool createAccount,
                                      OnResult<LoginResult> ok, OnError fail) {
    Json body{{"TitleId", titleId_}, {"CustomId", customId}, {"CreateAccount", createAccount}};
    Send(
        "LoginWithCustomID", body.dump(), true,
        [ok = OrNothing(std::move(ok))](const Data& d) { ok(ReadLogin(d.json)); }, std::move(fail));
}

void BackendClient::LoginWithAndroidDeviceID(const std::string& deviceId, bool createAccount,
                                             OnResult<LoginResult> ok, OnError fail) {
    Json body{{"TitleId", titleId_},
              {"AndroidDeviceId", deviceId},
              {"OS", "Linux"},
              {"AndroidDevice", "Desktop"},
              {"CreateAccount", createAccount}};
    Send(
        "LoginWithAndroidDeviceID", body.dump(), true,
        [ok = OrNothing(std::move(ok))](const Data& d) { ok(ReadLogin(d.json)); }, std::move(fail));
}

void BackendClient::LoginWithFacebook(const std::string& accessToken, bool createAccount,
                                      OnResult<LoginResult> ok, OnError fail) {
    Json body{
        {"TitleId", titleId_}, {"AccessToken", accessToken}, {"CreateAccount", createAccount}};
    Send(
        "LoginWithFacebook", body.dump(), true,
        [ok = OrNothing(std::move(ok))](const Data& d) { ok(ReadLogin(d.json)); }, std::move(fail));
}

// Carries the title id in its body, as the sign-in calls do, but leaves the stored ticket and
// player id untouched.
void BackendClient::SendAccountRecoveryEmail(const std::string& email, OnResult<Empty> ok,
                                             OnError fail) {
    Json body{{"TitleId", titleId_}, {"Email", email}};
    Send(
        "SendAccountRecoveryEmail", body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data&) { ok(Empty{}); }, std::move(fail));
}

void BackendClient::AddUsernamePassword(const std::string& username, const std::string& email,
                                        const std::string& password, OnResult<std::string> ok,
                                        OnError fail) {
    Json body{{"Username", username}, {"Email", email}, {"Password", password}};
    Send(
        "AddUsernamePassword", body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data& d) { ok(Text(d.json, "Username")); },
        std::move(fail));
}

void BackendClient::GetAccountInfo(const std::string& playFabId, OnResult<AccountInfo> ok,
                                   OnError fail) {
    Json body = Json::object();
    // An empty id is left out of the body rather than sent as "", which is how the call asks about
    // the signed-in player.
    if (!playFabId.empty()) {
        body["PlayFabId"] = playFabId;
    }
    Send(
        "GetAccountInfo", body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data& d) {
            const Json& info = Object(d.json, "AccountInfo");
            AccountInfo result;
            result.playFabId = Text(info, "PlayFabId");
            result.username = Text(info, "Username");
            result.displayName = Text(Object(info, "TitleInfo"), "DisplayName");
            result.email = Text(Object(info, "PrivateInfo"), "Email");
            result.facebookId = Text(Object(info, "FacebookInfo"), "FacebookId");
            ok(result);
        },
        std::move(fail));
}

void BackendClient::GetPlayerProfile(const std::string& playFabId, OnResult<PlayerProfile> ok,
                                     OnError fail) {
    Json body{
        {"PlayFabId", playFabId},
        {"ProfileConstraints", {{"ShowDisplayName", true}, {"ShowContactEmailAddresses", true}}}};
    Send(
        "GetPlayerProfile", body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data& d) {
            const Json& profile = Object(d.json, "PlayerProfile");
            PlayerProfile result;
            result.playerId = Text(profile, "PlayerId");
            result.displayName = Text(profile, "DisplayName");
            auto emails = profile.find("ContactEmailAddresses");
            if (emails != profile.end() && emails->is_array()) {
                for (const Json& entry : *emails) {
                    // Entries that are not objects are skipped, but an object without an
                    // EmailAddress string still adds "" to the list.
                    if (entry.is_object()) {
                        result.contactEmails.push_back(Text(entry, "EmailAddress"));
                    }
                }
            }
            ok(result);
        },
        std::move(fail));
}

void BackendClient::AddOrUpdateContactEmail(const std::string& email, OnResult<Empty> ok,
                                            OnError fail) {
    Json body{{"EmailAddress", email}};
    Send(
        "AddOrUpdateContactEmail", body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data&) { ok(Empty{}); }, std::move(fail));
}

void BackendClient::UpdateUserTitleDisplayName(const std::string& displayName,
                                               OnResult<std::string> ok, OnError fail) {
    Json body{{"DisplayName", displayName}};
    Send(
        "UpdateUserTitleDisplayName", body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data& d) { ok(Text(d.json, "DisplayName")); },
        std::move(fail));
}

void BackendClient::GetFriendsList(OnResult<std::vector<FriendInfo>> ok, OnError fail) {
    Json body{{"IncludeFacebookFriends", true}, {"IncludeSteamFriends", false}};
    Send(
        "GetFriendsList", body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data& d) {
            std::vector<FriendInfo> friends;
            auto list = d.json.find("Friends");
            if (list != d.json.end() && list->is_array()) {
                for (const Json& entry : *list) {
                    if (entry.is_object()) {
                        friends.push_back(FriendInfo{Text(entry, "FriendPlayFabId"),
                                                     Text(entry, "Username"),
                                                     Text(entry, "TitleDisplayName")});
                    }
                }
            }
            ok(friends);
        },
        std::move(fail));
}

// Reads the six fields from the start of the text and does not look at what follows the seconds,
// so a fraction is dropped, not rounded. On failure *unixSeconds is left unwritten.
bool BackendClient::ParseIsoTime(const std::string& text, std::int64_t* unixSeconds) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int consumed = 0;
    // The result must be 6, one for each number read, since %n stores a position without being
    // counted. Second 60 is let through for leap seconds.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute,
                    &second, &consumed) != 6 ||
        month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) {
        return false;
    }
    // std::tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
    // timegm reads the fields as UTC, where mktime would apply the machine's time zone:
    // 2026-12-22T23:15:26 gives 1797981326.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    *unixSeconds = static_cast<std::int64_t>(timegm(&tm));
    return true;
}

// Here fail is copied, not moved, because it is needed twice: by Send for failed answers and by
// the parser for a 200 answer whose time cannot be read. Only one of them runs for a given answer.
void BackendClient::GetTime(OnResult<std::int64_t> ok, OnError fail) {
    Send(
        "GetTime", "{}", false,
        [ok = OrNothing(ok), fail](const Data& d) {
            std::int64_t seconds = 0;
            if (!ParseIsoTime(Text(d.json, "Time"), &seconds)) {
                if (fail) {
                    fail(BackendError{200, "InvalidResponse", 0, "GetTime answered no time"});
                }
                return;
            }
            ok(seconds);
        },
        fail);
}

void BackendClient::GetTitleData(const std::vector<std::string>& keys,
                                 OnResult<std::map<std::string, std::string>> ok, OnError fail) {
    Json body{{"Keys", keys}};
    Send(
        "GetTitleData", body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data& d) {
            std::map<std::string, std::string> values;
            // Values that are not strings are left out, so a requested key may be missing from the
            // map and callers should look keys up with that in mind.
            for (const auto& [key, value] : Object(d.json, "Data").items()) {
                if (value.is_string()) {
                    values[key] = value.get<std::string>();
                }
            }
            ok(values);
        },
        std::move(fail));
}

void BackendClient::GetUserData(const std::vector<std::string>& keys, OnResult<UserDataResult> ok,
                                OnError fail) {
    Json body{{"Keys", keys}};
    Send(
        "GetUserData", body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data& d) {
            UserDataResult result;
            for (const auto& [key, record] : Object(d.json, "Data").items()) {
                if (record.is_object()) {
                    result.data[key] =
                        UserDataRecord{Text(record, "Value"), Text(record, "LastUpdated"),
                                       Text(record, "Permission")};
                }
            }
            auto version = d.json.find("DataVersion");
            // nlohmann parses a non-negative integer as unsigned, so a negative, fractional or
            // absent version fails this test and dataVersion stays 0.
            if (version != d.json.end() && version->is_number_unsigned()) {
                result.dataVersion = version->get<std::uint32_t>();
            }
            ok(result);
        },
        std::move(fail));
}

void BackendClient::UpdateUserData(const std::map<std::string, std::string>& data,
                                   OnResult<std::uint32_t> ok, OnError fail) {
    Json body{{"Data", data}};
    // By default dump() throws on text that is not valid UTF-8. The replace handler writes U+FFFD
    // for the bad bytes instead, so such a value can still be sent; the other arguments are the
    // defaults for compact output.
    Send(
        "UpdateUserData", body.dump(-1, ' ', false, Json::error_handler_t::replace), false,
        [ok = OrNothing(std::move(ok))](const Data& d) {
            auto version = d.json.find("DataVersion");
            ok(version != d.json.end() && version->is_number_unsigned()
                   ? version->get<std::uint32_t>()
                   : 0u);
        },
        std::move(fail));
}

void BackendClient::ExecuteCloudScript(const std::string& functionName,
                                       const std::string& parameterJson,
                                       bool generatePlayStreamEvent, OnResult<CloudScriptResult> ok,
                                       OnError fail) {
    Json body{{"FunctionName", functionName}, {"GeneratePlayStreamEvent", generatePlayStreamEvent}};
    if (!parameterJson.empty()) {
        Json parameter = Json::parse(parameterJson, nullptr, false);
        // Thrown before Send is called, so with a malformed argument nothing goes out and neither
        // callback runs.
        if (parameter.is_discarded()) {
            throw std::invalid_argument("the argument of " + functionName + " is not JSON");
        }
        body["FunctionParameter"] = std::move(parameter);
    }
    Send(
        "ExecuteCloudScript", body.dump(), false,
        [ok = OrNothing(ok), fail, functionName](const Data& d) {
            auto scriptError = d.json.find("Error");
            // A script that fails is reported inside a 200 answer, so Send treats it as success
            // and the error has to be picked out here. The caller then gets fail, not ok, with the
            // script's own error name and message.
            if (scriptError != d.json.end() && scriptError->is_object()) {
                if (fail) {
                    fail(BackendError{200, Text(*scriptError, "Error"), 0,
                                      Text(*scriptError, "Message")});
                }
                return;
            }
            CloudScriptResult result;
            result.functionName = functionName;
            auto value = d.json.find("FunctionResult");
            if (value != d.json.end() && !value->is_null()) {
                // The result is kept as JSON text, so a string result keeps its quotes and callers
                // must parse it. A null or absent result leaves "".
                result.functionResult = value->dump();
            }
            ok(result);
        },
        fail);
}

void BackendClient::UpdatePlayerStatistics(const std::map<std::string, std::int32_t>& statistics,
                                           OnResult<Empty> ok, OnError fail) {
    // Starting from an explicit array means an empty map is sent as [], not null.
    Json list = Json::array();
    for (const auto& [name, value] : statistics) {
        list.push_back({{"StatisticName", name}, {"Value", value}});
    }
    Json body{{"Statistics", list}};
    Send(
        "UpdatePlayerStatistics", body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data&) { ok(Empty{}); }, std::move(fail));
}

void BackendClient::WritePlayerEvent(const std::string& eventName, const std::string& bodyJson,
                                     OnResult<Empty> ok, OnError fail) {
    // Empty text stands for an event without fields. Malformed JSON gives a discarded value, which
    // the object test below rejects together with arrays and plain values, before anything is
    // sent.
    Json eventBody = Json::parse(bodyJson.empty() ? "{}" : bodyJson, nullptr, false);
    if (!eventBody.is_object()) {
        throw std::invalid_argument("the body of event " + eventName + " is not a JSON object");
    }
    Json body{{"EventName", eventName}, {"Body", eventBody}};
    Send(
        "WritePlayerEvent", body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data&) { ok(Empty{}); }, std::move(fail));
}

// Clears both together, so isSignedIn() turns false and playFabId() returns "" at the same time.
void BackendClient::ForgetAllCredentials() {
    sessionTicket_.clear();
    playFabId_.clear();
}

}  // namespace BackendComms
