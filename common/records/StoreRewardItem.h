#pragma once
// One item of the reward store's catalogue, as the backend's "GetItemsShop" answers it (each
// item is sent as the JSON text of this record). A plain value record shared by the game and
// the backend service; the game's reading of it lives in game/player/StoreRewards.h.

#include <cstdint>
#include <string>

#include "common/records/PartnerData.h"
#include "common/records/Reward.h"

namespace common::records {

struct StoreRewardItem {
    std::string Keys;      // reward key of the item
    std::string Quantity;  // stock: a decimal integer, or "Unlimited"
    std::string Desc;
    std::string TnC;
    std::int32_t Price = 0;  // in the game's money
    Reward attachedRwd;
    PartnerData attachedPartner;

    template <typename V>
    void VisitFields(V& v) {
        v("Keys", Keys);
        v("Quantity", Quantity);
        v("Desc", Desc);
        v("TnC", TnC);
        v("Price", Price);
        v("attachedRwd", attachedRwd);
        v("attachedPartner", attachedPartner);
    }

    bool operator==(const StoreRewardItem&) const = default;
};

}  // namespace common::records
