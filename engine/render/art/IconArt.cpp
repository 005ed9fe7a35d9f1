// The "icons" atlas: tile category badges and the special tiles, each on a coloured disc.

#include "engine/render/art/ArtKit.h"
#include "engine/render/art/Palette.h"

namespace engine::art {
namespace {

// Call this first, since later shapes blend over it. The disc covers 4 to 124 of the 128 pixels
// each way; the shadow sits 3 lower and shows as a crescent along the bottom.
void Badge(Painter& p, Color colour) {
    p.FillCircle({64, 67}, 60, SHADOW);
    p.FillCircle({64, 64}, 60, colour);
}

void Spaces(Painter& p) {
    // A small skyline.
    Badge(p, TEAL);
    p.FillRect({28, 58, 20, 42}, CREAM);
    p.FillRect({52, 32, 24, 68}, WHITE);
    p.FillRect({80, 48, 20, 52}, CREAM);
    p.FillPolygon({{52, 32}, {64, 20}, {76, 32}}, WHITE);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 2; ++col) {
            // Columns start at x 57 and 66, leaving 5 pixels to either side of the tower (52 to
            // 76); rows start at y 42, 55, 68 and 81.
            p.FillRect({57 + 9 * static_cast<float>(col), 42 + 13 * static_cast<float>(row), 5, 7},
                       TEAL);
        }
    }
    p.FillRect({24, 98, 80, 5}, WHITE);
}

void Faces(Painter& p) {
    Badge(p, SKY);
    p.FillCircle({64, 60}, 30, CREAM);
    p.FillCircle({53, 54}, 4.5f, INK);
    p.FillCircle({75, 54}, 4.5f, INK);
    p.Polyline({{50, 68}, {57, 75}, {64, 77}, {71, 75}, {78, 68}}, 4, INK);
    p.FillEllipse({64, 104}, {30, 12}, CREAM);
}

void Food(Painter& p) {
    // A noodle bowl with chopsticks.
    Badge(p, CORAL);
    p.Line({72, 22}, {98, 62}, 5, CREAM);
    p.Line({82, 20}, {104, 58}, 5, CREAM);
    p.FillPolygon({{24, 64}, {104, 64}, {92, 92}, {36, 92}}, WHITE);
    // Spans y 56 to 72, so it hides the bowl's straight top edge at 64 and reads as an open rim.
    p.FillEllipse({64, 64}, {40, 8}, CREAM);
    p.FillRoundedRect({48, 92, 32, 8}, 3, WHITE);
    for (int i = 0; i < 3; ++i) {
        // Three chevrons of steam, with their tips at y 48, 40 and 32.
        const float y = 48.0f - 8.0f * static_cast<float>(i);
        p.Polyline({{50, y + 6}, {56, y}, {62, y + 6}}, 3, CREAM);
    }
}

void Goods(Painter& p) {
    // A shopping bag.
    Badge(p, PLUM);
    p.StrokeRoundedRect({48, 26, 32, 30}, 14, 5, CREAM);
    // Painted after the handle to cover its lower part: of the outline from y 26 to 56, only the
    // loop above 44 shows.
    p.FillRoundedRect({32, 44, 64, 58}, 8, WHITE);
    p.FillCircle({50, 56}, 4, PLUM);
    p.FillCircle({78, 56}, 4, PLUM);
}

void Chance(Painter& p) {
    Badge(p, GOLD);
    p.Text("?", {64, 64}, 78, FontStyle::Bold, INK);
}

void Jail(Painter& p) {
    Badge(p, STONE);
    p.FillRoundedRect({30, 30, 68, 68}, 10, NAVY);
    for (int i = 0; i < 4; ++i) {
        // Bars start at x 38, 53, 68 and 83, which leaves 8 pixels of the cell (30 to 98) free at
        // both ends.
        p.FillRoundedRect({38 + 15 * static_cast<float>(i), 30, 7, 68}, 3, CREAM);
    }
    p.FillRect({30, 58, 68, 6}, CREAM);
}

void GoToJail(Painter& p) {
    // A police cap over a pointing arrow: this corner sends the token away.
    Badge(p, CORAL);
    p.FillRoundedRect({30, 50, 68, 16}, 6, NAVY);
    p.FillPolygon({{34, 50}, {94, 50}, {84, 26}, {44, 26}}, NAVY);
    p.FillCircle({64, 38}, 7, GOLD);
    // The brim overlaps the band's last 4 pixels (62 to 66), so it has to come after it.
    p.FillRoundedRect({26, 62, 76, 8}, 4, INK);
    // An arrow pointing right: the shaft runs from y 82 to 94, and the head widens to 74 to 102
    // with its tip at (98, 88).
    p.FillPolygon({{34, 82}, {78, 82}, {78, 74}, {98, 88}, {78, 102}, {78, 94}, {34, 94}}, WHITE);
}

void Square(Painter& p) {
    // A tree and a bench: the corner where nothing happens.
    Badge(p, LEAF);
    p.FillRect({60, 56, 8, 34}, Color::Hex(0x8a5a2b));
    // The crown goes over the trunk's top, and the bench seat below over its last 4 pixels, so the
    // trunk is drawn first.
    p.FillCircle({64, 44}, 24, Color::Hex(0x2f7d3a));
    p.FillCircle({50, 52}, 14, Color::Hex(0x3c9447));
    p.FillCircle({78, 52}, 14, Color::Hex(0x3c9447));
    p.FillRoundedRect({28, 86, 72, 8}, 3, CREAM);
    p.FillRect({34, 94, 6, 10}, CREAM);
    p.FillRect({88, 94, 6, 10}, CREAM);
}

void Go(Painter& p) {
    Badge(p, LEAF);
    // Centred 4 pixels above the disc's middle to leave room for the arrow, which starts at y 80.
    p.Text("GO", {60, 60}, 44, FontStyle::Bold, WHITE);
    p.FillPolygon({{36, 88}, {84, 88}, {84, 80}, {100, 92}, {84, 104}, {84, 96}, {36, 96}}, WHITE);
}

void Transport(Painter& p) {
    // A bus.
    Badge(p, NAVY);
    p.FillRoundedRect({30, 30, 68, 62}, 12, GOLD);
    p.FillRoundedRect({36, 38, 56, 24}, 4, CREAM);
    p.FillCircle({44, 80}, 5, WHITE);
    p.FillCircle({84, 80}, 5, WHITE);
    // The wheels hang from the body's lower edge at y 92, each centred under a headlight (x 44 and
    // 84).
    p.FillRoundedRect({38, 92, 12, 10}, 3, INK);
    p.FillRoundedRect({78, 92, 12, 10}, 3, INK);
}

}  // namespace

void BuildIconAtlas(SpriteAtlas& atlas, const GlyphRasterizer* glyphs) {
    // Pairs each sprite name, the key for lookups, with its drawing function; a new icon needs a
    // row here.
    const std::vector<std::pair<const char*, void (*)(Painter&)>> icons = {
        {"category_spaces", Spaces}, {"category_faces", Faces}, {"category_food", Food},
        {"category_goods", Goods},   {"chance", Chance},        {"jail", Jail},
        {"go_to_jail", GoToJail},    {"corner", Square},        {"go", Go},
        {"transport", Transport},
    };
    for (const auto& [name, draw] : icons) {
        // The drawing functions use fixed coordinates around (64, 64), so this size cannot change
        // without them.
        atlas.Add(name, DrawSprite(128, 128, glyphs, draw));
    }
}

}  // namespace engine::art
