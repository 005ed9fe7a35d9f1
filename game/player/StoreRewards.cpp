/*
 * Turns the store's catalogue JSON into a list of items in stock. Parsing takes two passes:
 * FromJsonText reads the outer object, whose fields are plain strings, and GetCatalogAsList parses
 * each string as JSON of its own. Stock then decides which parsed items stay.
 */
#include "game/player/StoreRewards.h"

#include <charconv>

#include "common/json/Record.h"
#include "engine/core/Log.h"

std::int32_t StoreRewardItem::Stock() const {
    if (Quantity == "Unlimited") {
        return UNLIMITED_STOCK;
    }
    std::int32_t stock = 0;
    const char* first = Quantity.data();
    const char* last = first + Quantity.size();
    // Digits only: a signed quantity would read as another "unlimited".
    if (Quantity.empty() || Quantity.front() < '0' || Quantity.front() > '9') {
        return 0;
    }
    // Parsing stops at the first non-digit without an error, so "12 left" would pass as 12 but for
    // the end check. A number too large for 32 bits sets the error instead.
    auto [end, error] = std::from_chars(first, last, stock);
    if (error != std::errc() || end != last) {
        return 0;
    }
    return stock;
}

StoreRewardsWrapper StoreRewardsWrapper::FromJsonText(std::string_view json) {
    return common::json::FromJson<StoreRewardsWrapper>(json);
}

std::vector<StoreRewardItem> StoreRewardsWrapper::GetCatalogAsList() const {
    std::vector<StoreRewardItem> items;
    auto add = [&items](const char* field, const std::string& text) {
        if (text.empty()) {
            return;
        }
        StoreRewardItem item;
        // Caught per field, so one bad text costs one item and the rest are still listed.
        try {
            item = common::json::FromJson<common::records::StoreRewardItem>(text);
        } catch (const common::json::JsonError& e) {
            engine::Log::Warning(std::string("store item ") + field + " left out: " + e.what());
            return;
        }
        // Compared with 0 rather than tested for being positive, because unlimited stock is -1 and
        // must stay.
        if (item.Stock() != 0) {
            items.push_back(std::move(item));
        }
    };
    add("ZEVIREZOVI", ZEVIREZOVI);
    add("DIDOZARI", DIDOZARI);
    add("DizaZureveduRS_Batch1", DizaZureveduRS_Batch1);
    add("DizaZureveduRS_Batch2", DizaZureveduRS_Batch2);
    add("DizaZureveduRS_Batch3", DizaZureveduRS_Batch3);
    add("DizaZureveduRS_Batch4", DizaZureveduRS_Batch4);
    add("DadeRizadodoRS1", DadeRizadodoRS1);
    add("DadeRizadodoRS2", DadeRizadodoRS2);
    add("DadeRizadodoRS3", DadeRizadodoRS3);
    add("FATFreqRewardsShop", FATFreqRewardsShop);
    return items;
}
