#pragma once
// Private to the service's own sources: what one operation sees, and the operations by group.
// Each operation reads its JSON request, runs its transactions and answers the `data` object
// of the success envelope, or throws ApiError.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "common/api/BackendCalls.h"
#include "server/ApiError.h"
#include "server/Settings.h"
#include "server/crypto/PasswordHasher.h"
#include "server/limits/CounterStore.h"
#include "server/store/Store.h"

namespace server {

using Json = nlohmann::ordered_json;
// Request and answer field names, shared with the game's client.
namespace api = common::api;

struct OperationContext {
    store::Store& store;
    const Settings& settings;
    crypto::PasswordHasher& hasher;
    const Json& request;
    std::string playerId;  // empty for the operations that sign in
    // The ticket's hash when the operation looks its session up in its own write
    // (`SessionInWrite`); `playerId` stays empty until then.
    std::string ticketHash;
    std::int64_t now = 0;
    limits::CounterStore& counters;
    std::string peer;  // the caller's network address; empty in process
    // Set by the reward issuer when the operation's transaction records a new reward (its
    // source); counted once that transaction has committed.
    std::string issuedSource;
};

using Operation = Json (*)(OperationContext&);

// An operation whose only wait is its one write, in the parts that a caller which does not wait
// for the write runs apart: `work` inside the write, then `answer` (the envelope's `data`) once
// it committed. Preparing it checks the request and throws ApiError as the operation would;
// the parts refer to the context, which must outlive them.
struct PreparedWrite {
    std::function<void(store::Transaction&)> work;
    std::function<Json()> answer;
};
using Preparation = PreparedWrite (*)(OperationContext&);

// Request fields. A missing optional text reads as empty; a present field of the wrong type,
// or a text longer than `maxLength`, is refused with InvalidParams naming the field.
std::string RequiredText(const Json& request, const char* field, std::size_t maxLength);
std::string OptionalText(const Json& request, const char* field, std::size_t maxLength);
bool OptionalBool(const Json& request, const char* field);
// A whole number that fits 32 bits; anything else (a fraction, a number beyond the range,
// 2^64 - 1 read as -1 included) is refused with InvalidParams naming the field.
std::int64_t RequiredInt32(const Json& request, const char* field);
// For an operation that looks its session up in its own write: the first thing its work does,
// so the look-up costs no transaction of its own. Sets `c.playerId`, or throws
// NotAuthenticated (and the write takes nothing). Does nothing once `playerId` is known.
void SessionInWrite(OperationContext& c, store::Transaction& tx);
// ISO 8601 UTC with milliseconds, as the backend conventions write times.
std::string IsoTime(std::int64_t unixSeconds);

// Accounts (AccountOperations.cpp).
Json LoginWithEmailAddress(OperationContext& c);
Json RegisterPlayFabUser(OperationContext& c);
Json LoginWithCustomID(OperationContext& c);
Json LoginWithAndroidDeviceID(OperationContext& c);
Json LoginWithFacebook(OperationContext& c);
Json SendAccountRecoveryEmail(OperationContext& c);
// Ours, for the password reset page: the mailed code and a new password.
Json ResetPassword(OperationContext& c);
Json AddUsernamePassword(OperationContext& c);
Json GetAccountInfo(OperationContext& c);
Json GetPlayerProfile(OperationContext& c);
Json AddOrUpdateContactEmail(OperationContext& c);
Json UpdateUserTitleDisplayName(OperationContext& c);
Json GetFriendsList(OperationContext& c);

// Title and player data (DataOperations.cpp).
Json GetTime(OperationContext& c);
Json GetTitleData(OperationContext& c);
Json GetUserData(OperationContext& c);
Json UpdateUserData(OperationContext& c);
PreparedWrite PrepareUpdateUserData(OperationContext& c);
Json UpdatePlayerStatistics(OperationContext& c);
Json WritePlayerEvent(OperationContext& c);

// Server functions (CloudFunctions.cpp).
Json ExecuteCloudScript(OperationContext& c);
// Its success: a function that refuses or fails takes this write back, and is then answered by
// running the request as `ExecuteCloudScript`.
PreparedWrite PrepareExecuteCloudScript(OperationContext& c);

}  // namespace server
