/*
 * Turns tiles, partner records and rewards into an atlas and sprite name without loading anything.
 * Header and Level test for a zone tile first, then an in-house one, and only then use the
 * partner's own atlas. RewardPicture chooses the atlas by the reward's source. Where a name or an
 * atlas is missing, most paths end in a placeholder.
 */
#include "game/screens/PartnerPictures.h"

#include <algorithm>
#include <cctype>

#include "game/board/Tile.h"
#include "game/board/ZoneCategoryTile.h"
#include "game/core/GameManager.h"
#include "game/player/Reward.h"

namespace PartnerPictures {
namespace {

bool IsZone(const Tile& tile) {
    return dynamic_cast<const ZoneCategoryTile*>(&tile) != nullptr;
}

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

engine::SpriteRef Named(const char* atlas, const std::string& name, int placeholderLevel) {
    if (name.empty()) {
        return Placeholder(placeholderLevel);
    }
    return {atlas, name};
}

}  // namespace

engine::SpriteRef Placeholder(int level) {
    // Only level 0 has its own placeholder; other values share the L1 picture.
    return {PLACEHOLDERS, level == 0 ? "placeholder_L0" : "placeholder_L1"};
}

engine::SpriteRef VideoThumbnail() {
    return {PLACEHOLDERS, "video_thumbnail"};
}

engine::SpriteRef Header(const Tile& tile, const PartnerData& pd) {
    const std::string& own = tile.tileData.imgSrc;
    // Tested before isInHouse, so a tile that is both uses the zone sheet. With no header named
    // and an imgSrc of "cafe", the result is "cafe_header".
    if (IsZone(tile)) {
        return {SUBBOARD, !pd.headerImgSrc.empty() ? pd.headerImgSrc : own + "_header"};
    }
    if (tile.isInHouse) {
        return {IN_HOUSE, !pd.headerImgSrc.empty() ? pd.headerImgSrc : own + "_header"};
    }
    if (pd.atlasName.empty() || pd.headerImgSrc.empty()) {
        return Placeholder(0);
    }
    return {pd.atlasName, pd.headerImgSrc};
}

// The level counts only for tiles with a partner atlas. Zone and in-house tiles return the same
// picture for each level, and in-house ones take it from headerImgSrc.
engine::SpriteRef Level(const Tile& tile, const PartnerData& pd, int level) {
    const std::string& own = tile.tileData.imgSrc;
    if (IsZone(tile)) {
        return {SUBBOARD, !pd.lvl1_ImgSrc.empty() ? pd.lvl1_ImgSrc : own};
    }
    if (tile.isInHouse) {
        return {IN_HOUSE, !pd.headerImgSrc.empty() ? pd.headerImgSrc : own};
    }
    if (pd.atlasName.empty()) {
        return Placeholder(1);
    }
    // A level other than 1 or 2 falls to the level 3 picture.
    const std::string& name = level == 1   ? pd.lvl1_ImgSrc
                              : level == 2 ? pd.lvl2_ContentSrc
                                           : pd.lvl3_ImgSrc;
    return Named(pd.atlasName.c_str(), name, 1);
}

engine::SpriteRef RewardPicture(const Reward& reward, const PartnerData* partner) {
    const GameManager* gm = GameManager::instance.Get();
    const RewardData definition =
        gm != nullptr ? gm->gameData().FindRewardDataByKey(reward.rewardKey) : RewardData{};
    const std::string& img = definition.imgSrc;
    // Lowered once so that "L3" and "l3" choose the same branch.
    const std::string source = Lower(reward.source);
    // Each source has its sheet; the shop's draws every item of the catalogue, the partners'
    // own rewards it sells among them.
    if (source == "l3") {
        const std::string& code = reward.tileCode;
        PartnerData pd = partner != nullptr ? *partner : PartnerData{};
        // The passed partner is only a shortcut: when its code differs from the reward's tile
        // code, the record is looked up by that code.
        if (pd.code != code && gm != nullptr) {
            pd = gm->gameData().FindPartnerDataByCode(code);
        }
        if (pd.atlasName.empty()) {
            return Placeholder(1);
        }
        // The definition's picture wins, then the partner's level 3 picture; if both are empty,
        // Named gives the placeholder.
        return Named(pd.atlasName.c_str(), !img.empty() ? img : pd.lvl3_ImgSrc, 1);
    }
    if (source == "chance") {
        return Named(CHANCE_REWARDS, img, 1);
    }
    if (source == "zone") {
        return Named(ZONE_REWARDS, img, 1);
    }
    if (source == "store" || source == "shop") {
        return Named(SHOP_REWARDS, img, 1);
    }
    return Placeholder(1);
}

engine::SpriteRef Goods(const PartnerData& pd) {
    return Named(FOOD_BANK, pd.lvl1_ImgSrc, 1);
}

}  // namespace PartnerPictures
