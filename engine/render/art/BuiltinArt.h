#pragma once
// Our own art, drawn at first use into these atlases:
//   "ui"     currency (the Q$ coin, rich text's sprite 0), button, panel, pill, circle,
//            white, checkbox, checkmark, slider_track, slider_fill, slider_knob, close,
//            back, star, lock, gift, shadow
//   "dice"   dice_1 .. dice_6, face_1 .. face_6 (full-bleed sides of a 3D die)
//   "tokens" one silhouette per token slug: durian, chess, chair, towel, orchid, shiok,
//            chope, car, dog, ship, hat
//   "icons"  category_spaces, category_faces, category_food, category_goods, chance, jail,
//            go_to_jail, corner (a corner where nothing happens), go, transport
// Controls are white so the UI tints them; button, panel, pill, checkbox and the slider
// shapes carry nine-slice borders.

#include "engine/render/SpriteLibrary.h"

namespace engine::art {

void RegisterBuiltinArt(SpriteLibrary& library);

// The sprite that rich text's "<sprite index=0>" stands for.
inline constexpr const char* CURRENCY_ATLAS = "ui";
inline constexpr const char* CURRENCY_SPRITE = "currency";

}  // namespace engine::art
