// The "tokens" atlas: one flat silhouette per token slug, standing on a soft shadow.

#include <cmath>
#include <vector>

#include "engine/render/art/ArtKit.h"
#include "engine/render/art/Palette.h"

namespace engine::art {
namespace {

constexpr int SIZE = 128;

void Ground(Painter& p) {
    p.FillEllipse({64, 116}, {40, 8}, SHADOW);
}

std::vector<Vec2> Spikes(Vec2 centre, float outer, float inner, int count, float phase) {
    std::vector<Vec2> points;
    for (int i = 0; i < count * 2; ++i) {
        const float angle =
            (phase + 180.0f * static_cast<float>(i) / static_cast<float>(count)) * kDegToRad;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return points;
}

void Durian(Painter& p) {
    Ground(p);
    p.FillPolygon(Spikes({64, 70}, 46, 38, 18, 0), Color::Hex(0x7a9a2e));
    p.FillCircle({64, 70}, 38, Color::Hex(0x9cbf3b));
    for (int i = 0; i < 3; ++i) {
        const float y = 52.0f + 16.0f * static_cast<float>(i);
        p.Polyline({{40, y + 6}, {52, y}, {64, y + 6}, {76, y}, {88, y + 6}}, 3,
                   Color::Hex(0x7a9a2e));
    }
    p.Line({64, 32}, {70, 14}, 6, Color::Hex(0x6b4f2a));
}

void Chess(Painter& p) {
    Ground(p);
    p.FillRoundedRect({30, 96, 68, 16}, 6, NAVY);
    p.FillPolygon({{44, 98}, {84, 98}, {74, 56}, {54, 56}}, NAVY);
    p.FillRoundedRect({42, 50, 44, 10}, 5, NAVY);
    p.FillCircle({64, 34}, 18, NAVY);
}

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
    p.FillRoundedRect({30, 20, 68, 18}, 9, Color::Hex(0x3f8fcf));
}

void Orchid(Painter& p) {
    Ground(p);
    p.Polyline({{64, 112}, {60, 92}, {64, 76}}, 5, LEAF);
    const Color petal = Color::Hex(0xc86fc9);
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
    p.FillRoundedRect({50, 18, 20, 52}, 10, GOLD);
    for (int i = 0; i < 3; ++i) {
        const float y = 68.0f + 12.0f * static_cast<float>(i);
        p.Line({86, y}, {74, y}, 3, GOLD_DARK);
    }
    p.FillRoundedRect({24, 58, 16, 50}, 5, NAVY);
}

void Chope(Painter& p) {
    // A tissue packet left on a seat.
    Ground(p);
    p.FillRoundedRect({24, 56, 80, 52}, 10, Color::Hex(0x64c3e8));
    p.FillRoundedRect({44, 70, 40, 8}, 4, Color::Hex(0x3d9cc4));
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
    p.FillCircle({38, 98}, 5, STONE);
    p.FillCircle({92, 98}, 5, STONE);
}

void Dog(Painter& p) {
    Ground(p);
    const Color fur = Color::Hex(0xc4894f);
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
    p.FillRect({50, 30, 16, 6}, INK);
    for (int i = 0; i < 3; ++i) {
        p.FillCircle({46 + 18 * static_cast<float>(i), 69}, 4, SKY);
    }
}

void Hat(Painter& p) {
    Ground(p);
    p.FillEllipse({64, 100}, {50, 11}, INK);
    p.FillRoundedRect({36, 24, 56, 76}, 6, INK);
    p.FillRect({36, 78, 56, 10}, CORAL);
}

}  // namespace

void BuildTokenAtlas(SpriteAtlas& atlas, const GlyphRasterizer* glyphs) {
    const std::vector<std::pair<const char*, void (*)(Painter&)>> tokens = {
        {"durian", Durian}, {"chess", Chess}, {"chair", Chair}, {"towel", Towel},
        {"orchid", Orchid}, {"shiok", Shiok}, {"chope", Chope}, {"car", Car},
        {"dog", Dog},       {"ship", Ship},   {"hat", Hat},
    };
    for (const auto& [name, draw] : tokens) {
        atlas.Add(name, DrawSprite(SIZE, SIZE, glyphs, draw));
    }
}

}  // namespace engine::art
