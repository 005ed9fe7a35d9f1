/*
 * Paints the city's sprites from plain shapes and hands the sprite library a builder that fills an
 * atlas with them. Each painter works in the coordinates of its own picture, with y growing
 * downwards, and later shapes cover earlier ones, so the order of calls is the stacking order:
 * shadow, body, details. The builder pairs a name and a canvas size with a painter. The painters
 * hold fixed coordinates, so a canvas size and the numbers in its painter have to change together.
 */
#include "game/minigames/delivery/CityArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/art/ArtKit.h"
#include "engine/render/art/Palette.h"

namespace delivery {
namespace {

using engine::Color;
using engine::Painter;
using engine::Rect;
using engine::Vec2;
namespace art = engine::art;

// Scales the three colour channels and keeps alpha, so a see-through colour stays as see-through
// as it was. Nothing is clamped: 0.8 at a factor of 0.5 becomes 0.4, and factors are expected to
// lie between 0 and 1.
Color Darker(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// A pitched roof from above: two slopes meeting at a ridge, eaves darker, a door step at the
// bottom.
void HouseRoof(Painter& p, Color roof, Color wall) {
    // The shadow ends at 6 + 116 = 122 across and 10 + 112 = 122 down, just inside the 124 by 124
    // canvas the houses use.
    p.FillRoundedRect({6, 10, 116, 112}, 6, art::SHADOW);
    p.FillRoundedRect({4, 4, 116, 112}, 6, wall);
    // The four roof faces share the ridge ends (28, 60) and (96, 60), so moving one end means
    // editing every polygon that names it, and the ridge line too. Their different shades make the
    // flat shapes read as slopes lit from the top left.
    p.FillPolygon({{4, 4}, {120, 4}, {96, 60}, {28, 60}}, roof);
    p.FillPolygon({{4, 116}, {120, 116}, {96, 60}, {28, 60}}, Darker(roof, 0.82f));
    p.FillPolygon({{4, 4}, {28, 60}, {4, 116}}, Darker(roof, 0.9f));
    p.FillPolygon({{120, 4}, {96, 60}, {120, 116}}, Darker(roof, 0.74f));
    p.Line({28, 60}, {96, 60}, 3, Darker(roof, 0.6f));
    p.FillRoundedRect({50, 112, 28, 12}, 3, Color::Hex(0x7a5230));
}

void Restaurant(Painter& p) {
    p.FillRoundedRect({6, 10, 116, 112}, 6, art::SHADOW);
    p.FillRoundedRect({4, 4, 116, 104}, 6, Color::Hex(0xe9dcc4));
    p.FillRoundedRect({14, 14, 96, 70}, 4, Color::Hex(0xc9b99b));
    // Chimney and vents on the flat roof.
    p.FillCircle({34, 34}, 9, art::STONE);
    p.FillCircle({34, 34}, 5, Darker(art::STONE, 0.6f));
    p.FillRoundedRect({70, 24, 28, 18}, 3, art::STONE);
    // The striped awning over the front.
    for (int i = 0; i < 8; ++i) {
        // Eight stripes of 14.5 starting at x = 4 end at 4 + 116 = 120, exactly the width of the
        // wall. A different stripe count needs a different stripe width.
        const float x = 4 + 14.5f * static_cast<float>(i);
        p.FillRect({x, 92, 14.5f, 30}, i % 2 == 0 ? art::CORAL : art::CREAM);
    }
    // The hem covers the last 4 units of the stripes, which run from 92 to 122, so it has to be
    // drawn after them.
    p.FillRect({4, 118, 116, 4}, Darker(art::CORAL, 0.7f));
    // A plate with a fork and a knife: the sign reads the same from every side.
    p.FillCircle({62, 66}, 17, art::WHITE);
    p.StrokeCircle({62, 66}, 11, 2, Color::Hex(0xd9d2c3));
    // The long line is both the fork's handle and its middle prong; the two short ones beside it
    // stop at y = 62.
    p.Line({38, 54}, {38, 78}, 3, art::CORAL);
    p.Line({34, 54}, {34, 62}, 2, art::CORAL);
    p.Line({42, 54}, {42, 62}, 2, art::CORAL);
    p.Line({86, 54}, {86, 78}, 3, art::CORAL);
    p.FillEllipse({86, 60}, {3, 7}, art::CORAL);
}

void Office(Painter& p) {
    p.FillRoundedRect({6, 10, 116, 112}, 4, art::SHADOW);
    p.FillRoundedRect({4, 4, 116, 112}, 4, Color::Hex(0x9aa3b5));
    p.FillRoundedRect({12, 12, 100, 96}, 3, Color::Hex(0xb7bfcd));
    // A step of 32 with boxes 22 wide leaves gaps of 10, and the last box ends at 106, inside the
    // roof's edge at 112. Each fan is centred in its box: 20 + 11 = 31 across and 24 + 11 = 35
    // down.
    for (int i = 0; i < 3; ++i) {
        p.FillRoundedRect({20.0f + 32.0f * static_cast<float>(i), 24, 22, 22}, 3, art::STONE);
        p.FillCircle({31.0f + 32.0f * static_cast<float>(i), 35}, 7, Color::Hex(0x6d7689));
    }
    p.FillRoundedRect({24, 70, 76, 26}, 4, Color::Hex(0x7f8aa0));
}

void Bike(Painter& p) {
    // Wheels front and back, the frame, the rider's shoulders and helmet, a delivery box.
    p.FillEllipse({34, 36}, {20, 26}, art::SHADOW);
    // The wheels span 2 to 20 and 48 to 66, mirrored about 34, the middle of the 68 canvas. They
    // come before the frame, box and rider, which partly hide them.
    p.FillRoundedRect({29, 2, 10, 18}, 4, art::INK);
    p.FillRoundedRect({29, 48, 10, 18}, 4, art::INK);
    p.Line({34, 12}, {34, 56}, 5, art::STONE);
    p.Line({20, 16}, {48, 16}, 4, art::INK);
    p.FillRoundedRect({20, 44, 28, 20}, 4, art::CORAL);
    p.FillRect({20, 52, 28, 3}, art::WHITE);
    p.FillEllipse({34, 30}, {15, 9}, art::TEAL);
    p.FillCircle({34, 28}, 8, art::GOLD);
    p.FillCircle({34, 26}, 4, Darker(art::GOLD, 0.8f));
}

void Car(Painter& p, Color body) {
    p.FillRoundedRect({8, 6, 44, 88}, 14, art::SHADOW);
    p.FillRoundedRect({4, 2, 44, 88}, 14, body);
    // Windscreen at the front (top), rear window, roof.
    p.FillRoundedRect({10, 18, 32, 14}, 4, Color::Hex(0x2d3f5c));
    p.FillRoundedRect({10, 66, 32, 10}, 3, Color::Hex(0x2d3f5c));
    p.FillRoundedRect({10, 34, 32, 30}, 5, Darker(body, 0.85f));
    // The lamps are mirrored about x = 26, the middle of the body (4 + 44 / 2): the headlights sit
    // 15 to either side, and the outer edges of the tail lights 18.
    p.FillCircle({11, 5}, 3, Color::Hex(0xfff3b0));
    p.FillCircle({41, 5}, 3, Color::Hex(0xfff3b0));
    p.FillRect({8, 86, 8, 3}, Color::Hex(0xd63a3a));
    p.FillRect({36, 86, 8, 3}, Color::Hex(0xd63a3a));
}

void Tree(Painter& p) {
    p.FillCircle({36, 38}, 28, art::SHADOW);
    p.FillCircle({32, 32}, 28, Color::Hex(0x3f8f46));
    // The lighter patch is shifted up and left, away from the shadow, which keeps the light
    // direction the same as on the roofs.
    p.FillCircle({24, 26}, 14, Color::Hex(0x56a85b));
    p.FillCircle({40, 36}, 12, Color::Hex(0x4a9b50));
}

void Parcel(Painter& p) {
    p.FillRoundedRect({8, 14, 48, 40}, 5, Color::Hex(0xc48a4a));
    p.FillPolygon({{8, 22}, {56, 22}, {48, 8}, {16, 8}}, Color::Hex(0xdaa062));
    // The upright tape runs from 8 to 54, over both the lid and the box, and is centred on x = 32
    // like the lid.
    p.FillRect({28, 8, 8, 46}, Color::Hex(0xf3e2b8));
    p.FillRect({8, 30, 48, 6}, Color::Hex(0xf3e2b8));
}

void Bowl(Painter& p, Color soup, Color topping) {
    p.FillEllipse({32, 40}, {26, 16}, Color::Hex(0xf4f4f4));
    // The soup is smaller than the bowl and sits 6 higher, which leaves the bowl's side visible
    // below it.
    p.FillEllipse({32, 34}, {24, 12}, soup);
    p.FillCircle({24, 32}, 5, topping);
    p.FillCircle({38, 30}, 4, topping);
    p.Line({44, 12}, {30, 30}, 3, Color::Hex(0x8b5a2b));
    p.Line({50, 14}, {36, 32}, 3, Color::Hex(0x8b5a2b));
}

void ChickenRice(Painter& p) {
    p.FillEllipse({32, 38}, {27, 18}, art::WHITE);
    p.FillEllipse({24, 38}, {13, 11}, Color::Hex(0xf7f0dc));
    p.FillRoundedRect({34, 28, 18, 8}, 3, Color::Hex(0xf0c27a));
    p.FillRoundedRect({34, 38, 18, 8}, 3, Color::Hex(0xe8b264));
    p.FillCircle({46, 50}, 4, art::LEAF);
}

void Satay(Painter& p) {
    for (int i = 0; i < 3; ++i) {
        // Rows fall at y = 20, 32 and 44. Each stick is drawn before its three pieces so that they
        // appear threaded on it; pieces 9 wide at a step of 10 leave a gap of 1.
        const float y = 20.0f + 12.0f * static_cast<float>(i);
        p.Line({8, y + 8}, {56, y}, 2, Color::Hex(0xc9a36b));
        for (int k = 0; k < 3; ++k) {
            p.FillRoundedRect({18.0f + 10.0f * static_cast<float>(k), y - 2, 9, 9}, 3,
                              Color::Hex(0x9b4f22));
        }
    }
}

void IceKachang(Painter& p) {
    p.FillEllipse({32, 50}, {22, 8}, art::WHITE);
    p.FillPolygon({{12, 46}, {52, 46}, {32, 8}}, Color::Hex(0xf7f2ff));
    // Both syrups meet at (32, 14), and the cherry drawn last, covering y from 7 to 17, hides that
    // join and the tip of the ice.
    p.FillPolygon({{18, 40}, {32, 14}, {30, 42}}, Color::Hex(0xff7aa8));
    p.FillPolygon({{34, 42}, {32, 14}, {46, 40}}, Color::Hex(0x7ad0ff));
    p.FillCircle({32, 12}, 5, art::CORAL);
}

void Chendol(Painter& p) {
    p.FillRoundedRect({14, 10, 36, 46}, 8, Color::Hex(0xe8f3ff));
    p.FillRoundedRect({17, 22, 30, 31}, 6, Color::Hex(0x8a5a36));
    // The strands start at x = 20, 27, 34 and 41 and lean 2 to the right, so the last ends at 43,
    // inside the drink's right edge at 47.
    for (int i = 0; i < 4; ++i) {
        p.Line({20.0f + 7.0f * static_cast<float>(i), 26},
               {22.0f + 7.0f * static_cast<float>(i), 44}, 3, Color::Hex(0x6cc24a));
    }
}

void DurianCake(Painter& p) {
    p.FillPolygon({{10, 48}, {54, 48}, {54, 28}, {10, 20}}, Color::Hex(0xf6d365));
    // The cream's lower edge reuses the two upper corners of the sponge, so no gap can open
    // between the layers.
    p.FillPolygon({{10, 20}, {54, 28}, {54, 22}, {10, 14}}, Color::Hex(0xfff1c1));
    p.FillRect({10, 34, 44, 4}, Color::Hex(0xe0a83a));
    p.FillCircle({44, 18}, 6, Color::Hex(0x9cbf3b));
}

}  // namespace

void BuildCityAtlas(engine::SpriteAtlas& atlas, const engine::GlyphRasterizer* glyphs) {
    // Draws one picture and stores it under the name that sprite lookups use, so renaming an entry
    // here also means changing whoever asks for it.
    auto add = [&](const char* name, int w, int h, const art::DrawFunction& draw) {
        atlas.Add(name, art::DrawSprite(w, h, glyphs, draw));
    };
    add("house_a", 124, 124, [](Painter& p) { HouseRoof(p, Color::Hex(0xc8553d), art::CREAM); });
    add("house_b", 124, 124,
        [](Painter& p) { HouseRoof(p, Color::Hex(0x3d7ec8), Color::Hex(0xf1efe9)); });
    add("house_c", 124, 124,
        [](Painter& p) { HouseRoof(p, Color::Hex(0x4f9a62), Color::Hex(0xf6ecd8)); });
    add("restaurant", 124, 124, Restaurant);
    add("office", 124, 124, Office);
    add("bike", 68, 68, Bike);
    const std::vector<std::pair<const char*, unsigned>> cars = {
        {"car_red", 0xd94a4a},   {"car_blue", 0x3f7fd9},  {"car_yellow", 0xf2c14e},
        {"car_green", 0x4caf6e}, {"car_white", 0xeef0f4}, {"car_orange", 0xf28c3a}};
    for (const auto& [name, colour] : cars) {
        const Color body = Color::Hex(colour);
        // The colour is captured by value, which gives each car's painter its own copy rather than
        // a reference to a loop variable.
        add(name, 56, 96, [body](Painter& p) { Car(p, body); });
    }
    add("tree", 68, 68, Tree);
    add("parcel", 64, 64, Parcel);
    add("bubble", 64, 64, [](Painter& p) {
        // The shadow's lower edge is at 35 + 29 = 64, exactly the canvas height, so a larger badge
        // would be cut off.
        p.FillCircle({33, 35}, 29, art::SHADOW);
        p.FillCircle({32, 32}, 29, art::WHITE);
        p.StrokeCircle({32, 32}, 28, 3, art::GOLD);
    });
    add("marker", 96, 96, [](Painter& p) {
        // At a quarter opacity the disc tints the ground without hiding it, while the rim stays
        // solid.
        p.FillCircle({48, 48}, 44, Color{1, 1, 1, 0.25f});
        p.StrokeCircle({48, 48}, 42, 5, art::WHITE);
    });
    add("ring", 64, 64, [](Painter& p) { p.StrokeCircle({32, 32}, 28, 7, art::WHITE); });
    add("food_chicken_rice", 64, 64, ChickenRice);
    add("food_laksa", 64, 64,
        [](Painter& p) { Bowl(p, Color::Hex(0xf08a3c), Color::Hex(0xf7e7a1)); });
    add("food_satay", 64, 64, Satay);
    add("food_noodles", 64, 64,
        [](Painter& p) { Bowl(p, Color::Hex(0xe8c77a), Color::Hex(0x6cc24a)); });
    add("food_ice_kachang", 64, 64, IceKachang);
    add("food_chendol", 64, 64, Chendol);
    add("food_durian_cake", 64, 64, DurianCake);
}

void RegisterCityArt(engine::SpriteLibrary& library) {
    library.RegisterBuilder(CITY_ATLAS, BuildCityAtlas);
}

}  // namespace delivery
