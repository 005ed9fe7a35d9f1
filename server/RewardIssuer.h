#pragma once
// Private to the service: issuing rewards from the pools kept in internal title data.
//
// Internal title data the server functions read (seeded from assets/title/server/):
//   "RewardTexts"      { rewardKey: {brandName, rewardName, rewardDesc, descLink, TnC,
//                        platform, mechanic} }: the texts of every reward; its update time is
//                        the revision "GetDateOfLastUpdateOfRewardInfo" answers.
//   "TileRewardPools"  { tileCode or "tileCode/NewPlayer": pool }
//   "ZoneRewardPools"  { zoneCode: pool }
//   "ChanceRewardPool" pool
//   "StoreCatalogue"   { field of the catalogue: {Keys, Desc, TnC, Price, reward, partner} }
// A pool is {"rewards": [{rewardKey, code (UNIVERSAL), validFrom, validTo, weight}],
// "whenEmpty": object answered when nothing is left (optional)}. Stock is per reward key in
// the store (no row: unlimited).

#include <optional>
#include <string>

#include "server/Operations.h"

namespace server {

struct IssueRequest {
    std::string slot;      // one reward per player and slot; a repeat answers the same reward
    std::string tileCode;  // written into the reward
    std::string source;    // "L3", "ZONE", "chance", "STORE"
    // Chance draws: `slot` is a prefix completed by the picked key, and a key the player was
    // given once is not drawn again (a draw is not a retry, so there is no earlier answer).
    bool slotPerKey = false;
};

// Reads one internal title data entry as JSON; an absent or broken entry reads as null.
Json InternalData(store::Transaction& tx, const std::string& key);

// The reward object (the sixteen fields) for a key, with its texts and no code.
Json RewardObject(const Json& texts, const std::string& rewardKey);

// Answers the reward already issued in the slot, or picks one from the pool (weighted, among
// those with stock), takes its stock, gives it a code (a fresh unique one for UNIQUE rewards,
// the pool's shared one for UNIVERSAL) and records it — all in the caller's transaction.
// Nothing left: the pool's "whenEmpty" answer when it has one (nothing is recorded), else
// OutOfStock. No pool: ItemNotFound.
Json IssueFromPool(OperationContext& c, store::Transaction& tx, const Json& pool,
                   const IssueRequest& request);

// Issues one given reward template in the slot (the store's item), stock already taken.
Json IssueTemplate(OperationContext& c, store::Transaction& tx, const Json& rewardTemplate,
                   const IssueRequest& request);

}  // namespace server
