// "ExecuteCloudScript": the game's ten named server functions. Each runs in one write
// transaction, so a refused or failed function takes nothing (no stock, no money, no code).
// A function that refuses answers success at the HTTP level with `Error` set in the result
// (the backend conventions for server functions); a malformed request is refused outright.
//
// The functions check what the game claims against what its own reports make plausible,
// without playing the game's rules again: a tile's reward needs the tile owned at the level
// that asks for it in the player's last saved record, a zone's reward every tile of the zone
// owned, a chance reward a save since the previous one (one per landing) and a daily bound;
// reported balances may not grow faster than play allows; orders have a daily bound. Each
// refusal is counted (the event "server_function_refused", `admin events`).
#include <algorithm>
#include <climits>
#include <memory>
#include <unordered_map>

#include "common/api/ServerFunctionCalls.h"
#include "server/Operations.h"
#include "server/RewardIssuer.h"
#include "server/SavedRecord.h"
#include "server/limits/Limits.h"
#include "server/monitor/ServiceMetrics.h"

namespace server {
namespace {

namespace api = common::api;
namespace fn = common::api::functions;

constexpr std::size_t MAX_CODE = 64;
constexpr std::int64_t DAY = 24 * 60 * 60;
constexpr std::int64_t MAX_REFUSALS_RECORDED = 100;
// The game asks for a tile's level-3 reward as the tile rises from level 2 (the answer
// completes the rise), so level 2 in the last save is what a claim needs.
constexpr std::int64_t LEVEL_ASKING_FOR_REWARD = 2;

// A claim the player's own reports do not support. `reason` names the check for the count.
class Refusal : public ApiError {
public:
    Refusal(const ErrorKind& kind, std::string reason, const std::string& message,
            std::int64_t retryAfterSeconds = 0)
        : ApiError(kind, message, retryAfterSeconds), reason_(std::move(reason)) {}
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

std::int64_t DayStart(std::int64_t now) {
    return now - ((now % DAY) + DAY) % DAY;
}

// At most `limit.count` rewards in slots starting with `slotPrefix` in the current UTC day.
void RequireDailyRoom(store::Transaction& tx, const OperationContext& c,
                      const std::string& slotPrefix, const limits::RateLimit& limit,
                      const char* reason) {
    if (limit.count > 0 && tx.IssuedCount(c.playerId, slotPrefix, DayStart(c.now)) >= limit.count) {
        throw Refusal(errors::TOO_MANY_REQUESTS, reason, "The daily limit is reached",
                      DayStart(c.now) + DAY - c.now);
    }
}

SavedRecord RequireSavedRecord(store::Transaction& tx, const OperationContext& c) {
    auto record = LastSavedRecord(tx, c.playerId);
    if (!record) {
        throw Refusal(errors::NOT_AUTHORIZED, "no_saved_record",
                      "The player has no saved record that earns this reward");
    }
    return *record;
}

// The ten fields of the store catalogue, in the order the game reads them.
constexpr const char* CATALOGUE_FIELDS[] = {"ZEVIREZOVI",
                                            "DIDOZARI",
                                            "DizaZureveduRS_Batch1",
                                            "DizaZureveduRS_Batch2",
                                            "DizaZureveduRS_Batch3",
                                            "DizaZureveduRS_Batch4",
                                            "DadeRizadodoRS1",
                                            "DadeRizadodoRS2",
                                            "DadeRizadodoRS3",
                                            "FATFreqRewardsShop"};

struct FunctionCall {
    OperationContext& c;
    store::Transaction& tx;
    const Json& argument;  // always an object
};

using Function = Json (*)(FunctionCall&);

// A reported balance may rise over the last report by one save's gain plus the hourly gain for the
// time since; the first report is measured from the starting balances and the account's
// creation. A refused report leaves the last one in place, so honest play that earned more
// while offline is taken once the time since has caught up with it.
void RequirePlausibleGrowth(FunctionCall& f, const store::Balances& reported) {
    const Settings& s = f.c.settings;
    auto last = f.tx.ReportedBalances(f.c.playerId);
    store::Balances base = s.startingBalances;
    std::int64_t since = f.c.now;
    if (last) {
        base = *last;
        since = last->updated;
    } else if (auto account = f.tx.FindAccount(store::AccountKey::PlayerId, f.c.playerId)) {
        since = account->created;
    }
    const std::int64_t elapsed = std::max<std::int64_t>(0, f.c.now - since);
    auto allowed = [&](std::int64_t from, std::int64_t perReport, std::int64_t perHour) {
        return from + perReport + perHour * elapsed / 3600;
    };
    if (reported.money >
            allowed(base.money, s.balanceGainPerReport.money, s.balanceGainPerHour.money) ||
        reported.rolls >
            allowed(base.rolls, s.balanceGainPerReport.rolls, s.balanceGainPerHour.rolls) ||
        reported.rides >
            allowed(base.rides, s.balanceGainPerReport.rides, s.balanceGainPerHour.rides)) {
        throw Refusal(errors::INVALID_PARAMS, "balance_growth",
                      "The reported balances grew faster than play allows");
    }
}

Json SendToFrontend(FunctionCall& f) {
    store::Balances change = f.tx.DeliverPushed(f.c.playerId);
    // What the operator gives counts as play: the next report may carry it.
    if (auto reported = f.tx.ReportedBalances(f.c.playerId);
        reported && (change.money != 0 || change.rolls != 0 || change.rides != 0)) {
        reported->money += change.money;
        reported->rolls += change.rolls;
        reported->rides += change.rides;
        f.tx.SetReportedBalances(f.c.playerId, *reported, reported->updated);
    }
    Json result = Json::object();
    if (change.money != 0) {
        result[fn::SendToFrontend::Result::MONEY_CHANGE] = change.money;
    }
    if (change.rolls != 0) {
        result[fn::SendToFrontend::Result::ROLL_CHANGE] = change.rolls;
    }
    if (change.rides != 0) {
        result[fn::SendToFrontend::Result::RIDE_CHANGE] = change.rides;
    }
    return result.empty() ? Json(nullptr) : result;
}

// The notice names the player by the id the device stored, which may be another of the
// player's sign-ins or empty; the caller's own ticket decides whose changes close. It never
// fails on the id: the game repeats a failed notice at once, for as long as it fails.
Json ChangeCompleted(FunctionCall& f) {
    f.tx.CompletePushed(f.c.playerId, f.c.now);
    return nullptr;
}

Json ReportInventory(FunctionCall& f) {
    // Any 32-bit balance is taken as reported: the game's own rules may leave one below zero
    // (a pushed change larger than the balance), and a save must not fail for it. A balance
    // below zero simply buys nothing.
    using Argument = fn::ReportInventory::Argument;
    store::Balances reported{RequiredInt32(f.argument, Argument::MONEY),
                             RequiredInt32(f.argument, Argument::DICE_ROLLS),
                             RequiredInt32(f.argument, Argument::RIDES)};
    RequirePlausibleGrowth(f, reported);
    f.tx.SetReportedBalances(f.c.playerId, reported, f.c.now);
    return nullptr;
}

Json TileReward(FunctionCall& f) {
    using Argument = fn::TileReward::Argument;
    std::string tile = RequiredText(f.argument, Argument::REWARD_TILE_CODE, MAX_CODE);
    auto newPlayer = f.argument.find(Argument::NEW_PLAYER);
    std::string poolName = tile;
    if (newPlayer != f.argument.end() && !newPlayer->is_null()) {
        if (!newPlayer->is_boolean()) {
            throw ApiError(errors::INVALID_PARAMS, "NewPlayer must be true or false");
        }
        // The two-part tiles: the new-player part and the main part are separate rewards.
        poolName = newPlayer->get<bool>() ? tile + "/NewPlayer" : tile;
    }
    if (TileCodeLevel(RequireSavedRecord(f.tx, f.c), tile) < LEVEL_ASKING_FOR_REWARD) {
        throw Refusal(errors::NOT_AUTHORIZED, "tile_level",
                      "The last saved record does not hold tile " + tile + " at level 2 or 3");
    }
    Json pools = InternalData(f.tx, "TileRewardPools");
    Json pool = pools.is_object() && pools.contains(poolName) ? pools[poolName] : Json(nullptr);
    return IssueFromPool(f.c, f.tx, pool, {"L3:" + poolName, tile, "L3", false});
}

Json ZoneReward(FunctionCall& f) {
    std::string zone =
        RequiredText(f.argument, fn::ZoneReward::Argument::REWARD_TILE_CODE, MAX_CODE);
    Json pools = InternalData(f.tx, "ZoneRewardPools");
    Json pool = pools.is_object() && pools.contains(zone) ? pools[zone] : Json(nullptr);
    // The zone's tiles are listed with its pool ("ownedTiles"); each must be owned.
    if (pool.is_object() && pool.contains("ownedTiles") && pool["ownedTiles"].is_array()) {
        SavedRecord record = RequireSavedRecord(f.tx, f.c);
        for (const auto& id : pool["ownedTiles"]) {
            auto owned =
                id.is_string() ? record.tiles.find(id.get<std::string>()) : record.tiles.end();
            if (owned == record.tiles.end() || owned->second < 1) {
                throw Refusal(errors::NOT_AUTHORIZED, "zone_incomplete",
                              "The last saved record does not complete zone " + zone);
            }
        }
    }
    return IssueFromPool(f.c, f.tx, pool, {"ZONE:" + zone, zone, "ZONE", false});
}

Json ChanceReward(FunctionCall& f) {
    // Each chance reward comes to a player once: the slot is "chance:" and the picked key.
    // A landing saves the record, so one reward per landing is one per save.
    SavedRecord record = RequireSavedRecord(f.tx, f.c);
    if (f.tx.IssuedCount(f.c.playerId, "chance:", record.updated) > 0) {
        throw Refusal(errors::NOT_AUTHORIZED, "chance_per_landing",
                      "A chance reward was already given since the last save");
    }
    RequireDailyRoom(f.tx, f.c, "chance:", f.c.settings.limits.chanceRewardsPerPlayerDay,
                     "chance_per_day");
    return IssueFromPool(f.c, f.tx, InternalData(f.tx, "ChanceRewardPool"),
                         {"chance:", "", "chance", true});
}

Json CatalogueEntry(const Json& catalogue, const Json& texts, store::Transaction& tx,
                    const char* field) {
    if (!catalogue.is_object() || !catalogue.contains(field) || !catalogue[field].is_object()) {
        return "";
    }
    const Json& item = catalogue[field];
    std::string key = item.value("Keys", "");
    auto stock = tx.Stock(key);
    Json reward = RewardObject(texts, key);
    reward["source"] = "STORE";
    Json entry = {
        {"Keys", key},
        {"Quantity", !stock || *stock < 0 ? std::string("Unlimited") : std::to_string(*stock)},
        {"Desc", item.value("Desc", "")},
        {"TnC", item.value("TnC", "")},
        {"Price", item.value("Price", 0)},
        {"attachedRwd", reward},
        {"attachedPartner", item.value("partner", Json::object())}};
    return entry.dump();
}

Json StoreCatalogue(FunctionCall& f) {
    Json catalogue = InternalData(f.tx, "StoreCatalogue");
    Json texts = InternalData(f.tx, "RewardTexts");
    Json result = Json::object();
    for (const char* field : CATALOGUE_FIELDS) {
        result[field] = CatalogueEntry(catalogue, texts, f.tx, field);
    }
    return result;
}

Json Order(FunctionCall& f) {
    std::string key = RequiredText(f.argument, fn::Order::Argument::ORDER_KEY, MAX_CODE);
    std::string slot = "STORE:" + key;
    if (auto issued = f.tx.IssuedReward(f.c.playerId, slot)) {
        return Json::parse(*issued);  // a retried order answers the reward it already bought
    }
    Json catalogue = InternalData(f.tx, "StoreCatalogue");
    const Json* item = nullptr;
    for (const char* field : CATALOGUE_FIELDS) {
        if (catalogue.is_object() && catalogue.contains(field) && catalogue[field].is_object() &&
            catalogue[field].value("Keys", "") == key) {
            item = &catalogue[field];
            break;
        }
    }
    if (item == nullptr) {
        throw ApiError(errors::ITEM_NOT_FOUND, "The store has no item " + key);
    }
    RequireDailyRoom(f.tx, f.c, "STORE:", f.c.settings.limits.ordersPerPlayerDay, "orders_per_day");
    std::int64_t price = item->value("Price", std::int64_t{0});
    auto balances = f.tx.ReportedBalances(f.c.playerId);
    if (!balances || balances->money < price) {
        throw ApiError(errors::INSUFFICIENT_FUNDS, "The wallet holds less than the price");
    }
    if (!f.tx.TakeStock(key)) {
        throw ApiError(errors::OUT_OF_STOCK, "The item is sold out");
    }
    // The game takes the price on the device after this answer; until its next report the
    // server counts it as spent, so a second order cannot spend the same money. The report's
    // time stays: a report right after cannot bring the money back beyond what play allows.
    balances->money -= price;
    f.tx.SetReportedBalances(f.c.playerId, *balances, balances->updated);
    Json rewardTemplate = item->value("reward", Json::object());
    rewardTemplate["rewardKey"] = key;
    return IssueTemplate(f.c, f.tx, rewardTemplate, {slot, "", "STORE", false});
}

Json LastRewardTextChange(FunctionCall& f) {
    auto data = f.tx.TitleData(true, {"RewardTexts"});
    auto found = data.find("RewardTexts");
    return Json{{fn::LastRewardTextChange::Result::DATE_TIME,
                 found == data.end() ? 0 : found->second.updated}};
}

Json RewardInfo(FunctionCall& f) {
    std::string key = RequiredText(f.argument, fn::RewardInfo::Argument::REWARD_KEY, MAX_CODE);
    Json texts = InternalData(f.tx, "RewardTexts");
    if (!texts.is_object() || !texts.contains(key)) {
        throw ApiError(errors::ITEM_NOT_FOUND, "No reward has the key " + key);
    }
    return RewardObject(texts, key);
}

const std::unordered_map<std::string, Function>& Functions() {
    static const std::unordered_map<std::string, Function> table = {
        {fn::SendToFrontend::NAME, SendToFrontend},
        {fn::ChangeCompleted::NAME, ChangeCompleted},
        {fn::ReportInventory::NAME, ReportInventory},
        {fn::TileReward::NAME, TileReward},
        {fn::ZoneReward::NAME, ZoneReward},
        {fn::ChanceReward::NAME, ChanceReward},
        {fn::StoreCatalogue::NAME, StoreCatalogue},
        {fn::Order::NAME, Order},
        {fn::LastRewardTextChange::NAME, LastRewardTextChange},
        {fn::RewardInfo::NAME, RewardInfo},
    };
    return table;
}

}  // namespace

namespace {

// What an ExecuteCloudScript request names, read before anything runs, and its answer as it is
// built.
struct ScriptCall {
    std::string name;
    bool playStream = false;
    Json argument = Json::object();
    std::unordered_map<std::string, Function>::const_iterator function;
    // The body of the play-stream event a function that succeeds records, made before the
    // write, which runs in a batch after other writes.
    std::string succeededBody;
    Json answer;
};

std::string EventBody(const std::string& name, bool succeeded) {
    return Json{{"FunctionName", name}, {"Succeeded", succeeded}}.dump();
}

ScriptCall ReadScriptCall(OperationContext& c) {
    using Call = api::ExecuteCloudScript;
    ScriptCall call;
    call.name = RequiredText(c.request, Call::Request::FUNCTION_NAME, MAX_CODE);
    call.playStream = OptionalBool(c.request, Call::Request::GENERATE_PLAY_STREAM_EVENT);
    auto found = c.request.find(Call::Request::FUNCTION_PARAMETER);
    if (found != c.request.end() && !found->is_null()) {
        if (!found->is_object()) {
            throw ApiError(errors::INVALID_PARAMS, "FunctionParameter must be an object");
        }
        call.argument = *found;
    }
    call.answer = {{Call::Answer::FUNCTION_NAME, call.name},
                   {Call::Answer::REVISION, 1},
                   {Call::Answer::FUNCTION_RESULT, nullptr}};
    call.function = Functions().find(call.name);
    if (call.playStream) {
        call.succeededBody = EventBody(call.name, true);
    }
    return call;
}

// The function run in its write, when it succeeds: its result and its play-stream event.
void RunSucceeding(OperationContext& c, ScriptCall& call, store::Transaction& tx) {
    SessionInWrite(c, tx);
    c.issuedSource.clear();
    FunctionCall function{c, tx, call.argument};
    call.answer[api::ExecuteCloudScript::Answer::FUNCTION_RESULT] = call.function->second(function);
    if (call.playStream) {
        tx.RecordEvent({0, c.playerId, "player_executed_cloudscript", call.succeededBody, c.now});
    }
}

// Once the write of a function that succeeded committed.
void CountSuccess(OperationContext& c, const ScriptCall& call) {
    if (c.settings.metrics == nullptr) {
        return;
    }
    if (!c.issuedSource.empty()) {
        c.settings.metrics->CountRewardIssued(c.issuedSource);
    }
    if (call.function->second == Order) {
        // A repeated order answers the reward it bought before and takes nothing.
        c.settings.metrics->CountOrder(c.issuedSource.empty() ? "repeated" : "ok");
    }
}

Json Finished(ScriptCall& call) {
    using Call = api::ExecuteCloudScript;
    call.answer[Call::Answer::LOGS] = Json::array();
    call.answer[Call::Answer::EXECUTION_TIME_SECONDS] = 0;
    return std::move(call.answer);
}

}  // namespace

PreparedWrite PrepareExecuteCloudScript(OperationContext& c) {
    auto call = std::make_shared<ScriptCall>(ReadScriptCall(c));
    if (call->function == Functions().end()) {
        throw ApiError(errors::CLOUD_SCRIPT_NOT_FOUND, "No function named " + call->name);
    }
    return {[&c, call](store::Transaction& tx) { RunSucceeding(c, *call, tx); },
            [&c, call] {
                CountSuccess(c, *call);
                return Finished(*call);
            }};
}

Json ExecuteCloudScript(OperationContext& c) {
    using Call = api::ExecuteCloudScript;
    ScriptCall call = ReadScriptCall(c);
    const std::string& name = call.name;
    const bool playStream = call.playStream;
    auto function = call.function;
    Json& answer = call.answer;
    auto recordEvent = [&](store::Transaction& tx, bool succeeded) {
        if (playStream) {
            tx.RecordEvent({0, c.playerId, "player_executed_cloudscript",
                            succeeded ? call.succeededBody : EventBody(name, false), c.now});
        }
    };
    try {
        if (function == Functions().end()) {
            throw ApiError(errors::CLOUD_SCRIPT_NOT_FOUND, "No function named " + name);
        }
        // A function that throws leaves nothing of its write, its result included.
        c.store.Write([&](store::Transaction& tx) { RunSucceeding(c, call, tx); });
        CountSuccess(c, call);
    } catch (const Refusal& e) {
        answer[Call::Answer::FUNCTION_RESULT] = nullptr;
        if (c.settings.metrics != nullptr) {
            c.settings.metrics->CountRefusedClaim(e.Reason());
            if (function->second == Order) {
                c.settings.metrics->CountOrder(e.Kind().name);
            }
        }
        answer[Call::Answer::ERROR] = {{Call::Answer::ERROR, e.Kind().name},
                                       {Call::Answer::MESSAGE, e.what()},
                                       {Call::Answer::STACK_TRACE, ""}};
        if (e.RetryAfterSeconds() > 0) {
            answer[Call::Answer::ERROR][api::Envelope::RETRY_AFTER_SECONDS] = e.RetryAfterSeconds();
        }
        // Recorded for the operator, up to a daily bound per player so that refusals cannot
        // fill the database; the count goes on past it.
        const bool record =
            c.counters.Add("refused:" + c.playerId, DAY, c.now, 1) <= MAX_REFUSALS_RECORDED;
        if (record || playStream) {
            c.store.Write([&](store::Transaction& tx) {
                SessionInWrite(c, tx);
                if (record) {
                    Json body = {{"FunctionName", name}, {"Reason", e.Reason()}};
                    tx.RecordEvent({0, c.playerId, "server_function_refused", body.dump(), c.now});
                }
                recordEvent(tx, false);
            });
        }
    } catch (const ApiError& e) {
        // A bad or expired ticket is the request's refusal, not the function's.
        if (c.playerId.empty() && e.Kind().code == errors::NOT_AUTHENTICATED.code) {
            throw;
        }
        answer[Call::Answer::FUNCTION_RESULT] = nullptr;
        if (c.settings.metrics != nullptr && function != Functions().end() &&
            function->second == Order) {
            c.settings.metrics->CountOrder(e.Kind().name);
        }
        answer[Call::Answer::ERROR] = {{Call::Answer::ERROR, e.Kind().name},
                                       {Call::Answer::MESSAGE, e.what()},
                                       {Call::Answer::STACK_TRACE, ""}};
        if (playStream) {
            c.store.Write([&](store::Transaction& tx) {
                SessionInWrite(c, tx);
                recordEvent(tx, false);
            });
        }
    }
    return Finished(call);
}

}  // namespace server
