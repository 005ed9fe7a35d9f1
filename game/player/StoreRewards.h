#pragma once
// The reward store's catalogue as the game reads it: one item (the shared record of
// common/records/StoreRewardItem.h) and the catalogue object "GetItemsShop" answers, whose ten
// fields each hold one item's JSON text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/records/StoreRewardItem.h"

struct StoreRewardItem : common::records::StoreRewardItem {
    StoreRewardItem() = default;
    StoreRewardItem(const common::records::StoreRewardItem& record)
        : common::records::StoreRewardItem(record) {}

    static constexpr std::int32_t UNLIMITED_STOCK = -1;

    const std::string& RewardKey() const { return Keys; }
    const std::string& Description() const { return Desc; }
    std::int32_t ItemCost() const { return Price; }
    // -1 for "Unlimited", else `Quantity` read as a non-negative decimal integer; a quantity
    // that is neither reads as 0 (nothing in stock).
    std::int32_t Stock() const;
};

struct StoreRewardsWrapper {
    std::string ZEVIREZOVI;
    std::string DIDOZARI;
    std::string DizaZureveduRS_Batch1;
    std::string DizaZureveduRS_Batch2;
    std::string DizaZureveduRS_Batch3;
    std::string DizaZureveduRS_Batch4;
    std::string DadeRizadodoRS1;
    std::string DadeRizadodoRS2;
    std::string DadeRizadodoRS3;
    std::string FATFreqRewardsShop;
    // Not part of the JSON: the items made by LoadIntoCatalog.
    std::vector<StoreRewardItem> catalog;

    // Throws common::json::JsonError when the catalogue object itself is malformed.
    static StoreRewardsWrapper FromJsonText(std::string_view json);

    // The items in field order, leaving out empty or unreadable texts and items out of stock.
    std::vector<StoreRewardItem> GetCatalogAsList() const;
    void LoadIntoCatalog() { catalog = GetCatalogAsList(); }

    template <typename V>
    void VisitFields(V& v) {
        v("ZEVIREZOVI", ZEVIREZOVI);
        v("DIDOZARI", DIDOZARI);
        v("DizaZureveduRS_Batch1", DizaZureveduRS_Batch1);
        v("DizaZureveduRS_Batch2", DizaZureveduRS_Batch2);
        v("DizaZureveduRS_Batch3", DizaZureveduRS_Batch3);
        v("DizaZureveduRS_Batch4", DizaZureveduRS_Batch4);
        v("DadeRizadodoRS1", DadeRizadodoRS1);
        v("DadeRizadodoRS2", DadeRizadodoRS2);
        v("DadeRizadodoRS3", DadeRizadodoRS3);
        v("FATFreqRewardsShop", FATFreqRewardsShop);
    }
};
