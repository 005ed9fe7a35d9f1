#pragma once
// The flat palette every piece of our drawn art takes its colours from, so icons, dice,
// tokens and controls read as one family.

#include "engine/core/Math.h"

namespace engine::art {

inline constexpr Color INK = Color::Hex(0x1d2540);    // outlines, pips, lettering
inline constexpr Color NAVY = Color::Hex(0x2b3a67);   // deep fills
inline constexpr Color TEAL = Color::Hex(0x23a7a0);   // spaces, calm accents
inline constexpr Color CORAL = Color::Hex(0xf2645a);  // chance, warnings, food
inline constexpr Color GOLD = Color::Hex(0xf6b93b);   // money
inline constexpr Color GOLD_DARK = Color::Hex(0xc98a12);
inline constexpr Color CREAM = Color::Hex(0xfff6e5);  // light faces
inline constexpr Color LEAF = Color::Hex(0x5cb85c);   // success, plants
inline constexpr Color PLUM = Color::Hex(0x8e5ccf);   // goods, premium
inline constexpr Color SKY = Color::Hex(0x5aa9e6);    // faces, water
inline constexpr Color STONE = Color::Hex(0x8a93a6);  // bars, metal
inline constexpr Color WHITE = Color::Hex(0xffffff);
inline constexpr Color SHADOW = Color::Hex(0x000000, 0.22f);

}  // namespace engine::art
