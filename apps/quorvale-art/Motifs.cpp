/*
 * Paints small flat pictures out of filled shapes and strokes given in units around a centre
 * point, x to the right and y downward. DrawMotif wraps the centre and scale in a Box, picks the
 * case of the asked motif and sends its shapes to the painter through that Box, so positions,
 * radii and stroke widths grow together. Inside a case the order of calls is the stacking order: a
 * later shape covers an earlier one, and many joints rely on it. Steam and Star serve several
 * cases. Nothing is kept between calls, so the same arguments give the same drawing.
 */
#include "apps/quorvale-art/Motifs.h"

#include <cmath>
#include <vector>

namespace art_tool {
namespace {

using engine::Color;
using engine::Painter;
using engine::Rect;
using engine::Vec2;

const Color WHITE = Color::Hex(0xffffff);
const Color CREAM = Color::Hex(0xfff6e5);
const Color INK = Color::Hex(0x1d2540);
const Color GOLD = Color::Hex(0xf6b93b);
const Color WOOD = Color::Hex(0x8a5a2b);
const Color LEAF = Color::Hex(0x3c9447);
// Black at 18 percent opacity: it darkens what was painted before it instead of covering it.
const Color SHADE = Color::Hex(0x000000, 0.18f);

// Maps the motif's 100-unit box onto the picture.
struct Box {
    // The picture position of unit point (0, 0). The box therefore runs from -50 to 50 on both
    // axes, but nothing clips to it, and a few shapes reach a little further.
    Vec2 c;
    float s;
    // Maps a point. With the centre at (64, 64) and 0.87 pixels a unit, (10, -20) lands on (72.7,
    // 46.6).
    Vec2 operator()(float x, float y) const { return {c.x + x * s, c.y + y * s}; }
    // Maps a length, such as a radius, a stroke width or a text size. It leaves the centre out, so
    // it must not be used for a coordinate.
    float operator()(float v) const { return v * s; }
    // Takes the top left corner and the size, unlike the circles and ellipses, which are placed by
    // their centre.
    Rect R(float x, float y, float w, float h) const {
        return {c.x + x * s, c.y + y * s, w * s, h * s};
    }
    // Keeps the order of the points, which is the order in which the outline is walked.
    std::vector<Vec2> Poly(std::initializer_list<std::pair<float, float>> pts) const {
        std::vector<Vec2> out;
        for (const auto& [x, y] : pts) {
            out.push_back((*this)(x, y));
        }
        return out;
    }
};

// Three parallel wavy strokes at x - 10, x and x + 10. They start at y and climb 21 units,
// swinging 4 units to the right, so a caller passes the lowest point and needs that much free room
// above it.
void Steam(Painter& p, const Box& b, float x, float y) {
    for (int i = 0; i < 3; ++i) {
        const float dx = x + 10.0f * static_cast<float>(i - 1);
        p.Polyline({b(dx, y), b(dx + 4, y - 7), b(dx, y - 14), b(dx + 4, y - 21)}, b(2.5f),
                   Color{1, 1, 1, 0.8f});
    }
}

// Works in picture pixels, not units: callers pass the centre and both radii already mapped
// through the Box.
void Star(Painter& p, Vec2 c, float outer, float inner, Color colour) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, alternating between the outer and the inner radius, make
        // five points. Starting at -90 degrees puts the first tip straight up, because y grows
        // downward; the next corner is an inner one at -54 degrees.
        const float a = (-90.0f + 36.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
        const float r = i % 2 == 0 ? outer : inner;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    p.FillPolygon(pts, colour);
}

}  // namespace

// The switch has no default branch, so a new enumerator without a case here would leave the
// picture untouched. CHANCE and GO also write text and so depend on the painter's glyphs; the
// other cases use shapes alone.
void DrawMotif(Painter& p, Motif motif, Vec2 centre, float scale, const Theme& t) {
    const Box b{centre, scale};
    switch (motif) {
        case Motif::NOODLES:
            // The sticks come before the bowl so that the bowl covers their lower ends: at y = 4
            // its side is about 40 units out, beyond the first stick's end at 36.
            p.Line(b(8, -40), b(36, 4), b(4), WOOD);
            p.Line(b(18, -42), b(42, 0), b(4), WOOD);
            Steam(p, b, -10, -14);
            p.FillPolygon(b.Poly({{-42, 0}, {42, 0}, {30, 32}, {-30, 32}}), t.main);
            // Centred on the bowl's straight top edge, so the ellipse turns that edge into an open
            // mouth, half above it and half below.
            p.FillEllipse(b(0, 0), {b(42), b(8)}, CREAM);
            for (int i = 0; i < 4; ++i) {
                const float x = -24.0f + 14.0f * static_cast<float>(i);
                p.Polyline({b(x, 0), b(x + 4, -4), b(x + 8, 0)}, b(2.5f), GOLD);
            }
            p.FillRoundedRect(b.R(-14, 32, 28, 7), b(2), t.dark);
            break;
        case Motif::BREAD:
            p.FillEllipse(b(0, 8), {b(44), b(26)}, Color::Hex(0xd99a4e));
            // Raised 6 units and slightly smaller than the ellipse beneath, which leaves a darker
            // crust 10 units deep along the bottom and 4 at the sides.
            p.FillEllipse(b(0, 2), {b(40), b(22)}, Color::Hex(0xf0b86a));
            for (int i = 0; i < 3; ++i) {
                const float x = -20.0f + 20.0f * static_cast<float>(i);
                p.Line(b(x - 6, 6), b(x + 6, -6), b(3), Color::Hex(0xb9772f));
            }
            // Drawn last on purpose of overlap: it starts at y = 31 while the loaf ends at 34, so
            // the translucent shade also tints the loaf's underside.
            p.FillEllipse(b(0, 36), {b(46), b(5)}, SHADE);
            break;
        case Motif::CUP:
            Steam(p, b, 0, -26);
            p.FillEllipse(b(0, 34), {b(40), b(7)}, CREAM);
            p.FillRoundedRect(b.R(-26, -14, 52, 46), b(10), t.main);
            // The ring's left part lies inside the cup, whose side is at x = 26, and has the same
            // colour, so what remains visible is a handle joined to the cup.
            p.StrokeCircle(b(32, 6), b(11), b(5), t.main);
            p.FillEllipse(b(0, -14), {b(26), b(6)}, Color::Hex(0x6b3e1f));
            p.FillRect(b.R(-26, 4, 52, 6), t.accent);
            break;
        case Motif::SKEWERS:
            p.FillRoundedRect(b.R(-44, 18, 88, 14), b(4), t.dark);
            for (int i = 0; i < 3; ++i) {
                const float y = -20.0f + 14.0f * static_cast<float>(i);
                p.Line(b(-44, y), b(44, y - 6), b(2.5f), WOOD);
                for (int k = 0; k < 4; ++k) {
                    const float x = -26.0f + 16.0f * static_cast<float>(k);
                    // Pieces 12 wide stand 16 apart, leaving gaps of 4 where the stick shows. Each
                    // next one sits 1.5 units higher, so the row climbs with the tilted stick.
                    p.FillRoundedRect(b.R(x, y - 7 - 1.5f * static_cast<float>(k), 12, 11), b(3),
                                      k % 2 == 0 ? t.main : Color::Hex(0x9b4a1c));
                }
            }
            for (int i = 0; i < 4; ++i) {
                p.FillCircle(b(-30 + 20 * static_cast<float>(i), 38), b(4), Color::Hex(0xff8a3d));
            }
            break;
        case Motif::LIGHTHOUSE:
            p.FillPolygon(b.Poly({{-14, 40}, {14, 40}, {8, -24}, {-8, -24}}), WHITE);
            // The bands follow the tower's taper, which goes from 14 units either side at y = 40
            // to 8 at y = -24. At y = 22 that gives 12.3, hence the 12 here. Changing the tower's
            // outline means recalculating the corners of both bands.
            p.FillPolygon(b.Poly({{-12, 22}, {12, 22}, {11, 10}, {-11, 10}}), t.main);
            p.FillPolygon(b.Poly({{-10, -2}, {10, -2}, {9, -12}, {-9, -12}}), t.main);
            p.FillRect(b.R(-10, -36, 20, 12), GOLD);
            p.FillPolygon(b.Poly({{-13, -36}, {13, -36}, {0, -48}}), t.dark);
            p.FillPolygon(b.Poly({{10, -32}, {48, -44}, {48, -20}}), Color{1, 0.92f, 0.5f, 0.6f});
            p.FillRect(b.R(-40, 40, 80, 6), t.dark);
            break;
        case Motif::LUNCHBOX:
            // The body drawn next starts at y = -18 and hides the lower part of this frame, which
            // reaches down to -12, so just the handle shows.
            p.StrokeRoundedRect(b.R(-16, -34, 32, 22), b(8), b(5), t.dark);
            p.FillRoundedRect(b.R(-38, -18, 76, 52), b(8), t.main);
            p.FillRect(b.R(-38, -2, 76, 6), t.accent);
            p.FillCircle(b(0, 14), b(10), CREAM);
            p.Polyline({b(-5, 14), b(-1, 18), b(6, 9)}, b(3), t.main);
            break;
        case Motif::FLOWER:
            p.Line(b(0, 0), b(0, 44), b(4), LEAF);
            p.FillEllipse(b(-12, 28), {b(12), b(5)}, LEAF);
            p.FillEllipse(b(12, 20), {b(12), b(5)}, LEAF);
            for (int i = 0; i < 6; ++i) {
                // Steps of 60 degrees in radians. Petals of radius 12 at a distance of 18 overlap
                // their neighbours but leave a hole of radius 6 in the middle; the gold disc of
                // radius 10 closes it, so it has to come after them.
                const float a = static_cast<float>(i) * 1.0472f;
                p.FillCircle(b(18 * std::cos(a), -14 + 18 * std::sin(a)), b(12), t.main);
            }
            p.FillCircle(b(0, -14), b(10), GOLD);
            break;
        case Motif::STALL:
            p.FillRect(b.R(-40, -10, 80, 44), CREAM);
            for (int i = 0; i < 5; ++i) {
                // Five stripes of 17.6 make 88 units, from -44 to 44, which overhangs the 80-unit
                // stall by 4 on both sides. The odd number puts the main colour at both ends.
                const float x0 = -44 + 17.6f * static_cast<float>(i);
                const float x1 = x0 + 17.6f;
                p.FillPolygon(b.Poly({{x0, -30}, {x1, -30}, {x1, -10}, {x0, -10}}),
                              i % 2 == 0 ? t.main : WHITE);
            }
            p.FillRect(b.R(-40, 10, 80, 8), WOOD);
            for (int i = 0; i < 4; ++i) {
                p.FillCircle(b(-28 + 18 * static_cast<float>(i), 6), b(6), i % 2 ? t.accent : GOLD);
            }
            break;
        case Motif::MUSEUM:
            p.FillPolygon(b.Poly({{-44, -16}, {44, -16}, {0, -42}}), t.main);
            p.FillRect(b.R(-40, -16, 80, 6), CREAM);
            for (int i = 0; i < 5; ++i) {
                // Columns 8 wide with gaps of 8 run from -36 to 36, symmetric about the centre.
                // Their height of 40 exactly fills the space between the beam's lower edge at -10
                // and the base at 30.
                p.FillRect(b.R(-36 + 16 * static_cast<float>(i), -10, 8, 40),
                           Color::Lerp(CREAM, t.dark, 0.35f));
            }
            p.FillRect(b.R(-44, 30, 88, 8), t.dark);
            break;
        case Motif::DUMPLINGS:
            p.FillRoundedRect(b.R(-44, 8, 88, 28), b(8), WOOD);
            p.FillRect(b.R(-44, 16, 88, 4), Color::Hex(0x6b4220));
            for (int i = 0; i < 3; ++i) {
                const float x = -26.0f + 26.0f * static_cast<float>(i);
                p.FillEllipse(b(x, 2), {b(13), b(11)}, CREAM);
                p.Polyline({b(x - 6, -4), b(x, -10), b(x + 6, -4)}, b(2), t.accent);
            }
            Steam(p, b, 0, -18);
            break;
        case Motif::TREE:
            p.FillEllipse(b(0, 40), {b(50), b(12)}, LEAF);
            p.FillRect(b.R(-4, 0, 8, 38), WOOD);
            p.FillCircle(b(0, -14), b(26), Color::Hex(0x2f7d3a));
            p.FillCircle(b(-16, -2), b(16), LEAF);
            p.FillCircle(b(16, -4), b(16), LEAF);
            break;
        case Motif::OBSERVATORY:
            p.FillRect(b.R(-30, 0, 60, 36), CREAM);
            p.FillEllipse(b(0, 0), {b(30), b(28)}, t.main);
            p.FillRect(b.R(-30, 0, 60, 4), t.dark);
            p.Line(b(4, -6), b(30, -40), b(7), t.dark);
            // The radii go through the Box here because Star does no scaling of its own; plain
            // numbers would keep their size at every scale.
            Star(p, b(-34, -34), b(7), b(3), GOLD);
            Star(p, b(36, -14), b(5), b(2), GOLD);
            Star(p, b(-10, -44), b(4), b(1.6f), WHITE);
            break;
        case Motif::NOTES:
            for (int i = 0; i < 2; ++i) {
                const float x = -22.0f + 36.0f * static_cast<float>(i);
                const float y = 24.0f - 10.0f * static_cast<float>(i);
                p.FillEllipse(b(x, y), {b(11), b(8)}, t.main);
                p.Line(b(x + 9, y), b(x + 9, y - 46), b(4), t.main);
            }
            // The beam's upper corners are the tops of the two stems from the loop: (-22 + 9, 24 -
            // 46) is (-13, -22) and (14 + 9, 14 - 46) is (23, -32). Moving the note heads means
            // moving these too.
            p.FillPolygon(b.Poly({{-13, -22}, {23, -32}, {23, -24}, {-13, -14}}), t.main);
            p.FillCircle(b(-38, -30), b(4), t.accent);
            p.FillCircle(b(40, 28), b(5), t.accent);
            break;
        case Motif::RADIO:
            p.Line(b(10, -16), b(28, -44), b(3), t.dark);
            p.FillRoundedRect(b.R(-40, -16, 80, 50), b(8), t.main);
            p.FillCircle(b(-14, 10), b(15), t.dark);
            p.FillCircle(b(-14, 10), b(9), CREAM);
            p.FillRoundedRect(b.R(8, -6, 24, 10), b(3), CREAM);
            p.FillCircle(b(14, 20), b(4), GOLD);
            p.FillCircle(b(26, 20), b(4), GOLD);
            for (int i = 1; i <= 2; ++i) {
                // Rings of radius 8 and 16 around the tip of the antenna. The larger one rises to
                // y = -60, above the box, so a caller should leave some space over this motif.
                p.StrokeCircle(b(28, -44), b(8.0f * static_cast<float>(i)), b(2), t.accent);
            }
            break;
        case Motif::BRUSH:
            for (int i = 0; i < 3; ++i) {
                p.FillCircle(b(-28 + 20 * static_cast<float>(i), 22 - 6 * static_cast<float>(i)),
                             b(10),
                             i == 0   ? t.main
                             : i == 1 ? t.accent
                                      : GOLD);
            }
            p.Line(b(30, -40), b(2, 8), b(7), WOOD);
            // Covers the handle's lower end and the top of the joint, so it follows the handle;
            // the bristles then start exactly at its lower edge, y = 12.
            p.FillRect(b.R(-4, 4, 10, 8), Color::Hex(0xb0b7c6));
            p.FillPolygon(b.Poly({{-6, 12}, {6, 12}, {0, 26}}), t.main);
            break;
        case Motif::MIC:
            // A corner radius of half the width turns both ends into half circles.
            p.FillRoundedRect(b.R(-14, -42, 28, 40), b(14), Color::Hex(0xb0b7c6));
            for (int i = 0; i < 3; ++i) {
                p.FillRect(b.R(-14, -34 + 9 * static_cast<float>(i), 28, 2), t.dark);
            }
            p.StrokeRoundedRect(b.R(-22, -20, 44, 30), b(16), b(4), t.main);
            p.Line(b(0, 10), b(0, 34), b(5), t.dark);
            p.FillRoundedRect(b.R(-18, 34, 36, 6), b(3), t.dark);
            break;
        case Motif::SHOE:
            p.FillPolygon(
                b.Poly({{-40, 10}, {-34, -18}, {-14, -18}, {4, -2}, {40, 8}, {40, 20}, {-40, 20}}),
                t.main);
            p.FillRect(b.R(-40, 20, 80, 8), WHITE);
            for (int i = 0; i < 3; ++i) {
                p.Line(b(-24 + 8 * static_cast<float>(i), -12),
                       b(-14 + 8 * static_cast<float>(i), -4), b(2.5f), WHITE);
            }
            for (int i = 0; i < 3; ++i) {
                p.Line(b(-50, -30 + 10 * static_cast<float>(i)),
                       b(-40, -30 + 10 * static_cast<float>(i)), b(2.5f), t.accent);
            }
            break;
        case Motif::CURRY:
            Steam(p, b, 0, -20);
            p.FillEllipse(b(0, 8), {b(42), b(10)}, t.dark);
            p.FillPolygon(b.Poly({{-40, 8}, {40, 8}, {32, 34}, {-32, 34}}), t.dark);
            // Smaller than the dark ellipse with the same centre, so a rim of 6 units stays
            // visible at the sides and 3 at the front and back.
            p.FillEllipse(b(0, 8), {b(36), b(7)}, Color::Hex(0xe08a1e));
            p.FillRect(b.R(-52, 6, 12, 5), t.dark);
            p.FillRect(b.R(40, 6, 12, 5), t.dark);
            p.FillCircle(b(-10, 7), b(4), Color::Hex(0x3c9447));
            p.FillCircle(b(12, 8), b(3), Color::Hex(0xc0392b));
            break;
        case Motif::JACKET:
            p.FillPolygon(
                b.Poly({{-16, -36}, {16, -36}, {40, -20}, {44, 30}, {-44, 30}, {-40, -20}}),
                t.main);
            p.FillPolygon(b.Poly({{-16, -36}, {0, -20}, {16, -36}, {10, -40}, {-10, -40}}), t.dark);
            p.Line(b(0, -20), b(0, 30), b(3), t.dark);
            p.FillRect(b.R(-32, 6, 14, 4), t.accent);
            p.FillRect(b.R(18, 6, 14, 4), t.accent);
            break;
        case Motif::KETTLE:
            // Drawn before the body, which rises to y = -20 and hides the lower bar of this frame
            // at -12.
            p.StrokeRoundedRect(b.R(-18, -40, 36, 28), b(12), b(5), t.dark);
            p.FillEllipse(b(0, 8), {b(34), b(28)}, t.main);
            p.FillPolygon(b.Poly({{28, 0}, {50, -18}, {52, -12}, {34, 12}}), t.main);
            p.FillRect(b.R(-34, 28, 68, 6), t.dark);
            p.FillCircle(b(0, -20), b(5), t.dark);
            p.FillEllipse(b(-12, 0), {b(8), b(4)}, Color{1, 1, 1, 0.5f});
            break;
        case Motif::BOOKS:
            for (int i = 0; i < 4; ++i) {
                const Color colours[] = {t.main, t.accent, GOLD, Color::Hex(0x23a7a0)};
                const float h = 56.0f + 6.0f * static_cast<float>(i % 2);
                // The top is computed from the height so that the books, 56 and 62 units tall in
                // turn, all stand on the shelf at y = 32. The loop may not run past the four
                // entries of the colour table.
                p.FillRoundedRect(b.R(-40 + 17 * static_cast<float>(i), 32 - h, 15, h), b(2),
                                  colours[i]);
                // Eight units below the top of its book whatever the height: a book of 56 starts
                // at -24 and its label at -16.
                p.FillRect(b.R(-37 + 17 * static_cast<float>(i), 40 - h, 9, 3), CREAM);
            }
            p.FillPolygon(b.Poly({{28, 32}, {34, -22}, {46, -20}, {40, 32}}), t.dark);
            p.FillRect(b.R(-46, 32, 96, 6), WOOD);
            break;
        case Motif::BICYCLE:
            p.StrokeCircle(b(-26, 16), b(18), b(4), t.dark);
            p.StrokeCircle(b(26, 16), b(18), b(4), t.dark);
            // The frame starts and ends on the wheels' centres, so the wheels and these end points
            // have to move together.
            p.Polyline({b(-26, 16), b(-6, -10), b(18, -10), b(26, 16)}, b(4), t.main);
            p.Polyline({b(-6, -10), b(2, 16), b(18, -10)}, b(4), t.main);
            p.Line(b(-10, -18), b(2, -18), b(4), t.dark);
            p.Line(b(18, -10), b(14, -22), b(4), t.main);
            p.Line(b(8, -22), b(20, -22), b(4), t.dark);
            break;
        case Motif::PARCEL:
            // The three faces share the corner (0, 2) and the edges running from it, which leaves
            // no gaps; the accent, main and dark colours give the flat shapes their depth.
            p.FillPolygon(b.Poly({{-38, -16}, {0, -34}, {38, -16}, {0, 2}}), t.accent);
            p.FillPolygon(b.Poly({{-38, -16}, {0, 2}, {0, 40}, {-38, 22}}), t.main);
            p.FillPolygon(b.Poly({{38, -16}, {0, 2}, {0, 40}, {38, 22}}), t.dark);
            // Its long edges have the slope of the lid's edge, 18 down over 38 across, so the tape
            // lies flat on the lid.
            p.FillPolygon(b.Poly({{-22, -24}, {16, -6}, {16, 0}, {-22, -18}}), CREAM);
            break;
        case Motif::CROSS:
            p.FillRoundedRect(b.R(-36, -36, 72, 72), b(14), WHITE);
            p.FillRoundedRect(b.R(-10, -28, 20, 56), b(4), t.main);
            p.FillRoundedRect(b.R(-28, -10, 56, 20), b(4), t.main);
            break;
        case Motif::VASE:
            p.FillPolygon(b.Poly({{-12, -38},
                                  {12, -38},
                                  {10, -26},
                                  {30, 0},
                                  {22, 34},
                                  {-22, 34},
                                  {-30, 0},
                                  {-10, -26}}),
                          t.main);
            p.Polyline({b(-28, 2), b(-14, -6), b(0, 2), b(14, -6), b(28, 2)}, b(3), CREAM);
            p.FillRect(b.R(-14, -42, 28, 6), t.dark);
            p.FillEllipse(b(0, 36), {b(30), b(4)}, SHADE);
            break;
        case Motif::HEART:
            p.FillCircle(b(-14, -12), b(18), t.main);
            p.FillCircle(b(14, -12), b(18), t.main);
            // The upper corners sit on the outer edge of the circles: at y = -6 a circle of radius
            // 18 around x = 14 reaches 30.97. The sides therefore leave the lobes without a step.
            p.FillPolygon(b.Poly({{-31, -6}, {31, -6}, {0, 30}}), t.main);
            // Hides the heart's point, which goes down to y = 30, so the heart appears to stand in
            // the crate.
            p.FillRoundedRect(b.R(-40, 18, 80, 22), b(6), WOOD);
            for (int i = 0; i < 4; ++i) {
                p.Line(b(-30 + 20 * static_cast<float>(i), 20),
                       b(-30 + 20 * static_cast<float>(i), 38), b(2), Color::Hex(0x6b4220));
            }
            break;
        case Motif::MASKS:
            p.FillEllipse(b(-14, -6), {b(22), b(26)}, GOLD);
            p.FillEllipse(b(18, 4), {b(22), b(26)}, t.main);
            p.FillEllipse(b(-22, -12), {b(5), b(4)}, INK);
            p.FillEllipse(b(-6, -12), {b(5), b(4)}, INK);
            // The middle point is lower than the ends, which reads as a smile since y grows
            // downward; the other mask has it higher and frowns.
            p.Polyline({b(-24, 4), b(-14, 10), b(-4, 4)}, b(3), INK);
            p.FillEllipse(b(10, -2), {b(5), b(4)}, INK);
            p.FillEllipse(b(26, -2), {b(5), b(4)}, INK);
            p.Polyline({b(8, 20), b(18, 14), b(28, 20)}, b(3), INK);
            break;
        case Motif::FERRY:
            p.FillRect(b.R(-50, 28, 100, 14), Color::Hex(0x5aa9e6));
            p.FillPolygon(b.Poly({{-44, 8}, {44, 8}, {34, 30}, {-36, 30}}), t.main);
            p.FillRoundedRect(b.R(-26, -12, 48, 20), b(4), WHITE);
            for (int i = 0; i < 4; ++i) {
                p.FillRect(b.R(-20 + 11 * static_cast<float>(i), -7, 6, 7), t.dark);
            }
            p.FillRect(b.R(4, -30, 10, 18), t.accent);
            p.FillRect(b.R(-42, 12, 84, 4), WHITE);
            break;
        case Motif::CABLECAR:
            p.Line(b(-50, -34), b(50, -20), b(2.5f), t.dark);
            // Starts on the cable: halfway between -34 and -20 the cable is at y = -27. A
            // different slope needs a different start.
            p.Line(b(0, -27), b(0, -12), b(3), t.dark);
            p.FillRoundedRect(b.R(-26, -12, 52, 44), b(8), t.main);
            p.FillRoundedRect(b.R(-20, -6, 18, 16), b(3), CREAM);
            p.FillRoundedRect(b.R(2, -6, 18, 16), b(3), CREAM);
            p.FillRect(b.R(-26, 20, 52, 4), t.accent);
            break;
        case Motif::CHANCE:
            p.FillCircle(b(0, 0), b(40), GOLD);
            // Text takes a whole pixel size, so the fraction is dropped: at 0.87 pixels a unit,
            // 52.2 becomes 52.
            p.Text("?", b(0, 0), static_cast<int>(b(60)), engine::FontStyle::Bold, INK);
            break;
        case Motif::GO:
            p.FillCircle(b(0, 0), b(40), t.main);
            // Six units above the centre to leave room for the arrow, which begins at y = 12.
            p.Text("GO", b(-2, -6), static_cast<int>(b(34)), engine::FontStyle::Bold, WHITE);
            p.FillPolygon(
                b.Poly({{-22, 18}, {14, 18}, {14, 12}, {26, 22}, {14, 32}, {14, 26}, {-22, 26}}),
                WHITE);
            break;
        case Motif::JAIL:
            p.FillRoundedRect(b.R(-34, -34, 68, 68), b(8), t.dark);
            for (int i = 0; i < 4; ++i) {
                // Four bars of 7 with gaps of 8 span -26 to 26, leaving 8 units of the dark plate
                // at either side.
                p.FillRoundedRect(b.R(-26 + 15 * static_cast<float>(i), -34, 7, 68), b(3), CREAM);
            }
            p.FillRect(b.R(-34, -4, 68, 6), CREAM);
            break;
        case Motif::BENCH:
            p.FillRect(b.R(-4, -8, 8, 30), WOOD);
            p.FillCircle(b(0, -22), b(20), Color::Hex(0x2f7d3a));
            p.FillRoundedRect(b.R(-40, 22, 80, 7), b(3), t.main);
            p.FillRect(b.R(-34, 29, 6, 10), t.dark);
            p.FillRect(b.R(28, 29, 6, 10), t.dark);
            break;
        case Motif::TOWER:
            p.FillRect(b.R(-16, -20, 32, 60), Color::Lerp(CREAM, t.dark, 0.35f));
            p.FillPolygon(b.Poly({{-20, -20}, {20, -20}, {0, -46}}), t.main);
            p.FillCircle(b(0, -4), b(10), WHITE);
            p.StrokeCircle(b(0, -4), b(10), b(2), t.dark);
            p.Line(b(0, -4), b(0, -11), b(2), t.dark);
            p.Line(b(0, -4), b(5, -4), b(2), t.dark);
            p.FillRoundedRect(b.R(-6, 22, 12, 18), b(6), t.dark);
            // Comes last and covers the bottom 2 units of the tower and its door, so both stand
            // behind the base.
            p.FillRect(b.R(-40, 38, 80, 6), t.dark);
            break;
        case Motif::GIFT:
            p.FillRoundedRect(b.R(-34, -8, 68, 44), b(4), t.main);
            p.FillRoundedRect(b.R(-38, -20, 76, 14), b(4), t.accent);
            p.FillRect(b.R(-6, -20, 12, 56), GOLD);
            p.FillEllipse(b(-12, -26), {b(12), b(7)}, GOLD);
            p.FillEllipse(b(12, -26), {b(12), b(7)}, GOLD);
            break;
        case Motif::STAR:
            Star(p, b(0, 0), b(44), b(19), GOLD);
            // Both stars keep nearly the same ratio of inner to outer radius, 19/44 and 13/30, so
            // the edges run parallel and the darker rim looks even.
            Star(p, b(0, 0), b(30), b(13), Color::Hex(0xffd97a));
            break;
        case Motif::CAMERA:
            p.FillRoundedRect(b.R(-40, -20, 80, 52), b(8), t.dark);
            p.FillRoundedRect(b.R(-16, -30, 32, 12), b(4), t.dark);
            p.FillCircle(b(0, 6), b(20), CREAM);
            p.FillCircle(b(0, 6), b(13), t.main);
            p.FillCircle(b(28, -10), b(4), GOLD);
            break;
    }
}

}  // namespace art_tool
