/*
 * Answers each request with an HTTP status and one JSON envelope, led by a static table that gives
 * every operation its function, its access rule and its cost. Handle passes a request through
 * Dispatch, which checks it, runs the operation and turns whatever is thrown from the access check
 * onwards into a refusal. Start is the second way in, for table rows with a `prepare` function: it
 * hands the write to the store and leaves the answer to a later Resume, and what it declines goes
 * to Handle. An operation learns its player from the ticket's hash, looked up either before it
 * runs or inside its own write. The field readers throw ApiError, so operations need no error
 * returns.
 */
#include "server/Service.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <mutex>
#include <unordered_map>

#include "common/api/BackendCalls.h"
#include "common/json/Limits.h"
#include "server/JsonReader.h"
#include "server/Operations.h"
#include "server/crypto/Secrets.h"
#include "server/crypto/SocialToken.h"
#include "server/monitor/ServerLog.h"
#include "server/monitor/ServiceMetrics.h"

namespace server {
namespace {

namespace api = common::api;

// Decides what Dispatch checks before it runs an operation, and whether Handle counts its
// refusals: those of SignIn and Token are counted, those of the two session kinds are not.
enum class Access {
    SignIn,   // sign-in, registration, recovery: no ticket, and the request names the title
    Token,    // no ticket: the request carries its own one-time credential
    Session,  // a valid session ticket; the operation acts on its player
    // As Session, but the operation always writes and looks the session up first thing in its
    // write (SessionInWrite) instead of in a read of its own. Its answers are the same: a bad
    // or expired ticket is refused before any other refusal, and the write takes nothing.
    SessionInWrite,
};

// What an operation costs beyond its transactions: a password hash (Argon2id, tens of
// milliseconds and 64 MiB at the production cost) sends the request to the front's own bounded
// lane instead of a request thread.
enum class Cost { Plain, PasswordHash };

// One row of the table. The defaults let a plain operation be listed with its function and access
// alone; without `prepare`, Start answers false for it.
struct OperationEntry {
    Operation run;
    Access access;
    Cost cost = Cost::Plain;
    // Set for the operations whose only wait is their write: `Service::Start` runs them
    // without waiting for it.
    Preparation prepare = nullptr;
};

// Built on the first call and constant from then on, so threads read it without a lock (C++ makes
// the initialisation of a local static thread-safe). The name must match exactly, case included.
// Routing, the password lane, the refusal count and the list of names all read this table, so they
// cannot disagree about an operation.
const std::unordered_map<std::string, OperationEntry>& Operations() {
    static const std::unordered_map<std::string, OperationEntry> table = {
        {api::LoginWithEmailAddress::OPERATION,
         {LoginWithEmailAddress, Access::SignIn, Cost::PasswordHash}},
        {api::RegisterPlayFabUser::OPERATION,
         {RegisterPlayFabUser, Access::SignIn, Cost::PasswordHash}},
        {api::LoginWithCustomID::OPERATION, {LoginWithCustomID, Access::SignIn}},
        {api::LoginWithAndroidDeviceID::OPERATION, {LoginWithAndroidDeviceID, Access::SignIn}},
        {api::LoginWithFacebook::OPERATION, {LoginWithFacebook, Access::SignIn}},
        {api::SendAccountRecoveryEmail::OPERATION, {SendAccountRecoveryEmail, Access::SignIn}},
        {api::ResetPassword::OPERATION, {ResetPassword, Access::Token, Cost::PasswordHash}},
        {api::AddUsernamePassword::OPERATION,
         {AddUsernamePassword, Access::Session, Cost::PasswordHash}},
        {api::GetAccountInfo::OPERATION, {GetAccountInfo, Access::Session}},
        {api::GetPlayerProfile::OPERATION, {GetPlayerProfile, Access::Session}},
        {api::AddOrUpdateContactEmail::OPERATION, {AddOrUpdateContactEmail, Access::Session}},
        {api::UpdateUserTitleDisplayName::OPERATION, {UpdateUserTitleDisplayName, Access::Session}},
        {api::GetFriendsList::OPERATION, {GetFriendsList, Access::Session}},
        {api::GetTime::OPERATION, {GetTime, Access::Session}},
        {api::GetTitleData::OPERATION, {GetTitleData, Access::Session}},
        {api::GetUserData::OPERATION, {GetUserData, Access::Session}},
        {api::UpdateUserData::OPERATION,
         {UpdateUserData, Access::SessionInWrite, Cost::Plain, PrepareUpdateUserData}},
        {api::ExecuteCloudScript::OPERATION,
         {ExecuteCloudScript, Access::SessionInWrite, Cost::Plain, PrepareExecuteCloudScript}},
        {api::UpdatePlayerStatistics::OPERATION, {UpdatePlayerStatistics, Access::Session}},
        {api::WritePlayerEvent::OPERATION, {WritePlayerEvent, Access::Session}},
    };
    return table;
}

// The envelope's status word. A status without a case reads as InternalServerError, even a 4xx
// such as 409, so an error kind with a new status needs a case here too.
const char* StatusText(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "BadRequest";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "NotFound";
        case 413:
            return "PayloadTooLarge";
        case 429:
            return "TooManyRequests";
        case 431:
            return "RequestHeaderFieldsTooLarge";
        case 503:
            return "ServiceUnavailable";
        default:
            return "InternalServerError";
    }
}

// Shared by every place that looks a ticket up, so the answer reads the same whether the session
// was checked before the operation or in its write.
constexpr const char* INVALID_TICKET_MESSAGE = "The session ticket is not valid or has expired";

// Unix time in whole seconds, the fraction dropped; stands in when the settings bring no clock.
std::int64_t SystemClock() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Internal failures are logged with the operation only: request bodies may hold passwords.
// The message is our own or the database's, cut short; the log escapes what it holds.
void LogFailure(const Settings& settings, const std::string& operation, const char* what) {
    // The smaller of the two lengths keeps the copy inside the text: a message of 30 bytes is
    // taken whole, one of 500 stops after 200.
    std::string detail(what, std::min<std::size_t>(std::strlen(what), 200));
    if (settings.log != nullptr) {
        settings.log->Write(monitor::LogLevel::Error, "operation failed",
                            {{"operation", operation}, {"detail", detail}});
        return;
    }
    // Requests fail on several threads at once; one mutex for the whole process keeps their lines
    // on standard error from running into each other.
    static std::mutex logMutex;
    std::lock_guard lock(logMutex);
    std::cerr << "[error] " << operation << " failed: " << detail << '\n';
}

}  // namespace

// A missing field, a null and an empty string are all refused as required, because OptionalText
// returns an empty text for each. Wrong type and excess length keep the messages given there. A
// text of spaces passes.
std::string RequiredText(const Json& request, const char* field, std::size_t maxLength) {
    std::string text = OptionalText(request, field, maxLength);
    if (text.empty()) {
        throw ApiError(errors::INVALID_PARAMS, std::string(field) + " is required");
    }
    return text;
}

// The limit counts bytes, not characters, and is inclusive: with 64, a text of 64 bytes passes and
// 65 are refused, and an "é" in UTF-8 uses two. The caller cannot tell an absent field from an
// empty one.
std::string OptionalText(const Json& request, const char* field, std::size_t maxLength) {
    auto found = request.find(field);
    if (found == request.end() || found->is_null()) {
        return {};
    }
    if (!found->is_string()) {
        throw ApiError(errors::INVALID_PARAMS, std::string(field) + " must be a string");
    }
    // Taken by reference, so an overlong text is refused before anything is copied.
    const auto& text = found->get_ref<const std::string&>();
    if (text.size() > maxLength) {
        throw ApiError(errors::INVALID_PARAMS, std::string(field) + " is too long");
    }
    return text;
}

// Accepts −2147483648 to 2147483647; 2147483648, a missing field, a null and a number held as
// floating point are refused. The result is 64 bits wide, so a caller can add or negate it without
// overflowing 32 bits.
std::int64_t RequiredInt32(const Json& request, const char* field) {
    auto found = request.find(field);
    // An unsigned number is checked as unsigned: 2^64 - 1 must not read as -1.
    bool fits = found != request.end() &&
                (found->is_number_unsigned()
                     ? found->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                     : found->is_number_integer() && found->get<std::int64_t>() >= INT32_MIN &&
                           found->get<std::int64_t>() <= INT32_MAX);
    if (!fits) {
        throw ApiError(errors::INVALID_PARAMS, std::string(field) + " must be a 32-bit integer");
    }
    return found->get<std::int64_t>();
}

// Strict about type: 0, 1 and "true" are refused, not read as truth values. Absent and null both
// mean false.
bool OptionalBool(const Json& request, const char* field) {
    auto found = request.find(field);
    if (found == request.end() || found->is_null()) {
        return false;
    }
    if (!found->is_boolean()) {
        throw ApiError(errors::INVALID_PARAMS, std::string(field) + " must be true or false");
    }
    return found->get<bool>();
}

// To be called before anything else in an operation's write. The look-up shares the write's
// transaction, so the session and the changes are seen in one state. When Dispatch has already
// found the player there is nothing to do. Setting `playerId` also tells Dispatch afterwards that
// the ticket stood.
void SessionInWrite(OperationContext& c, store::Transaction& tx) {
    if (!c.playerId.empty()) {
        return;
    }
    auto player = tx.SessionPlayer(c.ticketHash, c.now);
    if (!player) {
        throw ApiError(errors::NOT_AUTHENTICATED, INVALID_TICKET_MESSAGE);
    }
    c.playerId = *player;
}

// UTC with a fixed ".000", since the input has whole seconds: 0 gives 1970-01-01T00:00:00.000Z.
std::string IsoTime(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    // The reentrant form fills our own `utc`; plain gmtime may share one buffer between threads.
    gmtime_r(&t, &utc);
    // A four-digit year takes 24 characters and the closing zero, 25 in all.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &utc);
    return text;
}

struct Service::Impl {
    // The hasher must read the member `settings`, because `set` has been moved from by then. That
    // works because members are initialised in the order they are declared: store, settings,
    // hasher. Keep that order.
    Impl(store::Store& s, Settings set)
        : store(s),
          settings(std::move(set)),
          hasher(settings.passwordCost, settings.parallelPasswordHashes) {
        // From here on the clock can be called and the counters dereferenced without a check, as
        // Dispatch and StartedCall do.
        if (!settings.clock) {
            settings.clock = SystemClock;
        }
        if (!settings.counters) {
            settings.counters = limits::NewStoreCounterStore(store);
        }
    }
    store::Store& store;
    Settings settings;
    crypto::PasswordHasher hasher;
};

Service::Service(store::Store& store, Settings settings)
    : impl_(std::make_unique<Impl>(store, std::move(settings))) {
    // Throws when libsodium cannot start, so the failure shows when the service is built and not
    // at the first ticket.
    crypto::EnsureSodium();
}

// Defined here because unique_ptr can delete Impl only where its type is complete.
Service::~Service() = default;

// False for an unknown name, so such a request takes the ordinary way and is refused by Dispatch.
bool Service::HashesPassword(const std::string& operation) {
    auto entry = Operations().find(operation);
    return entry != Operations().end() && entry->second.cost == Cost::PasswordHash;
}

const Settings& Service::GetSettings() const {
    return impl_->settings;
}

std::vector<std::string> Service::OperationNames() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : Operations()) {
        names.push_back(name);
    }
    // The table's own order is unspecified; sorting makes the list the same on each run.
    std::sort(names.begin(), names.end());
    return names;
}

// The answer keeps `name` as a pointer, so it must outlive the answer: pass a literal or another
// static text, not the c_str() of a local string. A wait of 0 or less leaves the retry field out
// of the envelope.
Answer Service::ErrorAnswer(int httpStatus, const char* name, int code, const std::string& msg,
                            std::int64_t retryAfterSeconds) {
    Json body = {{api::Envelope::CODE, httpStatus},
                 {api::Envelope::STATUS, StatusText(httpStatus)}};
    if (retryAfterSeconds > 0) {
        body[api::Envelope::RETRY_AFTER_SECONDS] = retryAfterSeconds;
    }
    body[api::Envelope::ERROR] = name;
    body[api::Envelope::ERROR_CODE] = code;
    body[api::Envelope::ERROR_MESSAGE] = msg;
    return {httpStatus, body.dump(), name, retryAfterSeconds};
}

// Touches neither the store nor a session, so it answers even while the database does not. The
// time comes from the same clock that requests are judged by.
Answer Service::Reachability() const {
    Json body = {
        {api::Envelope::CODE, 200},
        {api::Envelope::STATUS, "OK"},
        {api::Envelope::DATA, {{api::GetTime::Answer::TIME, IsoTime(impl_->settings.clock())}}}};
    return {200, body.dump()};
}

namespace {

// Writing the JSON out throws when a string in it is not valid UTF-8, which is why both callers
// keep this call inside a try.
Answer Success(Json data) {
    Json envelope = {{api::Envelope::CODE, 200},
                     {api::Envelope::STATUS, "OK"},
                     {api::Envelope::DATA, std::move(data)}};
    return {200, envelope.dump()};
}

}  // namespace

// A request started without waiting for its write: what its parts refer to, kept until it is
// answered.
struct StartedCall {
    // `body` is declared before `context`, which is built from it, so the order of the members
    // matters. The context starts with the ticket's hash and no player, which makes SessionInWrite
    // look the session up inside the write. The clock is read once, so the whole request is judged
    // at one time.
    StartedCall(Service::Impl& impl, Json parsed, const Request& request)
        : operation(request.operation),
          body(std::move(parsed)),
          context{impl.store,
                  impl.settings,
                  impl.hasher,
                  body,
                  {},
                  crypto::HashSecret(request.ticket),
                  impl.settings.clock(),
                  *impl.settings.counters,
                  request.peer,
                  {}} {}
    std::string operation;
    Json body;
    OperationContext context;
    // Set by Start after construction: `work` runs in the store's transaction, `answer` makes the
    // data once that is done.
    PreparedWrite write;
};

// Words no refusal before the write: a missing ticket, a large body, an unknown name or unreadable
// JSON just gives false, and Handle judges the request from the beginning. False is returned only
// before the write is handed over, so a request is not both started here and handled again by
// mistake.
bool Service::Start(const Request& request, std::function<void(Resume)> committed) {
    if (!impl_->store.WritesWithoutWaiting() || request.ticket.empty() ||
        request.body.size() > impl_->settings.limits.maxRequestBytes) {
        return false;
    }
    auto entry = Operations().find(request.operation);
    if (entry == Operations().end() || entry->second.prepare == nullptr) {
        return false;
    }
    std::optional<Json> parsed = ReadJson(request.body, common::json::MAX_NESTING);
    if (!parsed || !parsed->is_object()) {
        return false;
    }
    // Shared because both callbacks and the later Resume hold it; it lives until the last of them
    // is gone.
    auto call = std::make_shared<StartedCall>(*impl_, std::move(*parsed), request);
    try {
        // Given the context inside `call`, not a local one, so whatever the prepared write refers
        // to lasts until the answer.
        call->write = entry->second.prepare(call->context);
    } catch (const std::exception&) {
        return false;  // refused before its write: answered the ordinary way, ticket first
    }
    // From here on the result is true, whatever becomes of the write. The first function runs
    // inside the transaction, the second when it has ended, with a null exception_ptr on success.
    // The Resume captures `this`, so the service must outlive it.
    impl_->store.WriteThen(
        [call](store::Transaction& tx) { call->write.work(tx); },
        [this, call, committed = std::move(committed)](std::exception_ptr error) {
            // Only the fact of a failure is kept, since Handle will find its reason anew. Building
            // and writing out the answer waits inside the Resume, which keeps this callback quick.
            committed([this, call, failed = static_cast<bool>(error)]() -> std::optional<Answer> {
                if (failed) {
                    return std::nullopt;
                }
                // As Dispatch answers an answer that cannot be written out.
                try {
                    // The write is already done here, so a failure must be answered as an error
                    // and not as none: none would send the request through Handle and apply the
                    // write a second time.
                    return Success(call->write.answer());
                } catch (const Json::exception&) {
                    return ErrorAnswer(errors::INVALID_PARAMS.httpStatus,
                                       errors::INVALID_PARAMS.name, errors::INVALID_PARAMS.code,
                                       "A field has the wrong type");
                } catch (const std::exception& e) {
                    LogFailure(impl_->settings, call->operation, e.what());
                    return ErrorAnswer(errors::INTERNAL_SERVER_ERROR.httpStatus,
                                       errors::INTERNAL_SERVER_ERROR.name,
                                       errors::INTERNAL_SERVER_ERROR.code,
                                       "The server could not complete the request");
                }
            });
        });
    return true;
}

Answer Service::Handle(const Request& request) {
    Answer answer = Dispatch(request);
    // Refused sign-ins, registrations and resets, by the refusal's name: a rise of one reason
    // (wrong passwords, unknown titles) is what an operator watches for.
    if (answer.httpStatus >= 400 && answer.httpStatus < 500 && impl_->settings.metrics != nullptr) {
        // Looked up again because the answer does not say which operation it was. An unknown name
        // has no row and is not counted.
        auto entry = Operations().find(request.operation);
        if (entry != Operations().end() && entry->second.access != Access::Session &&
            entry->second.access != Access::SessionInWrite) {
            impl_->settings.metrics->CountSignInRefusal(answer.error);
        }
    }
    return answer;
}

// The checks run from cheap to dear, and the first that fails gives the answer: the name, the
// size, the JSON, the title or ticket, then the operation itself.
Answer Service::Dispatch(const Request& request) {
    auto refuse = [](const ErrorKind& kind, const std::string& message,
                     std::int64_t retryAfter = 0) {
        return ErrorAnswer(kind.httpStatus, kind.name, kind.code, message, retryAfter);
    };
    auto entry = Operations().find(request.operation);
    if (entry == Operations().end()) {
        return refuse(errors::INVALID_API_ENDPOINT, "No such operation: " + request.operation);
    }
    // Stands before the parser, so an oversized body costs one comparison. A body of exactly the
    // limit passes.
    if (request.body.size() > impl_->settings.limits.maxRequestBytes) {
        return refuse(errors::BODY_TOO_LARGE, "The request body is too large");
    }
    // An empty body reads as an empty object; the body is parsed where it lies, not copied.
    // The reader refuses a text nested past the limit (the JSON library copies and writes
    // nested values recursively); only a refused text is looked at again, to say why.
    std::optional<Json> parsed = request.body.empty()
                                     ? std::optional<Json>(Json::object())
                                     : ReadJson(request.body, common::json::MAX_NESTING);
    if (!parsed) {
        // An empty `why` means that no limit was passed and the text is simply not JSON; the next
        // check answers that.
        if (std::string why = common::json::ExceedsLimits(
                request.body, {impl_->settings.limits.maxRequestBytes, common::json::MAX_NESTING});
            !why.empty()) {
            return refuse(errors::INVALID_JSON_CONTENT, "The request body is refused: " + why);
        }
    }
    // Valid JSON of another kind, such as [1] or 5, stops here, so operations can look fields up
    // without asking what the body is.
    if (!parsed || !parsed->is_object()) {
        return refuse(errors::INVALID_JSON_CONTENT, "The request body is not a JSON object");
    }
    const Json& body = *parsed;
    const Access access = entry->second.access;
    OperationContext context{impl_->store,
                             impl_->settings,
                             impl_->hasher,
                             body,
                             {},
                             {},
                             impl_->settings.clock(),
                             *impl_->settings.counters,
                             request.peer,
                             {}};
    // An operation that looks its session up in its own write may refuse or fail before that
    // write: a bad ticket is still what it answers then, as when the session comes first.
    // Empty when the session stands (or was already looked up).
    auto refusedTicket = [&]() -> std::optional<Answer> {
        // A player already set means that the write found the ticket good, so no second look-up is
        // made.
        if (access != Access::SessionInWrite || !context.playerId.empty()) {
            return std::nullopt;
        }
        try {
            std::optional<std::string> player;
            impl_->store.Read([&](store::Transaction& tx) {
                player = tx.SessionPlayer(context.ticketHash, context.now);
            });
            if (!player) {
                return refuse(errors::NOT_AUTHENTICATED, INVALID_TICKET_MESSAGE);
            }
        } catch (const std::exception& e) {
            // With the look-up itself failing, the ticket is unproven, so the operation's own
            // result is held back and an internal error is answered.
            LogFailure(impl_->settings, request.operation, e.what());
            return refuse(errors::INTERNAL_SERVER_ERROR,
                          "The server could not complete the request");
        }
        return std::nullopt;
    };
    try {
        // Access::Token matches neither branch: the operation runs without a player and has to
        // check the credential in its body itself.
        if (access == Access::SignIn) {
            // A title id that is not a string or is over 64 bytes throws here and is refused as a
            // bad parameter; a missing one reads as empty and is compared like any other.
            if (OptionalText(body, api::SignInRequest::TITLE_ID, 64) != impl_->settings.titleId) {
                return refuse(errors::INVALID_TITLE_ID, "This server does not serve that title");
            }
        } else if (access == Access::Session || access == Access::SessionInWrite) {
            if (request.ticket.empty()) {
                return refuse(errors::NOT_AUTHENTICATED, "This operation needs a session ticket");
            }
            std::string hash = crypto::HashSecret(request.ticket);
            if (access == Access::SessionInWrite) {
                context.ticketHash = std::move(hash);
            } else {
                std::optional<std::string> player;
                impl_->store.Read(
                    [&](store::Transaction& tx) { player = tx.SessionPlayer(hash, context.now); });
                if (!player) {
                    return refuse(errors::NOT_AUTHENTICATED, INVALID_TICKET_MESSAGE);
                }
                context.playerId = *player;
            }
        }
        Json data = entry->second.run(context);
        // An operation may return without having reached its write; its data must not go out until
        // the ticket has been checked.
        if (auto refused = refusedTicket()) {
            return *refused;
        }
        return Success(std::move(data));
    } catch (const ApiError& e) {
        // Example: a bad ticket comes with a bad field, and the operation refuses the field first.
        // The look-up then replaces that refusal with NOT_AUTHENTICATED; with a good ticket the
        // field's refusal stands. A refusal that is already NOT_AUTHENTICATED needs no look-up.
        if (e.Kind().code != errors::NOT_AUTHENTICATED.code) {
            if (auto refused = refusedTicket()) {
                return *refused;
            }
        }
        return refuse(e.Kind(), e.what(), e.RetryAfterSeconds());
    } catch (const Json::exception& e) {
        if (auto refused = refusedTicket()) {
            return *refused;
        }
        // This handler has to stand before the one for std::exception, from which the JSON
        // exceptions derive; otherwise a wrong type would be logged and answered as a server
        // error.
        return refuse(errors::INVALID_PARAMS, "A field has the wrong type");
    } catch (const std::exception& e) {
        if (auto refused = refusedTicket()) {
            return *refused;
        }
        // The detail goes to the log alone; the client gets a fixed text.
        LogFailure(impl_->settings, request.operation, e.what());
        return refuse(errors::INTERNAL_SERVER_ERROR, "The server could not complete the request");
    }
}

}  // namespace server
