#pragma once
// One tile of a board as the title content describes it. A plain value record: boards copy it
// into their tiles. Zone tiles (the category tiles of partner boards) carry their partner's
// level 1 content in their own fields, read through ExtractZonePartnerData.

#include <cstdint>
#include <string>

#include "common/records/PartnerData.h"

using PartnerData = common::records::PartnerData;

struct TileData {
    std::string side_No;  // first part of the string id
    std::string code;     // key of partner content, rewards and lookups
    std::string type;     // "go", "category", "zone", "chance", "transport", "corner", "good"
    std::string name;
    std::string imgSrc;
    std::string category;  // SPACES, FACES, FOOD or GOODS, any case
    std::string item;
    std::int32_t tileNo = 0;  // number on its board; the player's saved location
    bool isNP = false;        // in-house tile (no partner)
    // The zone tile's own partner content.
    std::string contentType;
    std::string brandName;
    std::string logoSrc;
    std::string headerImg;
    std::string lvl1_ContentSrc;
    std::string lvl1_WriteUp;
    std::string link_IG;
    std::string link_FB;
    std::string link_YT;
    std::string link_EStore;
    std::string link_Website;
    // Not part of the JSON: set by CreateStringId when a board binds the tile.
    std::string tileStrId;

    // tileStrId = side_No + code + tileNo, with no separator (side 2, F6, 13 -> "2F613").
    void CreateStringId();
    // Whether `strid` is this tile and `lvl` is its completed level: 1 for an in-house tile,
    // 3 for a partner's tile.
    bool IsTileCompleted(const std::string& strid, std::int32_t lvl) const;
    // A partner record with the zone tile's level 1 content; no quizzes, no later levels.
    PartnerData ExtractZonePartnerData() const;

    template <typename V>
    void VisitFields(V& v) {
        v("side_No", side_No);
        v("code", code);
        v("type", type);
        v("name", name);
        v("imgSrc", imgSrc);
        v("category", category);
        v("item", item);
        v("tileNo", tileNo);
        v("isNP", isNP);
        v("contentType", contentType);
        v("brandName", brandName);
        v("logoSrc", logoSrc);
        v("headerImg", headerImg);
        v("lvl1_ContentSrc", lvl1_ContentSrc);
        v("lvl1_WriteUp", lvl1_WriteUp);
        v("link_IG", link_IG);
        v("link_FB", link_FB);
        v("link_YT", link_YT);
        v("link_EStore", link_EStore);
        v("link_Website", link_Website);
    }
};
