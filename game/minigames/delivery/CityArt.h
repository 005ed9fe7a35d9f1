#pragma once
// The delivery city's drawn art, the atlas "city", seen from above, everything facing up
// (doors, the bike's front, the cars' bonnets at the top of their pictures):
//   house_a, house_b, house_c, restaurant, office   roofs of the buildings
//   bike                                            the rider on the bike
//   car_red, car_blue, car_yellow, car_green, car_white, car_orange
//   tree, parcel, bubble (an icon's round badge), marker (a ground ring), ring (progress)
//   food_chicken_rice, food_laksa, food_satay, food_noodles, food_ice_kachang,
//   food_chendol, food_durian_cake

#include "engine/render/SpriteLibrary.h"

namespace delivery {

inline constexpr const char* CITY_ATLAS = "city";

void BuildCityAtlas(engine::SpriteAtlas& atlas, const engine::GlyphRasterizer* glyphs);
void RegisterCityArt(engine::SpriteLibrary& library);

}  // namespace delivery
