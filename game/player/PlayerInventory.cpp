/*
 * Keeps the balances, tiles, rewards, tokens and titles of one player and applies the changes the
 * game makes to them. A balance change goes through saturating arithmetic, is stored, is announced
 * with its new value and is then saved through RecordContext. Rolls have a cap and a refill
 * countdown besides: spending from a full stock through the forms that call StartRefillCountdown
 * sets the next due time, and AddRollIfTsPassed later turns elapsed periods into rolls. Reward
 * operations are handed to a shared RewardsWrapper, which the constructors and SetRewardsWrapper
 * keep from being null.
 */
#include "game/player/PlayerInventory.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string>

#include "common/json/Record.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/content/GameVariables.h"
#include "game/player/RecordContext.h"

using Enumerations::AchievementTitle;
using Enumerations::ResourceType;

namespace {

// Asks the context on each call instead of keeping a reference, so a context installed later is
// picked up.
const GameVariables& Vars() {
    return RecordContext::Vars();
}

// The device's clock, UTC Unix seconds, from the engine's clock so tests can set it.
std::int64_t DeviceNow() {
    if (engine::Engine* current = engine::Engine::Current()) {
        return current->time().UtcSeconds();
    }
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::int64_t FirstRefillDue() {
    return RecordContext::Now() + Vars().DiceRefillTime();
}

void Save() {
    RecordContext::Save();
}

// Callers store the new balance first and pass it here, so a listener that reads the inventory
// sees the same number.
void Announce(ResourceType resource, std::int32_t balance) {
    if (RecordContext* context = RecordContext::Current()) {
        context->BalanceChanged(resource, balance);
    }
}

// Balances saturate at the ends of their 32 bits instead of wrapping round: a pushed change of
// 2^31 - 1 onto a full wallet leaves it full, never deeply negative.
std::int32_t Saturated(std::int64_t value) {
    // The clamp works on 64 bits and the cast comes last; narrowing first would already have lost
    // the overflow.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t Add(std::int32_t balance, std::int64_t amount) {
    // Widening one operand makes the whole sum 64-bit. 2147483647 + 1 is thus computed exactly and
    // then saturated back to 2147483647.
    return Saturated(std::int64_t{balance} + amount);
}

// Adding rolls never takes any away: a balance already above the cap (or a cap of 0 before
// the economy has loaded) stays as it is instead of being cut down.
std::int32_t AddCapped(std::int32_t balance, std::int64_t amount, std::int32_t cap) {
    // With a cap of 10, a balance of 9 plus 3 gives 10. A balance of 12 plus 3 also gives `raised`
    // = 10, and the max below then keeps the 12.
    const std::int32_t raised = std::min(Add(balance, amount), cap);
    return amount > 0 ? std::max(balance, raised) : raised;
}

}  // namespace

PlayerInventory::PlayerInventory() : PlayerInventory(0, 0, 0) {}

PlayerInventory::PlayerInventory(std::int32_t ridesIn, std::int32_t rollsIn, std::int32_t moneyIn)
    : rides(ridesIn),
      rolls(rollsIn),
      money(moneyIn),
      nextRollTimestamp(FirstRefillDue()),
      rollCDLeftOffTime(DeviceNow()),
      rwds(std::make_shared<RewardsWrapper>()) {}

PlayerInventory::PlayerInventory(std::int32_t ridesIn, std::int32_t rollsIn, std::int32_t moneyIn,
                                 OwnedTiles tilesIn, std::string_view rewardsJson,
                                 std::vector<std::string> tokensIn)
    : rides(ridesIn),
      rolls(rollsIn),
      money(moneyIn),
      nextRollTimestamp(FirstRefillDue()),
      rollCDLeftOffTime(DeviceNow()),
      tiles(std::move(tilesIn)),
      rwds(ParseRewards(rewardsJson)),
      tkns(std::move(tokensIn)) {}

// The form used for loading: both timestamps are taken as given and no clock is read, so the
// countdown is the saved one.
PlayerInventory::PlayerInventory(std::int32_t ridesIn, std::int32_t rollsIn, std::int32_t moneyIn,
                                 OwnedTiles tilesIn, std::string_view rewardsJson,
                                 std::vector<std::string> tokensIn, Titles titlesIn,
                                 std::int64_t nextRollTs, std::int64_t rollCDStart)
    : rides(ridesIn),
      rolls(rollsIn),
      money(moneyIn),
      nextRollTimestamp(nextRollTs),
      rollCDLeftOffTime(rollCDStart),
      tiles(std::move(tilesIn)),
      rwds(ParseRewards(rewardsJson)),
      tkns(std::move(tokensIn)),
      ttls(titlesIn) {}

// A null `rewardsIn` is replaced by an empty list, because the other methods dereference `rwds`
// without a test. Copying an inventory copies this pointer too, so both copies then work on one
// reward list while their balances, tiles and tokens are separate.
PlayerInventory::PlayerInventory(std::int32_t ridesIn, std::int32_t rollsIn, std::int32_t moneyIn,
                                 OwnedTiles tilesIn, std::shared_ptr<RewardsWrapper> rewardsIn,
                                 std::vector<std::string> tokensIn, Titles titlesIn)
    : rides(ridesIn),
      rolls(rollsIn),
      money(moneyIn),
      nextRollTimestamp(FirstRefillDue()),
      rollCDLeftOffTime(DeviceNow()),
      tiles(std::move(tilesIn)),
      rwds(rewardsIn ? std::move(rewardsIn) : std::make_shared<RewardsWrapper>()),
      tkns(std::move(tokensIn)),
      ttls(titlesIn) {}

PlayerInventory::PlayerInventory(std::int32_t ridesIn, std::int32_t rollsIn, std::int32_t moneyIn,
                                 std::int64_t nextRollTs, OwnedTiles tilesIn)
    : rides(ridesIn),
      rolls(rollsIn),
      money(moneyIn),
      nextRollTimestamp(nextRollTs),
      rollCDLeftOffTime(0),
      tiles(std::move(tilesIn)),
      rwds(std::make_shared<RewardsWrapper>()) {}

// An empty text means there are no rewards and passes without a warning; a text that fails to
// parse gives the same empty list but is logged. Either way the result is not null.
std::shared_ptr<RewardsWrapper> PlayerInventory::ParseRewards(std::string_view rewardsJson) {
    if (rewardsJson.empty()) {
        return std::make_shared<RewardsWrapper>();
    }
    try {
        return std::make_shared<RewardsWrapper>(RewardsWrapper::FromJsonText(rewardsJson));
    } catch (const common::json::JsonError& e) {
        engine::Log::Warning(std::string("owned rewards unreadable, starting empty: ") + e.what());
        return std::make_shared<RewardsWrapper>();
    }
}

std::int32_t PlayerInventory::AccumulatedUpgrades() const {
    std::int32_t sum = 0;
    for (const auto& [key, level] : tiles) {
        sum += level;
    }
    return sum;
}

// Sets the due time from the start time just stored, so the two are exactly one refill period
// apart. The restart matters because AddRollIfTsPassed does not move the due time while the stock
// is full: an old due time would grant a roll right after the spend.
void PlayerInventory::StartRefillCountdown() {
    rollCDLeftOffTime = DeviceNow();
    nextRollTimestamp = rollCDLeftOffTime + Vars().DiceRefillTime();
}

// Announces and saves even when the value stays the same, as for a roll added at the cap.
void PlayerInventory::Increment(ResourceType res) {
    switch (res) {
        case ResourceType::ROLL:
            rolls = AddCapped(rolls, 1, Vars().MaxDice());
            Announce(ResourceType::ROLL, rolls);
            break;
        case ResourceType::RIDES:
            rides = Add(rides, 1);
            Announce(ResourceType::RIDES, rides);
            break;
        case ResourceType::MONEY:
            money = Add(money, 1);
            Announce(ResourceType::MONEY, money);
            break;
    }
    Save();
}

void PlayerInventory::Increment(ResourceType res, std::int32_t amt) {
    switch (res) {
        case ResourceType::ROLL:
            // The test looks at the balance before the change, so it must stay above the update.
            // It holds when the spend starts from a full stock; a later spend finds fewer rolls
            // and leaves the running countdown alone.
            if (amt < 0 && rolls == Vars().MaxDice()) {
                StartRefillCountdown();
            }
            rolls = AddCapped(rolls, amt, Vars().MaxDice());
            Announce(ResourceType::ROLL, rolls);
            break;
        case ResourceType::RIDES:
            rides = Add(rides, amt);
            Announce(ResourceType::RIDES, rides);
            break;
        case ResourceType::MONEY:
            money = Add(money, amt);
            Announce(ResourceType::MONEY, money);
            break;
    }
    Save();
}

void PlayerInventory::Decrement(ResourceType res) {
    switch (res) {
        case ResourceType::ROLL:
            // Checked before the roll is taken, since afterwards the balance would no longer equal
            // the cap.
            if (rolls == Vars().MaxDice()) {
                StartRefillCountdown();
            }
            rolls = Add(rolls, -1);
            Announce(ResourceType::ROLL, rolls);
            break;
        case ResourceType::RIDES:
            rides = Add(rides, -1);
            Announce(ResourceType::RIDES, rides);
            break;
        case ResourceType::MONEY:
            money = Add(money, -1);
            Announce(ResourceType::MONEY, money);
            break;
    }
    Save();
}

void PlayerInventory::Decrement(ResourceType res, std::int32_t amt) {
    switch (res) {
        case ResourceType::ROLL:
            rolls = std::min(Add(rolls, -std::int64_t{amt}), Vars().MaxDice());
            Announce(ResourceType::ROLL, rolls);
            break;
        case ResourceType::RIDES:
            // The amount is widened before it is negated: the lowest 32-bit value has no positive
            // counterpart in 32 bits. A negative `amt` adds to the balance.
            rides = Add(rides, -std::int64_t{amt});
            Announce(ResourceType::RIDES, rides);
            break;
        case ResourceType::MONEY:
            money = Add(money, -std::int64_t{amt});
            Announce(ResourceType::MONEY, money);
            break;
    }
    Save();
}

void PlayerInventory::AddRollIfTsPassed() {
    const std::int64_t t = RecordContext::Now();
    // The clock reads -1 until the backend time is known; nothing is refilled on an unknown time.
    if (t < 0) {
        return;
    }
    // Each pass adds one roll while below the cap, so the loop ends within diceCap passes.
    while (nextRollTimestamp < t && rolls < Vars().MaxDice()) {
        // The due time moves on from its old value, not from now, so a part of a period already
        // waited is kept. With a period of 60, a due time of 100 and a clock of 230, it steps to
        // 160, 220 and 280 and adds three rolls, room permitting. It has to move before Increment,
        // which saves: otherwise the saved record would hold the new roll with the old due time,
        // and loading it could grant that roll again.
        nextRollTimestamp += Vars().DiceRefillTime();
        Increment(ResourceType::ROLL);
    }
}

void PlayerInventory::SetTileOwned(const std::string& tileId, std::int32_t lvl) {
    engine::Log::Info("Setting tileid " + tileId + " owned");
    tiles.Set(tileId, lvl);
    Save();
}

bool PlayerInventory::HasAchievement(AchievementTitle a) const {
    // A negative value would turn into a very large index here, so the one upper bound test covers
    // both ends. Out of range reads as not achieved.
    const auto index = static_cast<std::size_t>(a);
    return index < ttls.size() && ttls[index] > 0;
}

void PlayerInventory::SetAchievementYes(AchievementTitle a) {
    const auto index = static_cast<std::size_t>(a);
    if (index >= ttls.size()) {
        engine::Log::Error("unknown achievement title " + std::to_string(index));
        return;
    }
    ttls[index] = 1;
    // The flags are also kept as a string of digits in title order, so flags 0, 1, 0 give "010".
    // It is written to the preferences apart from the record, and skipped when there is no context
    // or no preference store.
    std::string digits;
    for (std::int32_t flag : ttls) {
        digits += std::to_string(flag);
    }
    if (RecordContext* context = RecordContext::Current()) {
        if (engine::PreferenceStore* prefs = context->Preferences()) {
            prefs->SetString("achievements", digits);
        }
    }
    Save();
}

void PlayerInventory::AddNewToken(const std::string& tkn) {
    // A token already listed leaves the list as it was; the caller gets no result and the log is
    // the one sign of it.
    if (std::find(tkns.begin(), tkns.end(), tkn) != tkns.end()) {
        engine::Log::Error("this token skin is already owned!");
        return;
    }
    tkns.push_back(tkn);
}

void PlayerInventory::AddRewardToInventory(const Reward& rw, const std::string& source) {
    // `source` says how it was won ("L3", "Chance", "Sub-board Completed", "Reward Store"); it
    // goes only to the event, the reward keeps the source its caller set.
    if (RecordContext* context = RecordContext::Current()) {
        context->ReportPlayerEvent(Enumerations::CustomEventEnum::REWARD_ADDED,
                                   {{"TileID", rw.tileCode},
                                    {"methodOfGettingReward", source},
                                    {"RewardName", rw.rewardKey}});
    }
    // Appending keeps the list in the order won, and the searches in RewardsWrapper take the first
    // match, so the earliest fitting reward is the one changed. The vector may reallocate here,
    // which invalidates references to its rewards.
    rwds->rwdsArr.push_back(rw);
    Save();
}

// Saves whether or not a reward matched, and does not tell the caller which it was.
void PlayerInventory::FindAndSetRewardsUsed(std::string_view rcode, std::string_view rkey) {
    rwds->FindAndSetRewardUsed(rcode, rkey);
    Save();
}

void PlayerInventory::LoadRewardDataToReward(std::string_view rTileCode, const RewardData& rd) {
    rwds->LoadRewardDataToReward(rTileCode, rd);
    Save();
}

void PlayerInventory::UpdateRewardWithNewReward(const Reward& rwd) {
    rwds->UpdateRewardWithNewReward(rwd);
    Save();
}

void PlayerInventory::UpdateRewards() {
    // No Save here, because the wrapper's method saves once it has gone through the list.
    rwds->UpdateRewardsExpiry();
}

void PlayerInventory::SetRewardsWrapper(std::shared_ptr<RewardsWrapper> rw) {
    rwds = rw ? std::move(rw) : std::make_shared<RewardsWrapper>();
}

std::string PlayerInventory::RewardsToJson() const {
    return rwds->ToJsonText();
}
