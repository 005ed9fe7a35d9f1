// Server time, title data, the player's user data, statistics and events.
#include <climits>
#include <memory>

#include "server/Operations.h"
#include "server/limits/Limits.h"

namespace server {
namespace {

// The longest key in bytes, since KeyList compares it with std::string::size(). It is also the
// length passed for a player id named in a request and for a statistic's name.
constexpr std::size_t MAX_KEY = 100;
constexpr std::size_t MAX_KEYS_PER_READ = 100;
// The refusal text in PrepareUpdateUserData spells out this 10, so the two must change together.
constexpr std::size_t MAX_KEYS_PER_WRITE = 10;
constexpr std::size_t MAX_STATISTICS_PER_WRITE = 25;
constexpr std::size_t MAX_EVENT_NAME = 64;

// An absent or null field gives an empty list, not an error. The count is checked before any key
// is copied, and a key given twice is kept twice and counts twice towards maxKeys. One bad key
// refuses the whole list.
std::vector<std::string> KeyList(const Json& request, const char* field, std::size_t maxKeys) {
    std::vector<std::string> keys;
    auto found = request.find(field);
    if (found == request.end() || found->is_null()) {
        return keys;
    }
    if (!found->is_array()) {
        throw ApiError(errors::INVALID_PARAMS, std::string(field) + " must be a list of keys");
    }
    if (found->size() > maxKeys) {
        throw ApiError(errors::TOO_MANY_KEYS, std::string(field) + " names too many keys");
    }
    for (const auto& key : *found) {
        // The type test must stay first: get_ref<const std::string&> throws the library's own
        // error on a value that is not a string, where callers expect an ApiError.
        if (!key.is_string() || key.get_ref<const std::string&>().empty() ||
            key.get_ref<const std::string&>().size() > MAX_KEY) {
            throw ApiError(errors::INVALID_PARAMS, std::string(field) + " holds an invalid key");
        }
        keys.push_back(key.get<std::string>());
    }
    return keys;
}

// A request that names no player passes, because the operation then works on c.playerId anyway.
// Naming oneself is allowed, and any other name is refused.
void RequireOwnPlayer(const OperationContext& c) {
    std::string named = OptionalText(c.request, api::Fields::PLAYER_ID, MAX_KEY);
    if (!named.empty() && named != c.playerId) {
        throw ApiError(errors::NOT_AUTHORIZED, "Players may read only their own data");
    }
}

bool PlainName(const std::string& name) {
    // The loop variable is unsigned because std::isalnum is undefined for negative values, which a
    // plain char can hold for bytes from 0x80 up.
    for (unsigned char ch : name) {
        if (!std::isalnum(ch) && ch != '_') {
            return false;
        }
    }
    // The loop accepts an empty name without looking at anything, so emptiness is refused here.
    return !name.empty();
}

}  // namespace

Json GetTime(OperationContext& c) {
    return Json{{api::GetTime::Answer::TIME, IsoTime(c.now)}};
}

Json GetTitleData(OperationContext& c) {
    using Call = api::GetTitleData;
    auto keys = KeyList(c.request, Call::Request::KEYS, MAX_KEYS_PER_READ);
    // Starts as an object so that a read which finds nothing answers {} and not null.
    Json data = Json::object();
    c.store.Read([&](store::Transaction& tx) {
        for (const auto& [key, entry] : tx.TitleData(false, keys)) {
            data[key] = entry.value;
        }
    });
    return Json{{Call::Answer::DATA, data}};
}

Json GetUserData(OperationContext& c) {
    using Call = api::GetUserData;
    // Comes before the store is touched, so a request for another player's data costs no read.
    RequireOwnPlayer(c);
    auto keys = KeyList(c.request, Call::Request::KEYS, MAX_KEYS_PER_READ);
    Json data = Json::object();
    std::int64_t version = 0;
    // The version and the entries are read in the same transaction, so that the version answered
    // belongs to the data beside it.
    c.store.Read([&](store::Transaction& tx) {
        version = tx.UserDataVersion(c.playerId);
        for (const auto& [key, entry] : tx.UserData(c.playerId, keys)) {
            // The library turns a list of pairs that each begin with a text into an object, so
            // every key maps to an object of three fields.
            data[key] = {{Call::Answer::VALUE, entry.value},
                         {Call::Answer::LAST_UPDATED, IsoTime(entry.updated)},
                         {Call::Answer::PERMISSION, entry.permission}};
        }
    });
    return Json{{Call::Answer::DATA, data}, {Call::Answer::DATA_VERSION, version}};
}

// Checks the request and splits it in two: work makes the changes in a transaction, answer reports
// the version that work left behind. answer must therefore run after work. work also holds c by
// reference, so the context has to outlive the write.
PreparedWrite PrepareUpdateUserData(OperationContext& c) {
    using Call = api::UpdateUserData;
    // One permission covers every key set by the request; removals carry none.
    std::string permission = OptionalText(c.request, Call::Request::PERMISSION, 16);
    if (permission.empty()) {
        permission = "Private";
    }
    if (permission != "Private" && permission != "Public") {
        throw ApiError(errors::INVALID_PARAMS, "Permission must be Private or Public");
    }
    // Made whole before the write: the group commit runs the writes of a batch one after
    // another, so what a write does not need to do inside it, it does outside.
    struct Changes {
        std::vector<std::pair<std::string, std::optional<store::DataEntry>>> keys;
        std::int64_t version = 0;
    };
    // Shared by both closures, which keeps the changes alive after this method returns and carries
    // the new version from work to answer.
    auto changes = std::make_shared<Changes>();
    auto data = c.request.find(Call::Request::DATA);
    if (data != c.request.end() && !data->is_null()) {
        if (!data->is_object()) {
            throw ApiError(errors::INVALID_PARAMS, "Data must map keys to texts");
        }
        for (const auto& [key, value] : data->items()) {
            if (key.empty() || key.size() > MAX_KEY) {
                throw ApiError(errors::INVALID_PARAMS, "Data holds an invalid key");
            }
            if (value.is_null()) {
                changes->keys.emplace_back(key, std::nullopt);  // a null value removes the key
            } else if (value.is_string()) {
                // The limit applies to the decoded text in bytes, not to characters or to the
                // escaped form in the request.
                if (value.get_ref<const std::string&>().size() >
                    c.settings.limits.maxUserDataValueBytes) {
                    throw ApiError(errors::INVALID_PARAMS,
                                   "The value of " + key + " is larger than " +
                                       std::to_string(c.settings.limits.maxUserDataValueBytes) +
                                       " bytes");
                }
                changes->keys.emplace_back(
                    key, store::DataEntry{value.get<std::string>(), c.now, permission});
            } else {
                throw ApiError(errors::INVALID_PARAMS, "Data values must be texts: " + key);
            }
        }
    }
    // Removals go after the entries from Data, and work applies them in that order. A key that is
    // both set and listed for removal thus ends up removed, and it counts as two changes.
    for (auto& key : KeyList(c.request, Call::Request::KEYS_TO_REMOVE, MAX_KEYS_PER_WRITE)) {
        changes->keys.emplace_back(std::move(key), std::nullopt);
    }
    // Each source can pass on its own and still be too much together: 6 keys in Data and 5 to
    // remove make 11, which is refused here.
    if (changes->keys.size() > MAX_KEYS_PER_WRITE) {
        throw ApiError(errors::TOO_MANY_KEYS, "At most 10 keys may change in one request");
    }
    auto work = [&c, changes](store::Transaction& tx) {
        // Runs in the same transaction as the changes and ahead of them, so if it throws, none of
        // the changes below has been made.
        SessionInWrite(c, tx);
        for (const auto& [key, value] : changes->keys) {
            // An empty optional stands for a removal; an empty text is still a value and gets
            // stored.
            if (value) {
                tx.SetUserData(c.playerId, key, *value);
            } else {
                tx.DeleteUserData(c.playerId, key);
            }
        }
        // Counted after the changes: a write that only replaces keys never fails for it, and
        // a refused one takes nothing.
        if (static_cast<std::size_t>(tx.UserDataKeyCount(c.playerId)) >
            c.settings.limits.maxUserDataKeys) {
            throw ApiError(errors::TOO_MANY_KEYS,
                           "A player keeps at most " +
                               std::to_string(c.settings.limits.maxUserDataKeys) + " keys");
        }
        // Raised once per request, however many keys it changes. A request without any change
        // raises it too.
        changes->version = tx.BumpUserDataVersion(c.playerId);
    };
    auto answer = [changes] { return Json{{Call::Answer::DATA_VERSION, changes->version}}; };
    return {std::move(work), std::move(answer)};
}

// Runs the prepared write by itself. The answer is built only after Write returns, when the new
// version has been filled in.
Json UpdateUserData(OperationContext& c) {
    PreparedWrite write = PrepareUpdateUserData(c);
    c.store.Write(write.work);
    return write.answer();
}

Json UpdatePlayerStatistics(OperationContext& c) {
    using Request = api::UpdatePlayerStatistics::Request;
    auto list = c.request.find(Request::STATISTICS);
    if (list == c.request.end() || !list->is_array() || list->empty()) {
        throw ApiError(errors::INVALID_PARAMS, "Statistics must be a non-empty list");
    }
    if (list->size() > MAX_STATISTICS_PER_WRITE) {
        throw ApiError(errors::TOO_MANY_KEYS, "Too many statistics in one request");
    }
    // The whole list is checked and gathered before the write begins, so one bad item means that
    // no statistic of the request is stored.
    std::vector<std::pair<std::string, std::int64_t>> updates;
    for (const auto& item : *list) {
        if (!item.is_object()) {
            throw ApiError(errors::INVALID_PARAMS, "Each statistic is an object");
        }
        std::string name = RequiredText(item, Request::STATISTIC_NAME, MAX_KEY);
        updates.emplace_back(name, RequiredInt32(item, Request::VALUE));
    }
    c.store.Write([&](store::Transaction& tx) {
        // Applied in the order of the list, so for a name given twice the later SetStatistic call
        // comes last.
        for (const auto& [name, value] : updates) {
            tx.SetStatistic(c.playerId, name, value, c.now);
        }
    });
    return Json::object();
}

Json WritePlayerEvent(OperationContext& c) {
    using Call = api::WritePlayerEvent;
    std::string name = RequiredText(c.request, Call::Request::EVENT_NAME, MAX_EVENT_NAME);
    if (!PlainName(name)) {
        throw ApiError(errors::INVALID_EVENT_NAME, "EventName may hold letters, digits and '_'");
    }
    // An absent or null body is stored as {}.
    Json body = Json::object();
    auto found = c.request.find(Call::Request::BODY);
    if (found != c.request.end() && !found->is_null()) {
        if (!found->is_object()) {
            throw ApiError(errors::INVALID_PARAMS, "Body must be an object");
        }
        body = *found;
    }
    // Written without indentation. The replace handler puts a replacement character where a text
    // holds invalid UTF-8; the default handler would throw instead. The size check below measures
    // this text, the same one that is stored, and not the bytes that arrived.
    std::string bodyJson = body.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (bodyJson.size() > c.settings.limits.maxEventBodyBytes) {
        throw ApiError(errors::INVALID_PARAMS,
                       "An event body is at most " +
                           std::to_string(c.settings.limits.maxEventBodyBytes) + " bytes");
    }
    // The event is charged against a budget per minute and then one per day. Both come after the
    // checks of name and body, so a malformed event uses up neither, and before the insert.
    limits::Spend(c.counters, "events:" + c.playerId, c.settings.limits.eventsPerPlayerMinute,
                  c.now);
    limits::Spend(c.counters, "events:" + c.playerId, c.settings.limits.eventsPerPlayerDay, c.now);
    std::int64_t id = 0;
    c.store.Write([&](store::Transaction& tx) {
        id = tx.InsertEvent({0, c.playerId, name, bodyJson, c.now});
    });
    // The id goes out as a text, not as a JSON number.
    return Json{{Call::Answer::EVENT_ID, std::to_string(id)}};
}

}  // namespace server
