// Draws the partner art into sprite atlases under the asset folder: each atlas is one sheet
// (sheet.png) and its atlas.json naming every sprite's rectangle. Everything comes from the
// built-in content (assets/content/gamedata.json, and the store's catalogue in
// assets/title/server/StoreCatalogue.json) and our own drawing code, so running it again
// writes the same files.
//
//   quorvale-art <asset folder>
//
// Atlases: each partner's own (its `atlasName`: header, level pictures, video stills, rewards),
// "PH1_Placeholders", "Subboard Partners" (the zone boards' places), "InHouse" (the city's own
// places), "TileSprites" and "Zone_F", "Zone_H", "Zone_P", "Zone_A" (board tile pictures),
// "Chance Rewards", "ZoneRewards", "Shop Rewards", "TGT1_FoodBank" and "Titles" (the
// achievement titles' badges).

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "apps/quorvale-art/Motifs.h"
#include "engine/render/Image.h"
#include "engine/render/Painter.h"
#include "engine/sdl/ImageFiles.h"
#include "engine/sdl/TtfFonts.h"

namespace {

using art_tool::Motif;
using art_tool::Theme;
using engine::Color;
using engine::FontStyle;
using engine::Image;
using engine::Painter;
using engine::Vec2;

const Color WHITE = Color::Hex(0xffffff);
const Color CREAM = Color::Hex(0xfff6e5);
const Color INK = Color::Hex(0x1d2540);

// FNV-1a over the bytes, with the multiplication wrapping at 32 bits. Unlike std::hash it gives
// the same number with every library, which keeps the seeded colours and positions stable from run
// to run. Reading the bytes as unsigned keeps non-ASCII names independent of the sign of char.
std::uint32_t Hash(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h = (h ^ c) * 16777619u;
    }
    return h;
}

// At t = 0 the result is the first colour, at 1 the second.
Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}

// Depends on nothing but its two arguments, so a place keeps its colours in all its pictures as
// long as callers pass the same key and category.
Theme ThemeFor(const std::string& key, const std::string& category) {
    // Warm colours for food, greens and blues for places, violets for the arts, deep tones for
    // goods; the key picks one so neighbours differ.
    static const std::map<std::string, std::vector<std::uint32_t>> families = {
        {"FOOD", {0xe4572e, 0xf28f3b, 0xc8463c, 0xd1495b, 0xe07a5f}},
        {"SPACES", {0x23a7a0, 0x3c9447, 0x2f7fbf, 0x4f9d69, 0x2a9d8f}},
        {"FACES", {0x8e5ccf, 0xb1376e, 0x6a4c93, 0xc45ab3, 0x7b5ea7}},
        {"GOODS", {0x3b5ba5, 0x8e5ccf, 0x2b6d5a, 0x5c6bc0, 0x9c6644}},
        {"", {0x2b3a67, 0x23a7a0, 0xf2645a, 0x5aa9e6, 0x8e5ccf}},
    };
    // The category is matched exactly, capitals included. One that is not in the table takes the
    // fallback list, which has to stay there because at() throws on a missing key.
    auto it = families.find(category);
    const auto& list = it != families.end() ? it->second : families.at("");
    const std::uint32_t h = Hash(key);
    const Color main = Color::Hex(list[h % list.size()]);
    // Dividing by 7 first makes the accent follow a different part of the hash than the main
    // colour. The two can still meet: a hash of 2 gives index 2 for both, and the next line then
    // uses gold. A hash of 12 gives 2 and 3.
    const Color accent = Color::Hex(list[(h / 7 + 2) % list.size()]);
    return {main, accent == main ? Color::Hex(0xf6b93b) : accent, Mix(main, WHITE, 0.82f),
            Mix(main, INK, 0.55f)};
}

// The motif of a place, from its code or, for the boards' many small places, its name.
Motif MotifFor(const std::string& code, const std::string& name, const std::string& category) {
    // An exact code wins over the words in the name, so a place listed here keeps its motif when
    // it is renamed.
    static const std::map<std::string, Motif> byCode = {
        {"F1", Motif::NOODLES},   {"F2", Motif::BREAD},      {"F3", Motif::CUP},
        {"F4", Motif::SKEWERS},   {"S1", Motif::LIGHTHOUSE}, {"F5", Motif::LUNCHBOX},
        {"S2", Motif::FLOWER},    {"GD1", Motif::STALL},     {"S4", Motif::MUSEUM},
        {"F6", Motif::DUMPLINGS}, {"S5", Motif::TREE},       {"S8", Motif::OBSERVATORY},
        {"FA1", Motif::NOTES},    {"FA2", Motif::RADIO},     {"FA4", Motif::BRUSH},
        {"FA6", Motif::MIC},      {"FA7", Motif::SHOE},      {"F7", Motif::CURRY},
        {"G1", Motif::JACKET},    {"G2", Motif::KETTLE},     {"GD2", Motif::BOOKS},
        {"G3", Motif::BICYCLE},   {"G6", Motif::PARCEL},     {"G8", Motif::CROSS},
        {"G4", Motif::VASE},      {"S3", Motif::BOOKS},      {"S6", Motif::FERRY},
        {"FA3", Motif::MASKS},    {"T1", Motif::FERRY},      {"T2", Motif::CABLECAR},
        {"GO", Motif::GO},        {"J1", Motif::JAIL},       {"J2", Motif::JAIL},
        {"FP", Motif::BENCH},
    };
    if (auto it = byCode.find(code); it != byCode.end()) {
        return it->second;
    }
    // A vector, not a map, because the order decides: the first word found in the name wins. A
    // "Glass Market" gets the stall, since "Market" stands before "Glass". The search is
    // case-sensitive and matches inside longer words, so "Fort" also catches "Fortune".
    static const std::vector<std::pair<const char*, Motif>> byWord = {
        {"Tea", Motif::CUP},          {"Juice", Motif::CUP},     {"Ice Cream", Motif::CUP},
        {"Pudding", Motif::CUP},      {"Dessert", Motif::CUP},   {"Oyster", Motif::NOODLES},
        {"Fishball", Motif::NOODLES}, {"Pepper", Motif::CURRY},  {"Rice Cake", Motif::DUMPLINGS},
        {"Toast", Motif::BREAD},      {"Satay", Motif::SKEWERS}, {"Clock", Motif::TOWER},
        {"Gate", Motif::MUSEUM},      {"Mill", Motif::TOWER},    {"Fort", Motif::MUSEUM},
        {"Temple", Motif::MUSEUM},    {"Tram", Motif::CABLECAR}, {"Bridge", Motif::MUSEUM},
        {"Market", Motif::STALL},     {"Chapel", Motif::TOWER},  {"Square", Motif::BENCH},
        {"Mic", Motif::MIC},          {"Improv", Motif::MASKS},  {"Puppet", Motif::MASKS},
        {"Podcast", Motif::RADIO},    {"Magic", Motif::STAR},    {"Dance", Motif::NOTES},
        {"Poetry", Motif::BOOKS},     {"Busker", Motif::NOTES},  {"Comedy", Motif::MIC},
        {"Story", Motif::BOOKS},      {"Glass", Motif::VASE},    {"Print", Motif::BOOKS},
        {"Sculpture", Motif::VASE},   {"Photo", Motif::CAMERA},  {"Textile", Motif::JACKET},
        {"Film", Motif::CAMERA},      {"Paint", Motif::BRUSH},   {"Music", Motif::NOTES},
        {"Kiln", Motif::VASE},        {"Gallery", Motif::BRUSH}, {"Lantern", Motif::CHANCE},
        {"Shuttle", Motif::FERRY},    {"Jail", Motif::JAIL},
    };
    for (const auto& [word, motif] : byWord) {
        if (name.find(word) != std::string::npos) {
            return motif;
        }
    }
    // Reached when neither the code nor a word matched; a category without a branch of its own
    // ends at the tree.
    if (category == "FOOD") {
        return Motif::NOODLES;
    }
    if (category == "GOODS") {
        return Motif::PARCEL;
    }
    if (category == "FACES") {
        return Motif::MASKS;
    }
    return Motif::TREE;
}

// What the drawing functions need to know about a place. The key shifts small details in the
// street and close-up pictures; the theme is chosen beforehand, so changing the key later leaves
// the colours alone.
struct Place {
    std::string key;  // seeds the variations
    std::string name;
    Motif motif;
    Theme theme;
};

// Stacked bars imitate a vertical gradient. The count must be at least 2, because the colour step
// divides by count - 1; that divisor makes the last bar exactly the bottom colour.
void Bands(Painter& p, int w, int h, Color top, Color bottom, int count = 12) {
    for (int i = 0; i < count; ++i) {
        const float y0 = static_cast<float>(h) * static_cast<float>(i) / static_cast<float>(count);
        // The extra pixel of height lets neighbouring bars overlap, so fractional edges leave no
        // seam between them.
        p.FillRect(
            {0, y0, static_cast<float>(w), static_cast<float>(h) / static_cast<float>(count) + 1},
            Mix(top, bottom, static_cast<float>(i) / static_cast<float>(count - 1)));
    }
}

// The place seen from the street: sky, far roofs, the shop with its awning and a round sign
// carrying the motif.
void DrawStreet(Painter& p, int w, int h, const Place& pl, bool dusk) {
    const Theme& t = pl.theme;
    const float W = static_cast<float>(w);
    const float H = static_cast<float>(h);
    // Dusk changes colours alone. The layout comes from the size and the key, so the day picture
    // and the film still of a place show the same street.
    const Color skyTop = dusk ? Color::Hex(0x2b3a67) : Mix(t.light, Color::Hex(0x9fd3f5), 0.5f);
    const Color skyLow = dusk ? Color::Hex(0xf28f3b) : WHITE;
    Bands(p, w, h, skyTop, skyLow);
    const std::uint32_t seed = Hash(pl.key);
    // Five possible positions for the sun or moon, from 12 to 52 percent of the width in steps of
    // 10.
    p.FillCircle({W * (0.12f + 0.1f * static_cast<float>(seed % 5)), H * 0.18f}, H * 0.07f,
                 dusk ? Color::Hex(0xfff1c1) : Color::Hex(0xffd24a));
    const Color roofs = Mix(skyTop, t.dark, dusk ? 0.6f : 0.35f);
    for (int i = 0; i < 9; ++i) {
        const float bw = W / 8.0f;
        // Each roof reads the hash shifted by 3 more bits, at most 24, which stays within its 32
        // bits. The heights vary from 22 to 42 percent of the picture.
        const float bh = H * (0.22f + 0.05f * static_cast<float>((seed >> (i * 3)) % 5));
        // Starting 0.3 of a step left of the edge makes nine roofs cover the whole width: at 360
        // pixels they run from -13.5 to 387. Their feet stand on the street line at 72 percent.
        p.FillRect({bw * static_cast<float>(i) - bw * 0.3f, H * 0.72f - bh, bw * 0.9f, bh}, roofs);
    }
    p.FillRect({0, H * 0.72f, W, H * 0.28f}, Mix(t.dark, INK, 0.3f));
    p.FillRect({0, H * 0.72f, W, H * 0.03f}, Mix(t.light, INK, 0.2f));
    // The shop.
    const float sx = W * 0.22f;
    // With the left side at 22 percent, this width centres the shop.
    const float sw = W * 0.56f;
    const float top = H * 0.28f;
    p.FillRect({sx, top, sw, H * 0.72f - top}, CREAM);
    const int stripes = 8;
    // The awning overhangs the shop by 2 percent of the width on both sides. At 360 pixels it runs
    // from 72 to 288, eight stripes of 27.
    for (int i = 0; i < stripes; ++i) {
        const float x =
            sx - W * 0.02f + (sw + W * 0.04f) * static_cast<float>(i) / static_cast<float>(stripes);
        p.FillPolygon({{x, top},
                       {x + (sw + W * 0.04f) / static_cast<float>(stripes), top},
                       {x + (sw + W * 0.04f) / static_cast<float>(stripes), top + H * 0.1f},
                       {x, top + H * 0.1f}},
                      i % 2 == 0 ? t.main : WHITE);
    }
    // Full circles on the awning's lower edge, half a stripe in radius. Their upper halves vanish
    // in the stripe of the same colour, which leaves a scalloped hem; the colour test must match
    // the one in the loop above.
    for (int i = 0; i < stripes; ++i) {
        const float x =
            sx - W * 0.02f +
            (sw + W * 0.04f) * (static_cast<float>(i) + 0.5f) / static_cast<float>(stripes);
        p.FillCircle({x, top + H * 0.1f}, (sw + W * 0.04f) / static_cast<float>(stripes) / 2,
                     i % 2 == 0 ? t.main : WHITE);
    }
    p.FillRoundedRect({sx + sw * 0.08f, H * 0.47f, sw * 0.36f, H * 0.2f}, 4,
                      dusk ? Color::Hex(0xffe08a) : Color::Hex(0xbfe3f5));
    p.FillRoundedRect({sx + sw * 0.58f, H * 0.45f, sw * 0.26f, H * 0.27f}, 4, t.dark);
    // The sign with the motif.
    const Vec2 sign{W * 0.5f, H * 0.26f};
    p.FillCircle({sign.x, sign.y + 3}, H * 0.17f, Color::Hex(0x000000, 0.2f));
    p.FillCircle(sign, H * 0.17f, WHITE);
    p.StrokeCircle(sign, H * 0.17f, 3, t.main);
    // At a height of 216 this is about 0.6 pixels a unit, so the 50 units from the centre to the
    // box's side take 30 pixels inside a disc of radius 37.
    art_tool::DrawMotif(p, pl.motif, sign, H * 0.0028f, t);
    // A window display: the motif again, small.
    art_tool::DrawMotif(p, pl.motif, {sx + sw * 0.26f, H * 0.57f}, H * 0.0016f, t);
}

// The product up close: a patterned cloth, a plate and the motif large.
void DrawCloseUp(Painter& p, int w, int h, const Place& pl) {
    const Theme& t = pl.theme;
    const float W = static_cast<float>(w);
    const float H = static_cast<float>(h);
    p.Clear(t.main);
    const Color stripe = Mix(t.main, WHITE, 0.18f);
    // The stripes slant, with their lower ends a full picture height further left, so the loop has
    // to go beyond the right edge to fill the bottom right corner. At 360 by 216 the last one
    // starts at 540 and ends at 324.
    for (int i = -8; i < 16; ++i) {
        const float x = static_cast<float>(i) * W / 10.0f;
        p.FillPolygon({{x, 0}, {x + W / 20, 0}, {x + W / 20 - H, H}, {x - H, H}}, stripe);
    }
    p.FillEllipse({W * 0.5f, H * 0.56f}, {H * 0.46f, H * 0.4f}, Color::Hex(0x000000, 0.2f));
    p.FillCircle({W * 0.5f, H * 0.5f}, H * 0.42f, WHITE);
    p.StrokeCircle({W * 0.5f, H * 0.5f}, H * 0.34f, 3, t.light);
    // About 1.34 pixels a unit at a height of 216: half the box is 67 pixels, just inside the ring
    // of radius 73.
    art_tool::DrawMotif(p, pl.motif, {W * 0.5f, H * 0.5f}, H * 0.0062f, t);
    // The suffix gives the dots a hash of their own, separate from the one that arranges the
    // street.
    const std::uint32_t seed = Hash(pl.key + "sparkle");
    for (int i = 0; i < 5; ++i) {
        const float x =
            W * (0.08f + 0.17f * static_cast<float>(i)) + static_cast<float>((seed >> i) % 13);
        const float y = H * (i % 2 == 0 ? 0.18f : 0.82f);
        // Keeps the dots clear of the plate by dropping those within half a height of the middle.
        // At 360 by 216 the limit is 108 pixels: the first dot, at 29 to 41, stays, and the
        // second, at 90 to 102, goes.
        if (std::abs(x - W * 0.5f) > H * 0.5f) {
            p.FillCircle({x, y}, H * 0.03f, Color{1, 1, 1, 0.7f});
        }
    }
}

// A still of the partner's film: the street at dusk between the frames of a film strip.
void DrawStill(Painter& p, int w, int h, const Place& pl) {
    // The street fills the whole picture first; the black strips then cover its top and bottom
    // tenth.
    DrawStreet(p, w, h, pl, true);
    const float W = static_cast<float>(w);
    const float H = static_cast<float>(h);
    p.FillRect({0, 0, W, H * 0.1f}, INK);
    p.FillRect({0, H * 0.9f, W, H * 0.1f}, INK);
    for (int i = 0; i < 16; ++i) {
        // A hole takes half of its step, and the quarter-step offset centres it there, so the row
        // has equal margins at both ends.
        const float x = W * (static_cast<float>(i) + 0.25f) / 16;
        p.FillRoundedRect({x, H * 0.025f, W / 32, H * 0.05f}, 2, CREAM);
        p.FillRoundedRect({x, H * 0.925f, W / 32, H * 0.05f}, 2, CREAM);
    }
    p.FillCircle({W * 0.86f, H * 0.78f}, H * 0.09f, Color{0, 0, 0, 0.55f});
    // The triangle's centre of gravity lies at about 0.858 of the width, close to the disc's 0.86,
    // so the play sign looks centred.
    p.FillPolygon({{W * 0.845f, H * 0.73f}, {W * 0.845f, H * 0.83f}, {W * 0.885f, H * 0.78f}},
                  WHITE);
}

// A voucher: the ticket with its notches, the motif on a disc and a star.
void DrawTicket(Painter& p, int w, int h, const Place& pl, const std::string& caption) {
    const Theme& t = pl.theme;
    const float W = static_cast<float>(w);
    const float H = static_cast<float>(h);
    Bands(p, w, h, t.light, WHITE, 8);
    const engine::Rect ticket{W * 0.06f, H * 0.2f, W * 0.88f, H * 0.6f};
    p.FillRoundedRect({ticket.x, ticket.y + 4, ticket.w, ticket.h}, 14, Color{0, 0, 0, 0.18f});
    p.FillRoundedRect(ticket, 14, t.main);
    // The notches are discs painted over the ticket's edges, not real cuts. Their colour is the
    // background's halfway between light and white, which is what the gradient has at mid-height;
    // if the background changes, these have to follow.
    p.FillCircle({ticket.x, H * 0.5f}, H * 0.07f, Mix(t.light, WHITE, 0.5f));
    p.FillCircle({ticket.x + ticket.w, H * 0.5f}, H * 0.07f, Mix(t.light, WHITE, 0.5f));
    // The perforation: six dots from 10 to 90 percent of the ticket's height. The disc with the
    // motif lies to its left, the star and the caption on the stub to its right.
    for (int i = 0; i < 6; ++i) {
        p.FillCircle({W * 0.62f, ticket.y + ticket.h * (0.1f + 0.16f * static_cast<float>(i))},
                     2.5f, Color{1, 1, 1, 0.7f});
    }
    p.FillCircle({W * 0.36f, H * 0.5f}, H * 0.22f, WHITE);
    art_tool::DrawMotif(p, pl.motif, {W * 0.36f, H * 0.5f}, H * 0.0036f, t);
    art_tool::DrawMotif(p, Motif::STAR, {W * 0.8f, H * 0.42f}, H * 0.0016f, t);
    p.Text(caption, {W * 0.785f, H * 0.64f}, static_cast<int>(H * 0.055f), FontStyle::Bold, WHITE);
}

// The brand's banner: its colour, the motif on a disc and its name.
void DrawHeader(Painter& p, int w, int h, const Place& pl, const engine::GlyphRasterizer& glyphs) {
    const Theme& t = pl.theme;
    const float W = static_cast<float>(w);
    const float H = static_cast<float>(h);
    Bands(p, w, h, Mix(t.main, WHITE, 0.1f), t.dark, 10);
    for (int i = 0; i < 7; ++i) {
        p.FillCircle({W * (0.3f + 0.12f * static_cast<float>(i)), H * 1.05f}, H * 0.3f,
                     Color{1, 1, 1, 0.06f});
    }
    // Placed and sized by the height, so the disc keeps its distance from the left edge whatever
    // the banner's width.
    p.FillCircle({H * 0.55f, H * 0.5f}, H * 0.38f, WHITE);
    art_tool::DrawMotif(p, pl.motif, {H * 0.55f, H * 0.5f}, H * 0.0064f, t);
    // The name on one line, or two split at the middle blank, at the largest size that fits.
    std::vector<std::string> lines{pl.name};
    // The space right of the disc, less a margin. For a banner of 360 by 150 it is 175.5 pixels.
    const float room = W - H * 1.15f - 12;
    // Reads the lines by reference, so the same call measures the single line before the split and
    // both parts after it. It uses the bold style because the name is drawn in bold.
    auto widest = [&](int size) {
        int widestLine = 0;
        for (const auto& l : lines) {
            widestLine =
                std::max(widestLine, glyphs.RasterizeText(l, size, FontStyle::Bold).width());
        }
        return static_cast<float>(widestLine);
    };
    int size = static_cast<int>(H * 0.24f);
    // A name that fits at full size stays on one line; splitting is tried before shrinking so that
    // the letters stay large.
    if (widest(size) > room) {
        const std::size_t mid = pl.name.size() / 2;
        std::size_t cut = pl.name.rfind(' ', mid);
        const std::size_t after = pl.name.find(' ', mid);
        // Takes the blank nearer to the middle, the earlier one on a tie. "Harbour Noodle House"
        // has its middle at 10 and blanks at 7 and 14: distances 3 and 4, so it splits after
        // "Harbour".
        if (cut == std::string::npos || (after != std::string::npos && after - mid < mid - cut)) {
            cut = after;
        }
        // Without any blank both searches fail and the name stays whole. Otherwise the blank
        // itself is left out of both parts.
        if (cut != std::string::npos) {
            lines = {pl.name.substr(0, cut), pl.name.substr(cut + 1)};
        }
    }
    // Measures again after each step down. It stops at 10, and the name is then drawn at that size
    // whether it fits or not.
    while (size > 10 && widest(size) > room) {
        --size;
    }
    const float centreX = H * 1.15f + room / 2;
    const float lineH = static_cast<float>(size) * 1.15f;
    // Centres the block of lines on the banner. One line sits at mid-height; two lines of size 30
    // are 34.5 apart, so in a banner of 150 they fall at 57.75 and 92.25.
    const float firstY = H * 0.5f - lineH * static_cast<float>(lines.size() - 1) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The shadow goes first and 2 pixels lower, so the white text covers all but its edge.
        p.Text(lines[i], {centreX, firstY + lineH * static_cast<float>(i) + 2}, size,
               FontStyle::Bold, Color{0, 0, 0, 0.3f});
        p.Text(lines[i], {centreX, firstY + lineH * static_cast<float>(i)}, size, FontStyle::Bold,
               WHITE);
    }
}

// A board tile's picture: the motif on a disc in the place's colours.
void DrawTile(Painter& p, int w, int h, const Place& pl) {
    const float W = static_cast<float>(w);
    const float H = static_cast<float>(h);
    // The radii come from the width alone, so tiles are expected to be square. At 128 pixels the
    // shadow reaches 127.2, just inside the picture.
    p.FillCircle({W / 2, H / 2 + 3}, W * 0.47f, Color{0, 0, 0, 0.22f});
    p.FillCircle({W / 2, H / 2}, W * 0.47f, pl.theme.main);
    p.FillCircle({W / 2, H / 2}, W * 0.4f, CREAM);
    art_tool::DrawMotif(p, pl.motif, {W / 2, H / 2}, W * 0.0068f, pl.theme);
}

void DrawPlaceholder(Painter& p, int w, int h, const std::string& caption) {
    const float W = static_cast<float>(w);
    const float H = static_cast<float>(h);
    // A fixed grey theme in the order main, accent, light, dark, so a placeholder does not look
    // like any partner's picture.
    const Theme grey{Color::Hex(0x8a93a6), Color::Hex(0xb0b7c6), Color::Hex(0xe6e9ef),
                     Color::Hex(0x3a4560)};
    Bands(p, w, h, grey.light, Color::Hex(0xc9ced9), 8);
    p.FillPolygon(
        {{0, H}, {W * 0.35f, H * 0.45f}, {W * 0.6f, H * 0.8f}, {W * 0.75f, H * 0.6f}, {W, H}},
        Color::Hex(0xa7afbf));
    art_tool::DrawMotif(p, Motif::CAMERA, {W * 0.5f, H * 0.42f}, H * 0.0042f, grey);
    p.Text(caption, {W * 0.5f, H * 0.82f}, static_cast<int>(H * 0.09f), FontStyle::Bold, grey.dark);
}

// An achievement title's badge: a gold rosette on two ribbon tails, the category's colour
// inside and its motif on a white disc; the grand prize's badge wears a crown. Drawn bold so
// it still reads at the dashboard's small size.
void DrawTitleBadge(Painter& p, int size, Motif motif, const Theme& t, bool crown) {
    const float S = static_cast<float>(size);
    // A badge with a crown has its rosette lower to make room: the crown's top jewel ends about
    // 0.515 of the size above the centre, which leaves 0.015 free at the top.
    const Vec2 c{S * 0.5f, S * (crown ? 0.53f : 0.42f)};
    const Color gold = Color::Hex(0xf6b93b);
    const Color goldDeep = Color::Hex(0xc98a12);
    // The tails, behind the rosette, cut with a notch at their ends.
    for (float side : {-1.0f, 1.0f}) {
        // The tails begin close to the centre line and lean outward; their upper part disappears
        // under the rosette painted later.
        const float x0 = c.x + side * S * 0.08f;
        const float x1 = c.x + side * S * 0.3f;
        const float y1 = S * 0.97f;
        p.FillPolygon({{x0 - S * 0.1f, c.y},
                       {x0 + S * 0.1f, c.y},
                       {x1 + S * 0.1f * side, y1},
                       {x1, y1 - S * 0.08f},
                       {x1 - S * 0.1f * side, y1}},
                      side < 0 ? t.main : Mix(t.main, INK, 0.3f));
    }
    // After the tails, so that the rosette's shadow falls on them too.
    p.FillCircle({c.x, c.y + S * 0.02f}, S * 0.42f, Color{0, 0, 0, 0.22f});
    // The scalloped rim.
    constexpr int SCALLOPS = 18;
    // Neighbouring scallops are about 0.118 of the size apart and 0.14 across, so they overlap
    // into a closed rim. The gold disc of radius 0.36 covers their inner part, leaving bumps that
    // stick out by 0.05.
    for (int i = 0; i < SCALLOPS; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / SCALLOPS;
        p.FillCircle({c.x + S * 0.34f * std::cos(a), c.y + S * 0.34f * std::sin(a)}, S * 0.07f,
                     goldDeep);
    }
    p.FillCircle(c, S * 0.36f, gold);
    p.StrokeCircle(c, S * 0.3f, S * 0.02f, goldDeep);
    p.FillCircle(c, S * 0.28f, t.main);
    p.FillCircle(c, S * 0.225f, WHITE);
    art_tool::DrawMotif(p, motif, c, S * 0.0042f, t);
    if (crown) {
        // The top edge of the gold disc. The crown's base goes a little below it, so no gap opens
        // between the two.
        const float y = c.y - S * 0.36f;
        const float w = S * 0.34f;
        p.FillPolygon({{c.x - w / 2, y + S * 0.02f},
                       {c.x - w / 2, y - S * 0.09f},
                       {c.x - w / 4, y - S * 0.03f},
                       {c.x, y - S * 0.13f},
                       {c.x + w / 4, y - S * 0.03f},
                       {c.x + w / 2, y - S * 0.09f},
                       {c.x + w / 2, y + S * 0.02f}},
                      goldDeep);
        // A jewel on each of the three points. The comparison with zero is exact because the
        // values are the literals of this list; it picks the taller middle point.
        for (float dx : {-0.5f, 0.0f, 0.5f}) {
            p.FillCircle({c.x + dx * w, y - (dx == 0.0f ? S * 0.13f : S * 0.09f)}, S * 0.025f,
                         Color::Hex(0xe4572e));
        }
    }
}

struct Sprite {
    std::string name;
    Image image;
};

// Collects finished sprites by atlas in memory and touches the disk in WriteAll alone, so all Add
// calls have to come before it. Placement and drawing stay apart: a sheet's size is known before
// its pixels are copied.
class AtlasWriter {
public:
    explicit AtlasWriter(std::filesystem::path root) : root_(std::move(root)) {}

    // Names have to be unique within one atlas; different atlases may repeat them. The picture is
    // already drawn when a duplicate is dropped, so the order of the calls in main decides which
    // drawing is kept.
    void Add(const std::string& atlas, std::string name, Image image) {
        auto& list = atlases_[atlas];
        for (const Sprite& s : list) {
            if (s.name == name) {
                return;  // the first drawing of a name wins
            }
        }
        list.push_back({std::move(name), std::move(image)});
    }

    // Goes through the atlases in name order and stops at the first failure: those before it are
    // already written, those after it keep their old files.
    bool WriteAll() {
        for (auto& [atlas, sprites] : atlases_) {
            if (!Write(atlas, sprites)) {
                return false;
            }
        }
        return true;
    }

private:
    // Rows of sprites, left to right, in name order, on sheets at most 2048 pixels wide and
    // 2048 high (a texture size every device takes); more sprites start another sheet.
    bool Write(const std::string& atlas, std::vector<Sprite>& sprites) {
        // Names are unique here, so the order, and with it the layout, does not depend on the
        // order of the Add calls. It must happen before placing, because the positions are matched
        // to the sprites by index.
        std::sort(sprites.begin(), sprites.end(),
                  [](const Sprite& a, const Sprite& b) { return a.name < b.name; });
        constexpr int LIMIT = 2048;
        struct Placed {
            int sheet, x, y;
        };
        std::vector<Placed> placed;
        // Starts with one empty sheet, so the last entry exists from the first sprite on.
        std::vector<std::pair<int, int>> sizes{{0, 0}};
        int x = 0, y = 0, rowH = 0;
        for (const Sprite& s : sprites) {
            // Pictures 360 wide advance by 362: five fit in a row, and the sixth, which would end
            // at 2170, opens the next one.
            if (x + s.image.width() > LIMIT) {
                x = 0;
                y += rowH + 2;
                rowH = 0;
            }
            // Checked after the row, since wrapping may have moved the sprite down. A new sheet
            // starts again at its top left corner.
            if (y + s.image.height() > LIMIT) {
                sizes.push_back({0, 0});
                x = y = rowH = 0;
            }
            const int sheet = static_cast<int>(sizes.size()) - 1;
            placed.push_back({sheet, x, y});
            // Two pixels of distance keep a sprite's edge away from its neighbour's, in a row and
            // between rows.
            x += s.image.width() + 2;
            rowH = std::max(rowH, s.image.height());
            sizes.back().first = std::max(sizes.back().first, x);
            sizes.back().second = std::max(sizes.back().second, y + rowH);
        }
        std::vector<Image> sheets;
        for (const auto& [w, h] : sizes) {
            // Created after all sprites are placed, because a sheet is just as large as its rows
            // need.
            sheets.emplace_back(w, h);
        }
        // Index 0 is sheet.png and index 1 is sheet2.png. The same function names the files and
        // the entries in atlas.json, so the two agree.
        auto sheetName = [](int i) {
            return i == 0 ? std::string("sheet.png") : "sheet" + std::to_string(i + 1) + ".png";
        };
        nlohmann::json doc;
        doc["sprites"] = nlohmann::json::object();
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const Placed& at = placed[i];
            const Image& image = sprites[i].image;
            for (int yy = 0; yy < image.height(); ++yy) {
                for (int xx = 0; xx < image.width(); ++xx) {
                    sheets[static_cast<std::size_t>(at.sheet)].Set(at.x + xx, at.y + yy,
                                                                   image.At(xx, yy));
                }
            }
            // Pairs that begin with a string make a JSON object here, while the four numbers of
            // the rectangle stay an array: x, y, width, height.
            doc["sprites"][sprites[i].name] = {
                {"sheet", sheetName(at.sheet)},
                {"rect", {at.x, at.y, image.width(), image.height()}}};
        }
        const std::filesystem::path dir = root_ / atlas;
        // Clears the atlas's whole folder so that no second sheet from a larger earlier run stays
        // behind; anything else kept in there goes too. The atlas name may not be empty, or this
        // would clear the root folder itself.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            std::string error;
            const auto file = dir / sheetName(static_cast<int>(i));
            if (!engine::sdl::SavePng(sheets[i], file, &error)) {
                std::cerr << "Cannot write " << file << ": " << error << "\n";
                return false;
            }
        }
        // The index is written after the sheets it names. JSON objects keep their keys sorted, so
        // equal content gives an equal file.
        std::ofstream(dir / "atlas.json") << doc.dump(1) << "\n";
        std::cout << atlas << ": " << sprites.size() << " sprites on " << sheets.size()
                  << " sheet(s)\n";
        return true;
    }

    std::filesystem::path root_;
    std::map<std::string, std::vector<Sprite>> atlases_;
};

// Sprite sizes in pixels. Each side is far below the sheet limit, so any one sprite fits on a
// sheet.
constexpr int PIC_W = 360, PIC_H = 216;
constexpr int HEAD_W = 360, HEAD_H = 150;
constexpr int TICKET = 240;
constexpr int TILE = 128;
constexpr int BADGE = 160;

// Runs the drawing function once, before returning, so the lambdas passed in may capture local
// variables by reference. The painter works on the local image and ends with this call.
template <typename Draw>
Image Picture(int w, int h, const engine::GlyphRasterizer& glyphs, Draw draw) {
    Image image(w, h);
    Painter p(image, &glyphs);
    draw(p);
    return image;
}

// The conversion through unsigned char is needed because toupper is undefined for negative values,
// which plain char can give for non-ASCII bytes.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace

// Reads the game data, draws all sprites into the writer and saves them at the end. Returns 2 for
// wrong arguments, 1 when the data cannot be opened or an atlas cannot be written, and 0
// otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: quorvale-art <asset folder>\n";
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    std::ifstream in(assets / "content" / "gamedata.json");
    if (!in) {
        std::cerr << "Cannot read " << (assets / "content" / "gamedata.json") << "\n";
        return 1;
    }
    // Malformed JSON throws here, before any file is changed. The data is const, so reading with
    // [] adds no missing field: the fields read that way must exist, and optional ones go through
    // value().
    const nlohmann::json data = nlohmann::json::parse(in);
    engine::sdl::TtfFonts fonts;
    const engine::GlyphRasterizer& glyphs = fonts;
    AtlasWriter out(assets / "sprites");

    // Tile records of every board, with the category of each code from the main board.
    std::map<std::string, std::string> categoryOf;
    std::map<std::string, std::string> nameOf;
    // A code that does not appear here later gives an empty category, and ThemeFor then uses its
    // fallback colours.
    for (const auto& t : data["tileDatas"]) {
        categoryOf[t["code"]] = t["category"];
        nameOf[t["code"]] = t["name"];
    }
    // The colours are seeded by the code alone and the street details by code and name together. A
    // place shown under two names thus keeps its colours.
    auto placeOf = [&](const std::string& code, const std::string& name,
                       const std::string& category) {
        return Place{code + name, name, MotifFor(code, name, category), ThemeFor(code, category)};
    };

    // Each partner's atlas.
    for (const auto& pd : data["partnerDatas"]) {
        const std::string code = pd["code"];
        const std::string atlas = pd["atlasName"];
        const std::string brand = pd["brandName"];
        // A partner without an atlas gets no pictures of its own. Skipping it also keeps an empty
        // folder name away from the writer.
        if (atlas.empty()) {
            continue;
        }
        const Place pl = placeOf(code, brand, categoryOf[code]);
        // Tests whether the code starts with "GD": GD1 qualifies, G1 does not. Those partners
        // share one atlas as their first target.
        const bool goods = code.rfind("GD", 0) == 0;
        const std::string target = goods ? "TGT1_FoodBank" : atlas;
        auto level = [&](const std::string& name, int lvl) {
            if (name.empty()) {
                return;
            }
            // The name's prefix is tested before the level, so a film at any level gets a still; a
            // level then means street, close-up or ticket.
            if (name.rfind("vid_", 0) == 0) {
                out.Add(target, name, Picture(PIC_W, PIC_H, glyphs, [&](Painter& p) {
                            DrawStill(p, PIC_W, PIC_H, pl);
                        }));
            } else if (lvl == 1) {
                out.Add(target, name, Picture(PIC_W, PIC_H, glyphs, [&](Painter& p) {
                            DrawStreet(p, PIC_W, PIC_H, pl, false);
                        }));
            } else if (lvl == 2) {
                out.Add(target, name, Picture(PIC_W, PIC_H, glyphs, [&](Painter& p) {
                            DrawCloseUp(p, PIC_W, PIC_H, pl);
                        }));
            } else {
                out.Add(target, name, Picture(TICKET, TICKET, glyphs, [&](Painter& p) {
                            DrawTicket(p, TICKET, TICKET, pl, "REWARD");
                        }));
            }
        };
        out.Add(target, pd["headerImgSrc"], Picture(HEAD_W, HEAD_H, glyphs, [&](Painter& p) {
                    DrawHeader(p, HEAD_W, HEAD_H, pl, glyphs);
                }));
        level(pd["lvl1_ImgSrc"], 1);
        level(pd["lvl2_ContentSrc"], 2);
        level(pd["lvl3_ImgSrc"], 3);
        // Repeats the banner and the level 1 picture only. A ticket reaches the partner's own
        // atlas through the rewards below, where an L3 reward is filed under the partner's atlas
        // name.
        if (goods) {
            // The goods page takes its picture from the food bank's atlas; the partner's own
            // atlas holds the same pictures for the journey's ladder.
            out.Add(atlas, pd["headerImgSrc"], Picture(HEAD_W, HEAD_H, glyphs, [&](Painter& p) {
                        DrawHeader(p, HEAD_W, HEAD_H, pl, glyphs);
                    }));
            out.Add(atlas, pd["lvl1_ImgSrc"], Picture(PIC_W, PIC_H, glyphs, [&](Painter& p) {
                        DrawStreet(p, PIC_W, PIC_H, pl, false);
                    }));
        }
    }

    // Rewards: a partner's in its atlas; chance, zone and shop rewards in their own.
    std::map<std::string, std::string> atlasOfCode;
    std::map<std::string, std::string> brandOfCode;
    for (const auto& pd : data["partnerDatas"]) {
        // Rewards name their partner by tile code alone, so these maps lead back to its atlas and
        // brand.
        atlasOfCode[pd["code"]] = pd["atlasName"];
        brandOfCode[pd["code"]] = pd["brandName"];
    }
    for (const auto& r : data["planBData"]) {
        // Upper case makes the comparisons below independent of how the source is written in the
        // data.
        const std::string from = Upper(r["rwdFrom"]);
        const std::string img = r["imgSrc"];
        const std::string tile = r["tileCode"];
        const std::string key = r["rewardKey"];
        std::string atlas;
        Place pl;
        if (from == "L3") {
            // A tile code with no partner gives an empty atlas name here, and the reward is
            // skipped further down.
            atlas = atlasOfCode[tile];
            pl = placeOf(tile, brandOfCode[tile], categoryOf[tile]);
            pl.key = key;
        } else if (from == "CHANCE") {
            atlas = "Chance Rewards";
            // Seeded by the reward's own key, so rewards of one kind differ in colour although
            // they share the motif.
            pl = Place{key, r["rewardName"], Motif::CHANCE, ThemeFor(key, "")};
        } else if (from == "ZONE") {
            atlas = "ZoneRewards";
            pl = Place{key, r["rewardName"], Motif::STAR, ThemeFor(key, "")};
        } else {
            // Takes every remaining source, not just the store. The caption is chosen separately,
            // so a reward from another source lies in this atlas but reads "REWARD" instead of
            // "SHOP".
            atlas = "Shop Rewards";
            pl = Place{key, r["rewardName"], Motif::GIFT, ThemeFor(key, "GOODS")};
        }
        if (atlas.empty() || img.empty()) {
            continue;
        }
        const std::string caption = from == "CHANCE"  ? "LUCKY"
                                    : from == "STORE" ? "SHOP"
                                                      : "REWARD";
        out.Add(atlas, img, Picture(TICKET, TICKET, glyphs, [&](Painter& p) {
                    DrawTicket(p, TICKET, TICKET, pl, caption);
                }));
    }

    // The store also sells partners' own rewards: the shop's sheet draws each of those too, as
    // a shop ticket with the partner's motif, so every item of the catalogue has its picture
    // there.
    std::ifstream catalogueFile(assets / "title" / "server" / "StoreCatalogue.json");
    // This file is optional: a missing one gives null, and broken JSON gives a discarded value
    // instead of an exception. Neither is an object, so the block below is passed over.
    const nlohmann::json catalogue =
        catalogueFile ? nlohmann::json::parse(catalogueFile, nullptr, false) : nlohmann::json();
    if (catalogue.is_object()) {
        for (const auto& [field, item] : catalogue.items()) {
            const std::string key = item.is_object() ? item.value("Keys", "") : "";
            for (const auto& r : data["planBData"]) {
                // Rewards from the store are left out because the loop above has already put them
                // in this atlas.
                if (r["rewardKey"] != key || Upper(r["rwdFrom"]) == "STORE" ||
                    r["imgSrc"].get<std::string>().empty()) {
                    continue;
                }
                const std::string tile = r["tileCode"];
                Place pl = placeOf(tile, brandOfCode[tile], categoryOf[tile]);
                pl.key = key;
                out.Add("Shop Rewards", r["imgSrc"],
                        Picture(TICKET, TICKET, glyphs,
                                [&](Painter& p) { DrawTicket(p, TICKET, TICKET, pl, "SHOP"); }));
            }
        }
    }

    // Board tiles: the main board's in "TileSprites" (category and goods tiles as "<img>_0"),
    // each zone board's places in its zone atlas and, as pages, in "Subboard Partners".
    for (const auto& t : data["tileDatas"]) {
        const std::string type = t["type"];
        const std::string img = t["imgSrc"];
        const Place pl = placeOf(t["code"], t["name"], t["category"]);
        // The suffix depends on the tile's type, while the pages of the city's own places use the
        // plain image name.
        const std::string name = type == "category" || type == "good" ? img + "_0" : img;
        out.Add("TileSprites", name,
                Picture(TILE, TILE, glyphs, [&](Painter& p) { DrawTile(p, TILE, TILE, pl); }));
        if (t["isNP"].get<bool>()) {
            // The city's own places: their pages' pictures.
            out.Add("InHouse", img, Picture(PIC_W, PIC_H, glyphs, [&](Painter& p) {
                        DrawStreet(p, PIC_W, PIC_H, pl, false);
                    }));
            out.Add("InHouse", img + "_header", Picture(HEAD_W, HEAD_H, glyphs, [&](Painter& p) {
                        DrawHeader(p, HEAD_W, HEAD_H, pl, glyphs);
                    }));
        }
    }
    // These have no code, so the words "Lantern" and "Shuttle" in their names choose the motif,
    // the question mark and the ferry. Another name could change the picture.
    for (const auto& special : {std::pair{"tile_chance", "Lucky Lantern"},
                                std::pair{"tile_transport", "Harbour Shuttle"}}) {
        const Place pl = placeOf("", special.second, "");
        out.Add("TileSprites", special.first,
                Picture(TILE, TILE, glyphs, [&](Painter& p) { DrawTile(p, TILE, TILE, pl); }));
    }
    const std::vector<std::pair<const char*, const char*>> zones = {{"tileData_f", "Zone_F"},
                                                                    {"tileData_h", "Zone_H"},
                                                                    {"tileData_p", "Zone_P"},
                                                                    {"tileData_a", "Zone_A"}};
    for (const auto& [records, atlas] : zones) {
        for (const auto& t : data[records]) {
            const std::string type = t["type"];
            const std::string img = t["imgSrc"];
            std::string category = t["category"];
            const Place pl = placeOf(t["code"], t["name"], category);
            if (type == "zone") {
                // Both sprites hold the same drawing; they differ in name alone.
                for (const char* suffix : {"_0", "_1"}) {
                    out.Add(atlas, img + suffix, Picture(TILE, TILE, glyphs, [&](Painter& p) {
                                DrawTile(p, TILE, TILE, pl);
                            }));
                }
                // The zone's partner: its banner under its brand name, its level-1 picture (a
                // still where it is a film), and the tile's own pictures for records without.
                const std::string brand = t.value("brandName", std::string());
                // A copy of the tile's place with the brand's name. Motif, colours and key stay
                // the tile's, so the banner and the street match the tile.
                Place partner = pl;
                if (!brand.empty()) {
                    partner.name = brand;
                }
                const std::string header = t.value("headerImg", std::string());
                const std::string level1 = t.value("lvl1_ContentSrc", std::string());
                // The banner is stored under both names. If the record's own header name equals
                // the derived one, the second Add is ignored.
                for (const std::string& name : {header, img + "_header"}) {
                    if (!name.empty()) {
                        out.Add("Subboard Partners", name,
                                Picture(HEAD_W, HEAD_H, glyphs, [&](Painter& p) {
                                    DrawHeader(p, HEAD_W, HEAD_H, partner, glyphs);
                                }));
                    }
                }
                for (const std::string& name : {level1, img}) {
                    if (name.empty()) {
                        continue;
                    }
                    out.Add("Subboard Partners", name,
                            Picture(PIC_W, PIC_H, glyphs, [&](Painter& p) {
                                // Decided for each name by itself: the level 1 name may be a film
                                // and get a still while the tile's own image name gets the street
                                // by day.
                                if (name.rfind("vid_", 0) == 0) {
                                    DrawStill(p, PIC_W, PIC_H, partner);
                                } else {
                                    DrawStreet(p, PIC_W, PIC_H, partner, false);
                                }
                            }));
                }
            } else {
                // Shares the atlas with the main board, which was added earlier, so where both use
                // an image name the main board's drawing stays.
                out.Add("TileSprites", img, Picture(TILE, TILE, glyphs, [&](Painter& p) {
                            DrawTile(p, TILE, TILE, pl);
                        }));
            }
        }
    }

    // The achievement titles' badges, under the sprite names the achievement tracker asks
    // for, and the grand prize's.
    struct TitleBadge {
        // Used unchanged as the sprite name, so its mix of capitals matters.
        const char* name;
        Motif motif;
        std::uint32_t main, accent;
        bool crown;
    };
    const TitleBadge badges[] = {
        {"foodieking", Motif::NOODLES, 0xe4572e, 0xf28f3b, false},
        {"Islandhopper", Motif::FERRY, 0x23a7a0, 0x2f7fbf, false},
        {"Kiasuhoarder", Motif::PARCEL, 0x3b5ba5, 0x5c6bc0, false},
        {"influencer", Motif::MIC, 0x8e5ccf, 0xc45ab3, false},
        {"crazyrich", Motif::STAR, 0xd1495b, 0xf6b93b, true},
    };
    for (const TitleBadge& b : badges) {
        const Color main = Color::Hex(b.main);
        // The light and dark tones are mixed as in ThemeFor, but main and accent come from the
        // table instead of a hash.
        const Theme theme{main, Color::Hex(b.accent), Mix(main, WHITE, 0.82f),
                          Mix(main, INK, 0.55f)};
        out.Add("Titles", b.name, Picture(BADGE, BADGE, glyphs, [&](Painter& p) {
                    DrawTitleBadge(p, BADGE, b.motif, theme, b.crown);
                }));
    }

    out.Add("PH1_Placeholders", "placeholder_L0", Picture(HEAD_W, HEAD_H, glyphs, [&](Painter& p) {
                DrawPlaceholder(p, HEAD_W, HEAD_H, "Quorvale");
            }));
    out.Add("PH1_Placeholders", "placeholder_L1", Picture(PIC_W, PIC_H, glyphs, [&](Painter& p) {
                DrawPlaceholder(p, PIC_W, PIC_H, "Picture coming soon");
            }));
    out.Add(
        "PH1_Placeholders", "video_thumbnail", Picture(TILE, TILE, glyphs, [&](Painter& p) {
            const Theme film{Color::Hex(0x2b3a67), Color::Hex(0xf6b93b), Color::Hex(0xe6e9ef), INK};
            // This drawing uses fixed pixel positions for a tile of 128, with the disc in its
            // middle at 64; another tile size needs new numbers.
            p.FillRoundedRect({4, 16, 120, 96}, 14, film.dark);
            for (int i = 0; i < 6; ++i) {
                const float x = 12 + 18 * static_cast<float>(i);
                p.FillRoundedRect({x, 22, 9, 8}, 2, CREAM);
                p.FillRoundedRect({x, 98, 9, 8}, 2, CREAM);
            }
            p.FillCircle({64, 64}, 24, film.accent);
            // The corners average to (64, 64), the disc's centre, so the play sign is balanced in
            // it.
            p.FillPolygon({{56, 50}, {56, 78}, {80, 64}}, WHITE);
        }));
    // The sprites folder is first touched here, after everything has been drawn, so an exception
    // while drawing leaves the old atlases in place.
    return out.WriteAll() ? 0 : 1;
}
