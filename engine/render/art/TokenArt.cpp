// The "tokens" atlas: one flat silhouette per token slug, standing on a soft shadow.

#include <cmath>
#include <vector>

#include "engine/render/art/ArtKit.h"
#include "engine/render/art/Palette.h"

namespace engine::art {
namespace {

// All coordinates below are absolute pixels on this 128 by 128 canvas, with y growing downwards,
// so another size here would resize the canvas without moving or scaling the drawings.
constexpr int SIZE = 128;

// Each token calls this before anything else: later shapes paint over earlier ones, so the shadow
// stays underneath the figure.
void Ground(Painter& p) {
    p.FillEllipse({64, 116}, {40, 8}, SHADOW);
}

// Builds a closed star outline of count * 2 points, alternating between the outer and inner
// radius. The phase is in degrees and turns the whole star; a count of zero gives an empty list
// because the loop never runs.
std::vector<Vec2> Spikes(Vec2 centre, float outer, float inner, int count, float phase) {
    std::vector<Vec2> points;
    for (int i = 0; i < count * 2; ++i) {
        // Neighbouring points lie 180 / count degrees apart. With a count of 18 that is 10
        // degrees, so 36 points close the circle and the last one, at 350 degrees, does not repeat
        // the first.
        const float angle =
            (phase + 180.0f * static_cast<float>(i) / static_cast<float>(count)) * kDegToRad;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return points;
}

void Durian(Painter& p) {
    Ground(p);
    // The spikes run between radius 46 and 38, and the lighter disc that follows has radius 38. It
    // covers the core exactly up to the notches, leaving only the spikes in the darker green.
    p.FillPolygon(Spikes({64, 70}, 46, 38, 18, 0), Color::Hex(0x7a9a2e));
    p.FillCircle({64, 70}, 38, Color::Hex(0x9cbf3b));
    // Three zigzag rows with their peaks at y = 52, 68 and 84, all inside the disc.
    for (int i = 0; i < 3; ++i) {
        const float y = 52.0f + 16.0f * static_cast<float>(i);
        p.Polyline({{40, y + 6}, {52, y}, {64, y + 6}, {76, y}, {88, y + 6}}, 3,
                   Color::Hex(0x7a9a2e));
    }
    p.Line({64, 32}, {70, 14}, 6, Color::Hex(0x6b4f2a));
}

void Chess(Painter& p) {
    Ground(p);
    // A pale rim first, so the dark piece reads on dark cards as well as on the board.
    const Color rim = Color::Hex(0xc9d3ea);
    // Each rim shape is the matching navy shape below grown by about 3 pixels: the base is 74 by
    // 22 here against 68 by 16 there. A change to one set needs the same change in the other, or
    // the rim turns uneven.
    p.FillRoundedRect({27, 93, 74, 22}, 8, rim);
    p.FillPolygon({{40, 100}, {88, 100}, {77, 53}, {51, 53}}, rim);
    p.FillRoundedRect({39, 47, 50, 16}, 7, rim);
    p.FillCircle({64, 34}, 21.5f, rim);
    p.FillRoundedRect({30, 96, 68, 16}, 6, NAVY);
    p.FillPolygon({{44, 98}, {84, 98}, {74, 56}, {54, 56}}, NAVY);
    p.FillRoundedRect({42, 50, 44, 10}, 5, NAVY);
    p.FillCircle({64, 34}, 18, NAVY);
    // A highlight on the head and the body: a lit piece, not a hole.
    p.FillCircle({57, 27}, 5, Color::Hex(0x6d82bd));
    p.FillPolygon({{58, 60}, {63, 60}, {59, 94}, {52, 94}}, Color::Hex(0x4a5f98));
}

// The parts share one colour and overlap, so they merge into a single silhouette and their order
// does not matter. The long post at x = 36 is both the back and the rear leg.
void Chair(Painter& p) {
    Ground(p);
    const Color wood = Color::Hex(0xa0643a);
    p.FillRoundedRect({36, 14, 10, 98}, 4, wood);
    p.FillRoundedRect({36, 14, 56, 12}, 5, wood);
    p.FillRoundedRect({36, 36, 56, 8}, 4, wood);
    p.FillRoundedRect({30, 62, 68, 12}, 5, wood);
    p.FillRoundedRect({84, 62, 10, 50}, 4, wood);
}

void Towel(Painter& p) {
    Ground(p);
    p.FillRoundedRect({30, 20, 68, 92}, 10, SKY);
    p.FillRect({30, 86, 68, 8}, WHITE);
    p.FillRect({30, 98, 68, 5}, WHITE);
    // The darker fold comes last because it repaints the top 18 rows of the blue body.
    p.FillRoundedRect({30, 20, 68, 18}, 9, Color::Hex(0x3f8fcf));
}

void Orchid(Painter& p) {
    Ground(p);
    p.Polyline({{64, 112}, {60, 92}, {64, 76}}, 5, LEAF);
    const Color petal = Color::Hex(0xc86fc9);
    // Five petals 72 degrees apart, the first straight up at (64, 32). Each is centred 22 pixels
    // out with radius 17, which leaves a gap of 5 pixels round the middle; the yellow disc of
    // radius 12 hides it.
    for (int i = 0; i < 5; ++i) {
        const float angle = (-90.0f + 72.0f * static_cast<float>(i)) * kDegToRad;
        p.FillCircle({64 + 22 * std::cos(angle), 54 + 22 * std::sin(angle)}, 17, petal);
    }
    p.FillCircle({64, 54}, 12, Color::Hex(0xf7d154));
    p.FillCircle({64, 54}, 5, CORAL);
}

void Shiok(Painter& p) {
    // A thumbs-up.
    Ground(p);
    p.FillRoundedRect({38, 56, 50, 52}, 14, GOLD);
    // The thumb reaches down to y = 70 while the hand starts at y = 56, so the two gold shapes
    // join without a seam.
    p.FillRoundedRect({50, 18, 20, 52}, 10, GOLD);
    for (int i = 0; i < 3; ++i) {
        const float y = 68.0f + 12.0f * static_cast<float>(i);
        p.Line({86, y}, {74, y}, 3, GOLD_DARK);
    }
    // Drawn last so that it covers the left edge of the hand, from x = 38 to 40.
    p.FillRoundedRect({24, 58, 16, 50}, 5, NAVY);
}

void Chope(Painter& p) {
    // A tissue packet left on a seat.
    Ground(p);
    p.FillRoundedRect({24, 56, 80, 52}, 10, Color::Hex(0x64c3e8));
    p.FillRoundedRect({44, 70, 40, 8}, 4, Color::Hex(0x3d9cc4));
    // The tissue ends at y = 60, 4 pixels below the top of the packet, so the two stay joined. The
    // outline reuses the same points but leaves the bottom edge open, where tissue and packet
    // meet.
    p.FillPolygon({{50, 60}, {56, 30}, {66, 44}, {76, 26}, {80, 60}}, WHITE);
    p.Polyline({{50, 60}, {56, 30}, {66, 44}, {76, 26}, {80, 60}}, 2, Color::Hex(0xc9d6e3));
}

void Car(Painter& p) {
    Ground(p);
    p.FillPolygon(
        {{14, 96}, {14, 70}, {32, 66}, {46, 44}, {86, 44}, {102, 66}, {116, 72}, {116, 96}}, CORAL);
    p.FillPolygon({{50, 50}, {62, 50}, {62, 64}, {40, 64}}, CREAM);
    p.FillPolygon({{68, 50}, {82, 50}, {94, 64}, {68, 64}}, CREAM);
    p.FillCircle({38, 98}, 13, INK);
    p.FillCircle({92, 98}, 13, INK);
    // The hubs share the wheels' centres, so moving a wheel means changing both circles.
    p.FillCircle({38, 98}, 5, STONE);
    p.FillCircle({92, 98}, 5, STONE);
}

void Dog(Painter& p) {
    Ground(p);
    const Color fur = Color::Hex(0xc4894f);
    // The ears go under the head: the disc that follows hides their inner halves and leaves only
    // the outer parts hanging at the sides.
    p.FillEllipse({36, 48}, {14, 26}, Color::Hex(0x8a5a2e));
    p.FillEllipse({92, 48}, {14, 26}, Color::Hex(0x8a5a2e));
    p.FillCircle({64, 60}, 34, fur);
    p.FillEllipse({64, 82}, {20, 16}, CREAM);
    p.FillCircle({64, 74}, 7, INK);
    p.FillCircle({50, 54}, 5, INK);
    p.FillCircle({78, 54}, 5, INK);
}

void Ship(Painter& p) {
    Ground(p);
    p.FillPolygon({{12, 80}, {116, 80}, {100, 108}, {28, 108}}, NAVY);
    p.FillRect({34, 58, 60, 22}, CREAM);
    p.FillRect({50, 30, 16, 28}, CORAL);
    // Repaints the top 6 rows of the funnel, so it has to follow the coral rectangle.
    p.FillRect({50, 30, 16, 6}, INK);
    for (int i = 0; i < 3; ++i) {
        p.FillCircle({46 + 18 * static_cast<float>(i), 69}, 4, SKY);
    }
}

void Hat(Painter& p) {
    Ground(p);
    // A pale rim, as on the chess piece: the black hat reads on dark cards too.
    const Color rim = Color::Hex(0xc9d3ea);
    // Brim and crown are drawn 3 pixels larger on each side in the pale colour, then again in ink
    // at their own size.
    p.FillEllipse({64, 100}, {53, 14}, rim);
    p.FillRoundedRect({33, 21, 62, 80}, 8, rim);
    p.FillEllipse({64, 100}, {50, 11}, INK);
    p.FillRoundedRect({36, 24, 56, 76}, 6, INK);
    p.FillRect({36, 78, 56, 10}, CORAL);
    p.FillRoundedRect({44, 30, 7, 44}, 3, Color::Hex(0x3c4770));
}

// The premium tokens.

void PorkFlossBun(Painter& p) {
    Ground(p);
    p.FillEllipse({64, 80}, {46, 28}, Color::Hex(0xe9b872));
    p.FillEllipse({64, 72}, {40, 20}, Color::Hex(0xf3cf94));
    // Seven strands, 10 pixels apart, with x running from 34 to 94.
    for (int i = 0; i < 7; ++i) {
        const float x = 34.0f + 10.0f * static_cast<float>(i);
        p.Polyline({{x, 60}, {x + 4, 52}, {x + 1, 46}}, 3, Color::Hex(0xb5642a));
    }
}

void SgFlyer(Painter& p) {
    Ground(p);
    const Vec2 hub{64, 56};
    std::vector<Vec2> rim;
    // The loop includes i = 32, so the 33rd point lies at 360 degrees, on top of the first, and
    // the polyline closes into a ring.
    for (int i = 0; i <= 32; ++i) {
        const float a = static_cast<float>(i) / 32.0f * 360.0f * kDegToRad;
        rim.push_back({hub.x + 38 * std::cos(a), hub.y + 38 * std::sin(a)});
    }
    // Eight spokes, 45 degrees apart, each ending in a cabin on the rim's radius of 38. The ring,
    // the legs and the hub are painted afterwards and cover the spoke ends.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) / 8.0f * 360.0f * kDegToRad;
        p.Line(hub, {hub.x + 38 * std::cos(a), hub.y + 38 * std::sin(a)}, 2, STONE);
        p.FillCircle({hub.x + 38 * std::cos(a), hub.y + 38 * std::sin(a)}, 5, SKY);
    }
    p.Polyline(rim, 4, NAVY);
    p.FillPolygon({{58, 58}, {70, 58}, {84, 112}, {44, 112}}, NAVY);
    p.FillCircle(hub, 7, CORAL);
}

void BubbleTea(Painter& p) {
    Ground(p);
    // The straw comes first, so the cup and its lid hide the part below y = 30.
    p.Line({70, 8}, {62, 48}, 6, CORAL);
    p.FillPolygon({{34, 36}, {94, 36}, {86, 112}, {42, 112}}, Color::Hex(0xd9a066));
    p.FillRoundedRect({30, 30, 68, 10}, 4, CREAM);
    // Two rows of five pearls; the upper row is shifted by 4 pixels, half the spacing of 8, so its
    // pearls sit over the gaps of the lower one.
    for (int i = 0; i < 5; ++i) {
        p.FillCircle({48 + 8 * static_cast<float>(i), 100}, 4.5f, INK);
        p.FillCircle({52 + 8 * static_cast<float>(i), 91}, 4.5f, INK);
    }
}

void ChilliCrab(Painter& p) {
    Ground(p);
    const Color shell = Color::Hex(0xe0472f);
    // Three pairs of legs at y = 78, 87 and 96, mirrored about x = 64: 38 pairs with 90, 20 with
    // 108. The body is painted later and hides where legs and claws begin.
    for (int i = 0; i < 3; ++i) {
        const float y = 78.0f + 9.0f * static_cast<float>(i);
        p.Polyline({{38, y}, {20, y + 6}, {14, y + 16}}, 4, shell);
        p.Polyline({{90, y}, {108, y + 6}, {114, y + 16}}, 4, shell);
    }
    p.Line({44, 66}, {26, 40}, 6, shell);
    p.Line({84, 66}, {102, 40}, 6, shell);
    p.FillCircle({24, 36}, 11, shell);
    p.FillCircle({104, 36}, 11, shell);
    p.FillEllipse({64, 82}, {32, 22}, shell);
    p.FillCircle({54, 64}, 4, INK);
    p.FillCircle({74, 64}, 4, INK);
}

void Amocan(Painter& p) {
    // A fish custard in its banana-leaf cup.
    Ground(p);
    p.FillPolygon({{22, 60}, {106, 60}, {94, 110}, {34, 110}}, LEAF);
    // The leaf tips start on the cup's upper edge at y = 60; the custard ellipse then covers their
    // lower parts.
    p.FillPolygon({{22, 60}, {36, 48}, {50, 60}, {64, 46}, {78, 60}, {92, 48}, {106, 60}},
                  Color::Hex(0x3f8f3f));
    p.FillEllipse({64, 62}, {38, 9}, Color::Hex(0xf0a43a));
    p.FillCircle({58, 60}, 3, CORAL);
    p.FillCircle({72, 62}, 3, CORAL);
}

void ChessTable(Painter& p) {
    Ground(p);
    p.FillRoundedRect({58, 62, 12, 48}, 3, STONE);
    p.FillEllipse({64, 108}, {22, 6}, STONE);
    p.FillEllipse({64, 56}, {50, 16}, Color::Hex(0xb9bfcc));
    // Fills only the cells whose row and column add up to an even number, 6 of the 12, and lets
    // the table top show through as the light squares. The board spans x = 40 to 88 and y = 48 to
    // 66.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            if ((row + col) % 2 == 0) {
                p.FillRect(
                    {40 + 12 * static_cast<float>(col), 48 + 6 * static_cast<float>(row), 12, 6},
                    INK);
            }
        }
    }
}

void RedPlasticChair(Painter& p) {
    Ground(p);
    const Color red = Color::Hex(0xd63a3a);
    p.FillRoundedRect({34, 14, 60, 44}, 10, red);
    p.FillRoundedRect({44, 24, 40, 8}, 4, Color::Hex(0xf08080));
    p.FillRoundedRect({28, 58, 72, 14}, 6, red);
    // The legs widen away from the seat: each polygon's foot is shifted outwards from its top, 4
    // pixels at the outer corner.
    p.FillPolygon({{30, 72}, {40, 72}, {34, 112}, {26, 112}}, red);
    p.FillPolygon({{88, 72}, {98, 72}, {102, 112}, {94, 112}}, red);
}

void ChopeTissue(Painter& p) {
    // A whole pack of tissues, the serious way to keep a table.
    Ground(p);
    p.FillRoundedRect({20, 50, 88, 58}, 12, WHITE);
    p.FillRoundedRect({20, 70, 88, 16}, 4, PLUM);
    p.FillPolygon({{46, 54}, {54, 24}, {64, 40}, {74, 22}, {82, 54}}, CREAM);
    p.Polyline({{46, 54}, {54, 24}, {64, 40}, {74, 22}, {82, 54}}, 2, STONE);
}

}  // namespace

// Draws each token into a sprite of its own and adds it under its slug. None of the drawing
// functions writes text, so the rasterizer is only passed through.
void BuildTokenAtlas(SpriteAtlas& atlas, const GlyphRasterizer* glyphs) {
    // The string is the name the sprite is looked up by, so it must match what callers ask for. A
    // new token needs a drawing function above and a row here.
    const std::vector<std::pair<const char*, void (*)(Painter&)>> tokens = {
        {"durian", Durian},
        {"chess", Chess},
        {"chair", Chair},
        {"towel", Towel},
        {"orchid", Orchid},
        {"shiok", Shiok},
        {"chope", Chope},
        {"car", Car},
        {"dog", Dog},
        {"ship", Ship},
        {"hat", Hat},
        {"pork_floss_bun", PorkFlossBun},
        {"sg_flyer", SgFlyer},
        {"buttble_tea", BubbleTea},
        {"chilli_crab", ChilliCrab},
        {"amocan", Amocan},
        {"chess_table", ChessTable},
        {"red_plastic_chair", RedPlasticChair},
        {"chope_tissue", ChopeTissue},
    };
    for (const auto& [name, draw] : tokens) {
        atlas.Add(name, DrawSprite(SIZE, SIZE, glyphs, draw));
    }
}

}  // namespace engine::art
