#pragma once
// Which picture a partner screen shows, by tile and partner record: the atlas and the sprite
// name, as the content names them. A partner's pictures are in its own atlas (`atlasName`);
// the zone boards' places in "Subboard Partners"; the city's own places in "InHouse"; rewards
// in their partner's atlas, "Chance Rewards", "ZoneRewards" or "Shop Rewards" by where they came
// from (a partner's reward bought in the store stays in the partner's atlas). Records that name no
// picture (the zone and in-house records carry none) fall back to the picture drawn for the tile
// itself ("<imgSrc>" and "<imgSrc>_header"), and a partner without an atlas to "PH1_Placeholders":
// the screens never ask for a sprite that is not drawn.

#include <string>

#include "engine/render/DrawList.h"
#include "game/content/TileData.h"

class Tile;
struct Reward;

namespace PartnerPictures {

inline constexpr const char* PLACEHOLDERS = "PH1_Placeholders";
inline constexpr const char* SUBBOARD = "Subboard Partners";
inline constexpr const char* IN_HOUSE = "InHouse";
inline constexpr const char* CHANCE_REWARDS = "Chance Rewards";
inline constexpr const char* ZONE_REWARDS = "ZoneRewards";
inline constexpr const char* SHOP_REWARDS = "Shop Rewards";
inline constexpr const char* FOOD_BANK = "TGT1_FoodBank";

engine::SpriteRef Placeholder(int level);
// The journey's picture for a level that is a film.
engine::SpriteRef VideoThumbnail();
// The banner over the journey and the level pages.
engine::SpriteRef Header(const Tile& tile, const PartnerData& pd);
// Level 1's picture, level 2's (types A and C; type B shows its film's still) and level 3's
// when no reward is owned.
engine::SpriteRef Level(const Tile& tile, const PartnerData& pd, int level);
// The picture of a reward: its definition's, from the atlas of where it came from.
engine::SpriteRef RewardPicture(const Reward& reward, const PartnerData* partner);
// The goods page's picture.
engine::SpriteRef Goods(const PartnerData& pd);

}  // namespace PartnerPictures
