// The "dice" atlas: a cream die face with ink pips for each of 1 to 6 ("dice_N", a die seen
// from above with its shadow), and the same faces filling their squares ("face_N", the sides
// of a die drawn in 3D).

#include <array>

#include "engine/render/art/ArtKit.h"
#include "engine/render/art/Palette.h"

namespace engine::art {
namespace {

// Pip positions on a 3x3 grid (0..2 each way) per face.
constexpr std::array<std::array<int, 14>, 6> PIPS = {{
    {1, 1, -1},
    {0, 0, 2, 2, -1},
    {0, 0, 1, 1, 2, 2, -1},
    {0, 0, 2, 0, 0, 2, 2, 2, -1},
    {0, 0, 2, 0, 1, 1, 0, 2, 2, 2, -1},
    {0, 0, 2, 0, 0, 1, 2, 1, 0, 2, 2, 2, -1},
}};

}  // namespace

void BuildDiceAtlas(SpriteAtlas& atlas, const GlyphRasterizer* glyphs) {
    for (int face = 1; face <= 6; ++face) {
        const auto& pips = PIPS[static_cast<std::size_t>(face - 1)];
        atlas.Add("dice_" + std::to_string(face), DrawSprite(96, 96, glyphs, [&](Painter& p) {
                      p.FillRoundedRect({4, 7, 88, 87}, 20, SHADOW);
                      p.FillRoundedRect({4, 3, 88, 88}, 20, CREAM);
                      p.StrokeRoundedRect({4, 3, 88, 88}, 20, 2, Color::Hex(0xe0d3bb));
                      for (std::size_t i = 0; pips[i] >= 0; i += 2) {
                          const float x = 24.0f + 24.0f * static_cast<float>(pips[i]);
                          const float y = 23.0f + 24.0f * static_cast<float>(pips[i + 1]);
                          p.FillCircle({x, y}, face == 1 ? 11.0f : 8.5f, face == 1 ? CORAL : INK);
                      }
                  }));
        // The same face filling its square, for the sides of a die drawn in 3D: a cream face
        // with a darker rim where it meets the next side.
        atlas.Add("face_" + std::to_string(face), DrawSprite(96, 96, glyphs, [&](Painter& p) {
                      p.FillRect({0, 0, 96, 96}, Color::Hex(0xd9c9a8));
                      p.FillRoundedRect({4, 4, 88, 88}, 14, CREAM);
                      for (std::size_t i = 0; pips[i] >= 0; i += 2) {
                          const float x = 24.0f + 24.0f * static_cast<float>(pips[i]);
                          const float y = 24.0f + 24.0f * static_cast<float>(pips[i + 1]);
                          p.FillCircle({x, y}, face == 1 ? 11.0f : 8.5f, face == 1 ? CORAL : INK);
                      }
                  }));
    }
}

}  // namespace engine::art
