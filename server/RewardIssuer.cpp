/*
 * Draws a reward from a weighted pool and records it for a player. IssueFromPool filters the
 * entries, picks one and takes its stock, then hands it to IssueTemplate, which joins the entry
 * with its texts from internal title data, settles the coupon and inserts the result. Every store
 * access uses the transaction passed in, so stock, code claim and record belong to the same write.
 */
#include "server/RewardIssuer.h"

#include <sodium.h>

#include "server/crypto/Secrets.h"

namespace server {
namespace {

constexpr std::size_t UNIQUE_CODE_LENGTH = 12;  // 31^12 ≈ 2^59: not guessable, rarely clashing
constexpr int UNIQUE_CODE_ATTEMPTS = 8;

std::string TextOf(const Json& object, const char* field) {
    auto found = object.find(field);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::int64_t IntOf(const Json& object, const char* field) {
    auto found = object.find(field);
    return found != object.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

std::string UpperCase(std::string text) {
    for (auto& ch : text) {
        // The cast to unsigned char is needed because std::toupper is undefined for negative
        // values, which a plain char can hold.
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    return text;
}

// A code is returned only after its claim in the store succeeded. When every attempt is refused it
// throws, so no reward is built with an unclaimed code.
std::string NewUniqueCode(store::Transaction& tx, const std::string& rewardKey) {
    for (int attempt = 0; attempt < UNIQUE_CODE_ATTEMPTS; ++attempt) {
        std::string code = crypto::RandomCode(UNIQUE_CODE_LENGTH);
        if (tx.ClaimUniqueCode(code, rewardKey)) {
            return code;
        }
    }
    throw std::runtime_error("no fresh redemption code after repeated attempts");
}

}  // namespace

Json InternalData(store::Transaction& tx, const std::string& key) {
    auto data = tx.TitleData(true, {key});
    auto found = data.find(key);
    if (found == data.end()) {
        return nullptr;
    }
    // With exceptions off, a parse failure gives a discarded value; it becomes null here so that
    // callers need to handle only one "nothing" value.
    Json parsed = Json::parse(found->second.value, nullptr, false);
    return parsed.is_discarded() ? Json(nullptr) : parsed;
}

Json RewardObject(const Json& texts, const std::string& rewardKey) {
    // The key is tested before `[]`, which is undefined on a const object that lacks it. Missing
    // texts leave the reward's text fields empty and do not stop the issue.
    Json t = texts.is_object() && texts.contains(rewardKey) && texts[rewardKey].is_object()
                 ? texts[rewardKey]
                 : Json::object();
    return Json{{"tileCode", ""},
                {"source", ""},
                {"rewardKey", rewardKey},
                {"brandName", TextOf(t, "brandName")},
                {"rewardName", TextOf(t, "rewardName")},
                {"rewardDesc", TextOf(t, "rewardDesc")},
                {"descLink", TextOf(t, "descLink")},
                {"TnC", TextOf(t, "TnC")},
                {"platform", TextOf(t, "platform")},
                {"mechanic", TextOf(t, "mechanic")},
                {"validFrom", 0},
                {"validTo", 0},
                {"Coupon", ""},
                {"isExpired", false},
                {"isUsed", false},
                {"rwdTag", ""}};
}

Json IssueTemplate(OperationContext& c, store::Transaction& tx, const Json& rewardTemplate,
                   const IssueRequest& request) {
    std::string key = TextOf(rewardTemplate, "rewardKey");
    Json reward = RewardObject(InternalData(tx, "RewardTexts"), key);
    reward["tileCode"] = request.tileCode;
    reward["source"] = request.source;
    reward["validFrom"] = IntOf(rewardTemplate, "validFrom");
    reward["validTo"] = IntOf(rewardTemplate, "validTo");
    // The mechanic comes from the texts, not from the pool entry. A reward without texts therefore
    // has an empty mechanic and takes the entry's `code`, while SWIPE keeps the empty coupon.
    std::string mechanic = UpperCase(reward["mechanic"].get<std::string>());
    if (mechanic == "UNIQUE") {
        reward["Coupon"] = NewUniqueCode(tx, key);
    } else if (mechanic != "SWIPE") {
        reward["Coupon"] = TextOf(rewardTemplate, "code");
    }
    tx.InsertIssued(c.playerId, request.slot, key, reward.dump(), c.now);
    c.issuedSource = request.source;
    return reward;
}

Json IssueFromPool(OperationContext& c, store::Transaction& tx, const Json& pool,
                   const IssueRequest& request) {
    // This comes before the pool checks so that a repeat still gets its stored reward after the
    // pool has been emptied or removed.
    if (!request.slotPerKey) {
        if (auto issued = tx.IssuedReward(c.playerId, request.slot)) {
            return Json::parse(*issued);
        }
    }
    if (!pool.is_object() || !pool.contains("rewards") || !pool["rewards"].is_array()) {
        throw ApiError(errors::ITEM_NOT_FOUND, "No rewards are offered for " + request.slot);
    }
    std::vector<const Json*> candidates;
    std::vector<std::uint32_t> weights;
    std::uint64_t total = 0;
    for (const auto& entry : pool["rewards"]) {
        std::string key = TextOf(entry, "rewardKey");
        if (key.empty() || (request.slotPerKey && tx.HasIssuedKey(c.playerId, key))) {
            continue;
        }
        auto stock = tx.Stock(key);
        if (stock && *stock == 0) {
            continue;
        }
        // A missing weight counts as 1, but a present one that is not an integer, such as 2.5 or
        // "3", reads as 0 and drops the entry.
        std::int64_t weight = entry.contains("weight") ? IntOf(entry, "weight") : 1;
        if (weight <= 0) {
            continue;
        }
        // The cap lets each weight fit 32 bits and keeps the total small enough for the 32-bit
        // draw below: 4294 entries at the cap still fit.
        weight = std::min<std::int64_t>(weight, 1'000'000);
        candidates.push_back(&entry);
        weights.push_back(static_cast<std::uint32_t>(weight));
        total += static_cast<std::uint64_t>(weight);
    }
    if (candidates.empty()) {
        if (pool.contains("whenEmpty") && pool["whenEmpty"].is_object()) {
            return pool["whenEmpty"];
        }
        throw ApiError(errors::OUT_OF_STOCK, "No reward is left for " + request.slot);
    }
    crypto::EnsureSodium();
    std::uint32_t pick = randombytes_uniform(static_cast<std::uint32_t>(total));
    std::size_t chosen = 0;
    // Walks the weights until the pick falls inside one. With weights 5, 3, 2 and a pick of 6, the
    // first step leaves 1, which is below 3, so the second entry wins. The pick is below the
    // total, so the walk ends within the list.
    while (pick >= weights[chosen]) {
        pick -= weights[chosen];
        ++chosen;
    }
    const Json& entry = *candidates[chosen];
    if (!tx.TakeStock(TextOf(entry, "rewardKey"))) {
        throw ApiError(errors::OUT_OF_STOCK, "No reward is left for " + request.slot);
    }
    if (!request.slotPerKey) {
        return IssueTemplate(c, tx, entry, request);
    }
    // The slot is completed in a copy: prefix "S:" and key "K1" are recorded under "S:K1", giving
    // each drawn key its own slot.
    IssueRequest keyed = request;
    keyed.slot += TextOf(entry, "rewardKey");
    return IssueTemplate(c, tx, entry, keyed);
}

}  // namespace server
