#pragma once
// A reward definition of the title content: the texts and picture an owned reward of that key
// is shown with, and the in-game amounts a bonus reward grants when used.

#include <cstdint>
#include <string>

struct RewardData {
    std::string tileCode;
    std::string rwdFrom;  // origin note; no rule reads it
    std::string rewardKey;
    std::string imgSrc;
    std::string platform;  // "PHYSICAL" or "ONLINE", any case
    std::string mechanic;  // a RewardType name
    std::string rewardLink;
    std::string rewardName;
    std::string rewardDesc;
    std::string brandName;
    std::string tnc;
    std::int32_t money = 0;
    std::int32_t rides = 0;
    std::int32_t rolls = 0;

    std::int32_t MoneyPrize() const { return money; }
    std::int32_t RidesPrize() const { return rides; }
    std::int32_t RollsPrize() const { return rolls; }

    template <typename V>
    void VisitFields(V& v) {
        v("tileCode", tileCode);
        v("rwdFrom", rwdFrom);
        v("rewardKey", rewardKey);
        v("imgSrc", imgSrc);
        v("platform", platform);
        v("mechanic", mechanic);
        v("rewardLink", rewardLink);
        v("rewardName", rewardName);
        v("rewardDesc", rewardDesc);
        v("brandName", brandName);
        v("tnc", tnc);
        v("money", money);
        v("rides", rides);
        v("rolls", rolls);
    }
};
