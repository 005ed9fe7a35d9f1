// The "ui" atlas: the currency coin and the white control shapes the UI kit tints.

#include "engine/render/art/ArtKit.h"
#include "engine/render/art/Palette.h"

namespace engine::art {

// Sprites meant for tinting are painted white, since multiplying white by a tint gives the tint
// itself; the coloured ones keep their own palette. Four numbers after a drawing are the
// nine-slice borders: the corners they enclose keep their shape when the sprite is stretched. Only
// the coin writes text and so needs the rasterizer.
void BuildUiAtlas(SpriteAtlas& atlas, const GlyphRasterizer* glyphs) {
    atlas.Add("currency", DrawSprite(64, 64, glyphs, [](Painter& p) {
                  // The dark disc lies 2.5 pixels lower than the gold one of equal radius, so only
                  // a thin crescent shows below as the coin's edge.
                  p.FillCircle({32, 33.5f}, 30, GOLD_DARK);
                  p.FillCircle({32, 31}, 30, GOLD);
                  p.StrokeCircle({32, 31}, 24, 2.5f, GOLD_DARK);
                  p.Text("Q$", {32, 32}, 26, FontStyle::Bold, INK);
              }));
    atlas.Add("button", DrawSprite(48, 48, glyphs,
                                   [](Painter& p) {
                                       // The corner radius of 16 fits inside the border of 18, so
                                       // the 12 pixels left in the middle hold only straight edges
                                       // and can stretch.
                                       p.FillRoundedRect({0, 0, 48, 48}, 16, WHITE);
                                   },
                                   {18, 18, 18, 18}));
    atlas.Add("panel", DrawSprite(64, 64, glyphs,
                                  [](Painter& p) {
                                      // As with the button, the border of 26 encloses the radius
                                      // of 24 and leaves 12 pixels to stretch.
                                      p.FillRoundedRect({0, 0, 64, 64}, 24, WHITE);
                                  },
                                  {26, 26, 26, 26}));
    atlas.Add("pill", DrawSprite(64, 32, glyphs,
                                 [](Painter& p) {
                                     // The radius is half the height, which makes both ends full
                                     // half circles.
                                     p.FillRoundedRect({0, 0, 64, 32}, 16, WHITE);
                                 },
                                 {16, 15, 16, 15}));
    atlas.Add("circle", DrawSprite(64, 64, glyphs, [](Painter& p) {
                  p.FillCircle({32, 32}, 32, WHITE);
              }));
    // A solid sprite; the draw list renderer also falls back to it for images that name no sprite.
    atlas.Add("white", DrawSprite(4, 4, glyphs, [](Painter& p) { p.Clear(WHITE); }));
    atlas.Add("shadow", DrawSprite(64, 64, glyphs,
                                   [](Painter& p) {
                                       // Eight faint layers, each inset 2.5 pixels further, pile
                                       // up towards the middle: one layer of 0.05 at the rim,
                                       // about 1 - 0.95^8 = 0.34 where all overlap. Inset plus
                                       // radius is 28 for every layer, so all the corner curves
                                       // end exactly at the border of 28.
                                       for (int i = 0; i < 8; ++i) {
                                           const float inset = static_cast<float>(i) * 2.5f;
                                           p.FillRoundedRect(
                                               {inset, inset, 64 - 2 * inset, 64 - 2 * inset},
                                               28 - inset, Color::Hex(0x000000, 0.05f));
                                       }
                                   },
                                   {28, 28, 28, 28}));
    atlas.Add("checkbox", DrawSprite(48, 48, glyphs,
                                     [](Painter& p) {
                                         // The stroke sits 3 pixels inside the canvas so that its
                                         // 4 pixel width is not cut off at the edge.
                                         p.StrokeRoundedRect({3, 3, 42, 42}, 10, 4, WHITE);
                                     },
                                     {14, 14, 14, 14}));
    atlas.Add("checkmark", DrawSprite(64, 64, glyphs, [](Painter& p) {
                  p.Polyline({{14, 34}, {27, 47}, {51, 18}}, 8, WHITE);
              }));
    atlas.Add("slider_track", DrawSprite(32, 12, glyphs,
                                         [](Painter& p) {
                                             // Track and fill are the same shape under two names,
                                             // which lets each be looked up and tinted separately.
                                             p.FillRoundedRect({0, 0, 32, 12}, 6, WHITE);
                                         },
                                         {6, 5, 6, 5}));
    atlas.Add("slider_fill", DrawSprite(32, 12, glyphs,
                                        [](Painter& p) {
                                            p.FillRoundedRect({0, 0, 32, 12}, 6, WHITE);
                                        },
                                        {6, 5, 6, 5}));
    atlas.Add("slider_knob", DrawSprite(48, 48, glyphs, [](Painter& p) {
                  // The shadow is 1.5 pixels lower and 1 pixel wider than the knob, so it peeps
                  // out mostly below.
                  p.FillCircle({24, 25.5f}, 21, SHADOW);
                  p.FillCircle({24, 24}, 20, WHITE);
                  p.StrokeCircle({24, 24}, 19, 2, Color::Hex(0xd5dae6));
              }));
    atlas.Add("close", DrawSprite(48, 48, glyphs, [](Painter& p) {
                  p.Line({14, 14}, {34, 34}, 6, WHITE);
                  p.Line({34, 14}, {14, 34}, 6, WHITE);
              }));
    atlas.Add("back", DrawSprite(48, 48, glyphs, [](Painter& p) {
                  p.Polyline({{30, 10}, {16, 24}, {30, 38}}, 6, WHITE);
              }));
    atlas.Add("star", DrawSprite(64, 64, glyphs, [](Painter& p) {
                  std::vector<Vec2> points;
                  // Ten points, 36 degrees apart, alternate between the tips at 30 and the notches
                  // at 12.5. The start at -90 degrees puts the first tip at the top, (32, 4). The
                  // centre is at y = 34 because the lower tips only reach about y = 58.
                  for (int i = 0; i < 10; ++i) {
                      const float angle = (-90.0f + 36.0f * static_cast<float>(i)) * kDegToRad;
                      const float r = i % 2 == 0 ? 30.0f : 12.5f;
                      points.push_back({32 + r * std::cos(angle), 34 + r * std::sin(angle)});
                  }
                  p.FillPolygon(points, GOLD);
              }));
    atlas.Add("lock", DrawSprite(64, 64, glyphs, [](Painter& p) {
                  // The shackle reaches down to y = 40, and the body painted next covers
                  // everything below y = 26, leaving only the arch.
                  p.StrokeRoundedRect({20, 6, 24, 34}, 12, 6, STONE);
                  // A pale body with a dark keyhole: it reads on the dark cards it sits on.
                  p.FillRoundedRect({12, 26, 40, 32}, 7, Color::Hex(0xe4e9f4));
                  p.FillCircle({32, 40}, 4.5f, NAVY);
                  p.Line({32, 42}, {32, 49}, 4, NAVY);
              }));
    atlas.Add("gift", DrawSprite(64, 64, glyphs, [](Painter& p) {
                  p.FillRoundedRect({10, 26, 44, 32}, 4, CORAL);
                  p.FillRoundedRect({6, 18, 52, 12}, 4, CORAL);
                  // The ribbon follows box and lid because it has to cross both.
                  p.FillRect({28, 18, 8, 40}, GOLD);
                  p.StrokeCircle({24, 13}, 6, 4, GOLD);
                  p.StrokeCircle({40, 13}, 6, 4, GOLD);
              }));
}

}  // namespace engine::art
