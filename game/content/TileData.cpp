/*
 * Builds a tile's string id, tests completion against it and copies zone content into a partner
 * record. CreateStringId has to run before IsTileCompleted, which compares with the stored id.
 */
#include "game/content/TileData.h"

void TileData::CreateStringId() {
    tileStrId = side_No + code + std::to_string(tileNo);
}

bool TileData::IsTileCompleted(const std::string& strid, std::int32_t lvl) const {
    if (strid != tileStrId) {
        return false;
    }
    // The match is exact: level 2 completes neither kind of tile.
    return isNP ? lvl == 1 : lvl == 3;
}

PartnerData TileData::ExtractZonePartnerData() const {
    PartnerData pd;
    pd.code = code;
    pd.brandName = brandName;
    pd.type = contentType;
    pd.logoSrc = logoSrc;
    pd.headerImgSrc = headerImg;
    pd.lvl1_ImgSrc = lvl1_ContentSrc;
    pd.lvl1_WriteUp = lvl1_WriteUp;
    pd.link_IG = link_IG;
    pd.link_FB = link_FB;
    pd.link_YT = link_YT;
    pd.link_EStore = link_EStore;
    pd.link_Website = link_Website;
    return pd;
}
