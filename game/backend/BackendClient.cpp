/*
 * Turns the game's backend calls into JSON requests and their answers into typed results. A call
 * builds its body and hands it to Send with a reader for the data it expects; Send passes it to
 * the transport with the current session ticket, then sorts the answer into a refusal, an
 * unreadable envelope or data for the reader. Sign-in and registration answers store the ticket
 * and player id that later calls rely on, so a call that needs a session has to wait for one of
 * them. Outcomes arrive through the ok or fail callback, while an argument that is not valid JSON
 * throws at the caller.
 */
#include "game/backend/BackendClient.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "common/api/BackendCalls.h"
#include "common/json/Limits.h"

namespace BackendComms {

using Json = nlohmann::json;
namespace api = common::api;

// Refers into the envelope parsed inside Send's callback, so it is valid only while the reader
// runs. Readers copy out what they need and must not keep the reference.
struct BackendClient::Data {
    const Json& json;
};

namespace {

// A missing field, a null and a value of another type all come back as an empty string, so callers
// cannot tell these from a field that is really empty.
std::string Text(const Json& object, const char* key) {
    auto it = object.find(key);
    return (it != object.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

// Falls back to one shared empty object, which lets lookups be chained without a check at each
// level. The result is a reference into the argument, so the argument must outlive it.
const Json& Object(const Json& object, const char* key) {
    static const Json empty = Json::object();
    auto it = object.find(key);
    return (it != object.end() && it->is_object()) ? *it : empty;
}

// The error texts of a refusal are the server's, shown in logs and reports: bounded, so a
// hostile answer cannot fill a log line.
constexpr std::size_t MAX_ERROR_NAME = 64;
constexpr std::size_t MAX_ERROR_MESSAGE = 300;

// The answer's envelope, or a discarded value when the text is not JSON or is beyond the
// limits of common/json/Limits.h (checked before parsing: the JSON library copies and
// writes nested values recursively).
Json ParseEnvelope(const std::string& body) {
    // ExceedsLimits answers with an empty text when the body is within the limits. Both failures
    // end as a discarded value, which is not an object, so a single is_object test at the caller
    // covers them.
    if (!common::json::ExceedsLimits(body).empty()) {
        return Json(Json::value_t::discarded);
    }
    return Json::parse(body, nullptr, false);
}

// The dots come on top of the limit: a message of 400 bytes is cut to 300 and ends up 303 long.
std::string Bounded(std::string text, std::size_t limit) {
    if (text.size() > limit) {
        text.resize(limit);
        text += "...";
    }
    return text;
}

// Builds the error for an answer whose status is not 200, and always leaves a name in it, whether
// or not the body could be read.
BackendError ErrorFromAnswer(const TransportAnswer& answer) {
    BackendError error;
    error.httpCode = answer.status;
    // Status 0 stands for no HTTP answer at all; the reason is then in transportError and there is
    // no body worth parsing.
    if (answer.status == 0) {
        error.error = "ConnectionError";
        error.errorCode = 2;
        error.errorMessage = "Could not reach the game service: " + answer.transportError;
        return error;
    }
    const Json envelope = ParseEnvelope(answer.body);
    // A body that is not an envelope, such as an HTML page from a proxy, leaves the name empty and
    // is handled by the fallback below.
    if (envelope.is_object()) {
        error.error = Bounded(Text(envelope, api::Envelope::ERROR), MAX_ERROR_NAME);
        error.errorMessage =
            Bounded(Text(envelope, api::Envelope::ERROR_MESSAGE), MAX_ERROR_MESSAGE);
        // A code that is missing or not an integer leaves errorCode at its default.
        auto code = envelope.find(api::Envelope::ERROR_CODE);
        if (code != envelope.end() && code->is_number_integer()) {
            error.errorCode = code->get<int>();
        }
    }
    // The name decides: without one, the message is replaced too, even if the envelope carried a
    // message. A code already read is kept.
    if (error.error.empty()) {
        error.error = "ServiceError";
        error.errorMessage = "The game service answered HTTP " + std::to_string(answer.status);
    }
    return error;
}

// Leaves out the session ticket, which Send has stored by the time this runs. An answer that does
// not say newly created with a real boolean counts as an existing account.
LoginResult ReadLogin(const Json& data) {
    LoginResult result;
    result.playFabId = Text(data, api::SignInAnswer::PLAYER_ID);
    auto created = data.find(api::SignInAnswer::NEWLY_CREATED);
    result.newlyCreated = created != data.end() && created->is_boolean() && created->get<bool>();
    return result;
}

// A missing result callback means the caller does not need the result.
template <typename T>
OnResult<T> OrNothing(OnResult<T> ok) {
    if (ok) {
        return ok;
    }
    return [](const T&) {};
}

}  // namespace

// An unreachable service reads, for example, "ConnectionError (2): Could not reach the game
// service: timeout".
std::string BackendError::GenerateErrorReport() const {
    return error + " (" + std::to_string(errorCode) + "): " + errorMessage;
}

BackendClient::BackendClient(std::unique_ptr<BackendTransport> transport, std::string titleId)
    : transport_(std::move(transport)),
      titleId_(std::move(titleId)),
      alive_(std::make_shared<bool>(true)) {}

// Callbacks still held by the transport share this flag and drop their answer once it is false. It
// is a plain bool without a lock, so the client relies on answers and its own destruction not
// overlapping in time.
BackendClient::~BackendClient() {
    *alive_ = false;
}

// The common path of the calls. signsIn marks those whose answer opens a session; onData runs only
// for a 200 answer with a JSON object as its envelope. Either callback may be empty, and the
// outcome is then dropped.
void BackendClient::Send(const std::string& operation, std::string body, bool signsIn, Parse onData,
                         OnError fail) {
    // The ticket is the one held at this moment: a call made before a sign-in has answered goes
    // out with the earlier ticket, or with none.
    transport_->Send(operation, std::move(body), sessionTicket_,
                     [this, alive = alive_, signsIn, onData = std::move(onData),
                      fail = std::move(fail)](TransportAnswer answer) {
                         // Has to come before any use of a member, since the client may be gone by
                         // now. The captured shared pointer keeps the flag itself alive. A late
                         // answer is dropped silently, with neither ok nor fail called.
                         if (!*alive) {
                             return;
                         }
                         // Takes in status 0 as well, so a lost connection and a refusal by the
                         // server reach the caller the same way.
                         if (answer.status != 200) {
                             if (fail) {
                                 fail(ErrorFromAnswer(answer));
                             }
                             return;
                         }
                         const Json envelope = ParseEnvelope(answer.body);
                         // Here the HTTP call itself succeeded, so the error carries status 200
                         // along with the name InvalidResponse.
                         if (!envelope.is_object()) {
                             if (fail) {
                                 fail(BackendError{answer.status, "InvalidResponse", 0,
                                                   "The game service's answer is not JSON "
                                                   "within the limits"});
                             }
                             return;
                         }
                         // An envelope without a data object is not an error at this point; the
                         // reader sees an empty object and its fields read as absent.
                         const Json& data = Object(envelope, api::Envelope::DATA);
                         if (signsIn) {
                             const std::string ticket =
                                 Text(data, api::SignInAnswer::SESSION_TICKET);
                             // Ticket and player id change together, and only when a ticket came;
                             // otherwise the earlier pair stays. This happens before onData so
                             // that the caller's ok can start its next call under the new session.
                             if (!ticket.empty()) {
                                 sessionTicket_ = ticket;
                                 playFabId_ = Text(data, api::SignInAnswer::PLAYER_ID);
                             }
                         }
                         if (onData) {
                             onData(Data{data});
                         }
                     });
}

void BackendClient::LoginWithEmailAddress(const std::string& email, const std::string& password,
                                          OnResult<LoginResult> ok, OnError fail) {
    using Call = api::LoginWithEmailAddress;
    Json body{{Call::Request::TITLE_ID, titleId_},
              {Call::Request::EMAIL, email},
              {Call::Request::PASSWORD, password}};
    // The true marks a sign-in, which makes Send keep the ticket from the answer.
    Send(
        Call::OPERATION, body.dump(), true,
        [ok = OrNothing(std::move(ok))](const Data& d) { ok(ReadLogin(d.json)); }, std::move(fail));
}

void BackendClient::RegisterPlayFabUser(const std::string& email, const std::string& password,
                                        const std::string& username, OnResult<RegisterResult> ok,
                                        OnError fail) {
    using Call = api::RegisterPlayFabUser;
    Json body{{Call::Request::TITLE_ID, titleId_},
              {Call::Request::EMAIL, email},
              {Call::Request::PASSWORD, password},
              {Call::Request::USERNAME, username},
              {Call::Request::REQUIRE_BOTH_USERNAME_AND_EMAIL, true}};
    // Registration also opens a session, so no separate login has to follow. The username handed
    // on is the one in the answer, not the argument.
    Send(
        Call::OPERATION, body.dump(), true,
        [ok = OrNothing(std::move(ok))](const Data& d) {
            ok(RegisterResult{Text(d.json, Call::Answer::PLAYER_ID),
                              Text(d.json, Call::Answer::USERNAME)});
        },
        std::move(fail));
}

// Whether this call made a new account is told by newlyCreated in the result.
void BackendClient::LoginWithCustomID(const std::string& customId, bool createAccount,
                                      OnResult<LoginResult> ok, OnError fail) {
    using Call = api::LoginWithCustomID;
    Json body{{Call::Request::TITLE_ID, titleId_},
              {Call::Request::CUSTOM_ID, customId},
              {Call::Request::CREATE_ACCOUNT, createAccount}};
    Send(
        Call::OPERATION, body.dump(), true,
        [ok = OrNothing(std::move(ok))](const Data& d) { ok(ReadLogin(d.json)); }, std::move(fail));
}

void BackendClient::LoginWithAndroidDeviceID(const std::string& deviceId, bool createAccount,
                                             OnResult<LoginResult> ok, OnError fail) {
    using Call = api::LoginWithAndroidDeviceID;
    // The system and device names are constants, whatever machine the game runs on; deviceId alone
    // tells one device from another.
    Json body{{Call::Request::TITLE_ID, titleId_},
              {Call::Request::ANDROID_DEVICE_ID, deviceId},
              {Call::Request::OS, "Linux"},
              {Call::Request::ANDROID_DEVICE, "Desktop"},
              {Call::Request::CREATE_ACCOUNT, createAccount}};
    Send(
        Call::OPERATION, body.dump(), true,
        [ok = OrNothing(std::move(ok))](const Data& d) { ok(ReadLogin(d.json)); }, std::move(fail));
}

void BackendClient::LoginWithFacebook(const std::string& accessToken, bool createAccount,
                                      OnResult<LoginResult> ok, OnError fail) {
    using Call = api::LoginWithFacebook;
    Json body{{Call::Request::TITLE_ID, titleId_},
              {Call::Request::ACCESS_TOKEN, accessToken},
              {Call::Request::CREATE_ACCOUNT, createAccount}};
    // Backend calls made after this one carry the backend's own session ticket; the access token
    // is not kept by the client.
    Send(
        Call::OPERATION, body.dump(), true,
        [ok = OrNothing(std::move(ok))](const Data& d) { ok(ReadLogin(d.json)); }, std::move(fail));
}

void BackendClient::SendAccountRecoveryEmail(const std::string& email, OnResult<Empty> ok,
                                             OnError fail) {
    using Call = api::SendAccountRecoveryEmail;
    Json body{{Call::Request::TITLE_ID, titleId_}, {Call::Request::EMAIL, email}};
    // The answer's data is ignored: ok says only that the service answered 200 with an envelope.
    Send(
        Call::OPERATION, body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data&) { ok(Empty{}); }, std::move(fail));
}

// Identified by the emailed code alone, with no title id in the body. It does not open a session,
// so the player still has to log in with the new password.
void BackendClient::ResetPassword(const std::string& code, const std::string& password,
                                  OnResult<Empty> ok, OnError fail) {
    using Call = api::ResetPassword;
    Json body{{Call::Request::TOKEN, code}, {Call::Request::PASSWORD, password}};
    Send(
        Call::OPERATION, body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data&) { ok(Empty{}); }, std::move(fail));
}

// The body names no player: the account is the one behind the session ticket, so a sign-in must
// come first. That ticket is left unchanged.
void BackendClient::AddUsernamePassword(const std::string& username, const std::string& email,
                                        const std::string& password, OnResult<std::string> ok,
                                        OnError fail) {
    using Call = api::AddUsernamePassword;
    Json body{{Call::Request::USERNAME, username},
              {Call::Request::EMAIL, email},
              {Call::Request::PASSWORD, password}};
    Send(
        Call::OPERATION, body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data& d) {
            ok(Text(d.json, Call::Answer::USERNAME));
        },
        std::move(fail));
}

void BackendClient::GetAccountInfo(const std::string& playFabId, OnResult<AccountInfo> ok,
                                   OnError fail) {
    using Call = api::GetAccountInfo;
    using Answer = Call::Answer;
    Json body = Json::object();
    // With an empty id the field is left out and the body is {}, which leaves the session ticket
    // as the only thing that says whose account is meant.
    if (!playFabId.empty()) {
        body[Call::Request::PLAYER_ID] = playFabId;
    }
    Send(
        Call::OPERATION, body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data& d) {
            // The display name, email and Facebook id sit one object deeper than the player id and
            // username. An account without one of those objects simply gets an empty string for
            // it.
            const Json& info = Object(d.json, Answer::ACCOUNT_INFO);
            AccountInfo result;
            result.playFabId = Text(info, Answer::PLAYER_ID);
            result.username = Text(info, Answer::USERNAME);
            result.displayName = Text(Object(info, Answer::TITLE_INFO), Answer::DISPLAY_NAME);
            result.email = Text(Object(info, Answer::PRIVATE_INFO), Answer::EMAIL);
            result.facebookId = Text(Object(info, Answer::FACEBOOK_INFO), Answer::FACEBOOK_ID);
            ok(result);
        },
        std::move(fail));
}

void BackendClient::GetPlayerProfile(const std::string& playFabId, OnResult<PlayerProfile> ok,
                                     OnError fail) {
    using Call = api::GetPlayerProfile;
    using Answer = Call::Answer;
    // The nested braces become a JSON object because each inner element is a pair that starts with
    // a string. The two flags ask for the fields read below.
    Json body{{Call::Request::PLAYER_ID, playFabId},
              {Call::Request::PROFILE_CONSTRAINTS,
               {{Call::Request::SHOW_DISPLAY_NAME, true},
                {Call::Request::SHOW_CONTACT_EMAIL_ADDRESSES, true}}}};
    Send(
        Call::OPERATION, body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data& d) {
            const Json& profile = Object(d.json, Answer::PLAYER_PROFILE);
            PlayerProfile result;
            result.playerId = Text(profile, Answer::PLAYER_ID);
            result.displayName = Text(profile, Answer::DISPLAY_NAME);
            auto emails = profile.find(Answer::CONTACT_EMAIL_ADDRESSES);
            if (emails != profile.end() && emails->is_array()) {
                for (const Json& entry : *emails) {
                    // Entries that are not objects are skipped, but an object without an address
                    // still adds an empty string, so users of contactEmails should expect one.
                    if (entry.is_object()) {
                        result.contactEmails.push_back(Text(entry, Answer::EMAIL_ADDRESS));
                    }
                }
            }
            ok(result);
        },
        std::move(fail));
}

void BackendClient::AddOrUpdateContactEmail(const std::string& email, OnResult<Empty> ok,
                                            OnError fail) {
    using Call = api::AddOrUpdateContactEmail;
    Json body{{Call::Request::EMAIL_ADDRESS, email}};
    Send(
        Call::OPERATION, body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data&) { ok(Empty{}); }, std::move(fail));
}

// Hands on the name found in the answer rather than the one sent, so the caller shows what the
// service reports.
void BackendClient::UpdateUserTitleDisplayName(const std::string& displayName,
                                               OnResult<std::string> ok, OnError fail) {
    using Call = api::UpdateUserTitleDisplayName;
    Json body{{Call::Request::DISPLAY_NAME, displayName}};
    Send(
        Call::OPERATION, body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data& d) {
            ok(Text(d.json, Call::Answer::DISPLAY_NAME));
        },
        std::move(fail));
}

void BackendClient::GetFriendsList(OnResult<std::vector<FriendInfo>> ok, OnError fail) {
    using Call = api::GetFriendsList;
    using Answer = Call::Answer;
    Json body{{Call::Request::INCLUDE_FACEBOOK_FRIENDS, true},
              {Call::Request::INCLUDE_STEAM_FRIENDS, false}};
    Send(
        Call::OPERATION, body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data& d) {
            std::vector<FriendInfo> friends;
            auto list = d.json.find(Answer::FRIENDS);
            // No list, or a value that is not an array, gives an empty list through ok rather than
            // a failure.
            if (list != d.json.end() && list->is_array()) {
                for (const Json& entry : *list) {
                    if (entry.is_object()) {
                        friends.push_back(FriendInfo{Text(entry, Answer::FRIEND_PLAYER_ID),
                                                     Text(entry, Answer::USERNAME),
                                                     Text(entry, Answer::TITLE_DISPLAY_NAME)});
                    }
                }
            }
            ok(friends);
        },
        std::move(fail));
}

// Reads a time such as 1970-01-02T00:00:10Z as UTC, here 86410. Text after the seconds, such as a
// fraction or the Z, is ignored. On false, the output is left untouched.
bool BackendClient::ParseIsoTime(const std::string& text, std::int64_t* unixSeconds) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int consumed = 0;
    // The %n conversion does not count towards sscanf's result, so six means that all the date and
    // time fields were read. Second 60 is let through for leap seconds.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute,
                    &second, &consumed) != 6 ||
        month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) {
        return false;
    }
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so February 2024 is stored as 124 and 1.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    *unixSeconds = static_cast<std::int64_t>(timegm(&tm));
    return true;
}

void BackendClient::GetTime(OnResult<std::int64_t> ok, OnError fail) {
    // The callbacks are copied here, not moved: fail is needed both inside the reader and by Send
    // itself, and a move would leave one of them empty.
    Send(
        api::GetTime::OPERATION, "{}", false,
        [ok = OrNothing(ok), fail](const Data& d) {
            std::int64_t seconds = 0;
            // Unlike the other readers, this one cannot fall back to an empty value, because 0 is
            // a valid time. A missing or malformed time is therefore reported as a failure despite
            // the 200.
            if (!ParseIsoTime(Text(d.json, api::GetTime::Answer::TIME), &seconds)) {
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
    using Call = api::GetTitleData;
    Json body{{Call::Request::KEYS, keys}};
    Send(
        Call::OPERATION, body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data& d) {
            std::map<std::string, std::string> values;
            // Keys the service did not return, or whose value is not a string, are absent from the
            // map, so callers must look a key up before using it.
            for (const auto& [key, value] : Object(d.json, Call::Answer::DATA).items()) {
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
    using Call = api::GetUserData;
    using Answer = Call::Answer;
    Json body{{Call::Request::KEYS, keys}};
    Send(
        Call::OPERATION, body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data& d) {
            UserDataResult result;
            for (const auto& [key, record] : Object(d.json, Answer::DATA).items()) {
                // A key whose record is not an object is left out, while a record with missing
                // fields is kept with empty strings. The update time stays as text.
                if (record.is_object()) {
                    result.data[key] = UserDataRecord{Text(record, Answer::VALUE),
                                                      Text(record, Answer::LAST_UPDATED),
                                                      Text(record, Answer::PERMISSION)};
                }
            }
            // A version that is missing or not an unsigned number leaves dataVersion at its
            // default.
            auto version = d.json.find(Answer::DATA_VERSION);
            if (version != d.json.end() && version->is_number_unsigned()) {
                result.dataVersion = version->get<std::uint32_t>();
            }
            ok(result);
        },
        std::move(fail));
}

void BackendClient::UpdateUserData(const std::map<std::string, std::string>& data,
                                   OnResult<std::uint32_t> ok, OnError fail) {
    using Call = api::UpdateUserData;
    Json body{{Call::Request::DATA, data}};
    // The replace handler swaps invalid UTF-8 in a value for the replacement character. The plain
    // dump() of the other calls throws on such text, which here would stop the whole update from
    // being sent. The -1 keeps the output compact.
    Send(
        Call::OPERATION, body.dump(-1, ' ', false, Json::error_handler_t::replace), false,
        [ok = OrNothing(std::move(ok))](const Data& d) {
            auto version = d.json.find(Call::Answer::DATA_VERSION);
            // A result of 0 also stands for an answer that gave no usable version.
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
    using Call = api::ExecuteCloudScript;
    using Answer = Call::Answer;
    Json body{{Call::Request::FUNCTION_NAME, functionName},
              {Call::Request::GENERATE_PLAY_STREAM_EVENT, generatePlayStreamEvent}};
    // The argument is parsed so that it travels as nested JSON and not as a quoted string. An
    // empty one omits the field. Text that does not parse throws here, before anything is sent,
    // and never reaches fail.
    if (!parameterJson.empty()) {
        Json parameter = Json::parse(parameterJson, nullptr, false);
        if (parameter.is_discarded()) {
            throw std::invalid_argument("the argument of " + functionName + " is not JSON");
        }
        body[Call::Request::FUNCTION_PARAMETER] = std::move(parameter);
    }
    Send(
        Call::OPERATION, body.dump(), false,
        [ok = OrNothing(ok), fail, functionName](const Data& d) {
            // A script can fail while the HTTP call succeeds: the error then sits inside the data
            // of a 200 answer. It is routed to fail, so ok only ever sees scripts that ran
            // through.
            auto scriptError = d.json.find(Answer::ERROR);
            if (scriptError != d.json.end() && scriptError->is_object()) {
                if (fail) {
                    fail(BackendError{200, Text(*scriptError, Answer::ERROR), 0,
                                      Text(*scriptError, Answer::MESSAGE)});
                }
                return;
            }
            CloudScriptResult result;
            result.functionName = functionName;
            auto value = d.json.find(Answer::FUNCTION_RESULT);
            // The result is kept as JSON text, so a script that returns the string abc gives "abc"
            // with its quotes. A missing or null result leaves functionResult unset.
            if (value != d.json.end() && !value->is_null()) {
                result.functionResult = value->dump();
            }
            ok(result);
        },
        fail);
}

void BackendClient::UpdatePlayerStatistics(const std::map<std::string, std::int32_t>& statistics,
                                           OnResult<Empty> ok, OnError fail) {
    using Call = api::UpdatePlayerStatistics;
    // Starting from an explicit array makes an empty map send [] and not null. Each statistic
    // becomes an object with its name and value.
    Json list = Json::array();
    for (const auto& [name, value] : statistics) {
        list.push_back({{Call::Request::STATISTIC_NAME, name}, {Call::Request::VALUE, value}});
    }
    Json body{{Call::Request::STATISTICS, list}};
    Send(
        Call::OPERATION, body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data&) { ok(Empty{}); }, std::move(fail));
}

void BackendClient::WritePlayerEvent(const std::string& eventName, const std::string& bodyJson,
                                     OnResult<Empty> ok, OnError fail) {
    // An empty body stands for an event without details and is sent as {}. Parse errors give a
    // discarded value, so the object test below refuses those together with arrays and plain
    // values, by throwing before the call is sent.
    Json eventBody = Json::parse(bodyJson.empty() ? "{}" : bodyJson, nullptr, false);
    if (!eventBody.is_object()) {
        throw std::invalid_argument("the body of event " + eventName + " is not a JSON object");
    }
    using Call = api::WritePlayerEvent;
    Json body{{Call::Request::EVENT_NAME, eventName}, {Call::Request::BODY, eventBody}};
    Send(
        Call::OPERATION, body.dump(), false,
        [ok = OrNothing(std::move(ok))](const Data&) { ok(Empty{}); }, std::move(fail));
}

// Clears only this client's copy and tells the service nothing. Later calls go out with an empty
// ticket until a sign-in answers, and one that is still under way fills both fields again.
void BackendClient::ForgetAllCredentials() {
    sessionTicket_.clear();
    playFabId_.clear();
}

}  // namespace BackendComms
