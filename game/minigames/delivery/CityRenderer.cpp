/*
 * Paints one frame of the city in layers, back to front: grass, blocks, road surfaces, road
 * markings, then the sprites found under this object. World positions become screen positions
 * through WorldToScreen, which depends only on the camera's position and viewSize, so there is no
 * zoom or camera rotation. Rectangles outside the view are dropped before they reach the draw
 * list. Nothing is cached between frames: the sprite list is collected and sorted anew in each
 * Render, so objects may be added, hidden or moved freely between calls.
 */
#include "game/minigames/delivery/CityRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "game/minigames/delivery/Bike_Camera.h"
#include "game/minigames/delivery/CityArt.h"
#include "game/minigames/delivery/CityData.h"
#include "game/minigames/delivery/CitySprite.h"

namespace delivery {

namespace {

using engine::Color;
using engine::Rect;

constexpr Color GRASS = Color::Hex(0x8cc474);
constexpr Color ASPHALT = Color::Hex(0x4a4f5c);
constexpr Color KERB = Color::Hex(0xd9d4c7);
constexpr Color PAVEMENT = Color::Hex(0xc4c0b6);
constexpr Color LAWN = Color::Hex(0x9fd27f);
constexpr Color LANE_MARK = Color::Hex(0xf5f1e6);
constexpr Color ZEBRA = Color::Hex(0xe9e6dd);
// Measured from the block's outer edge with the kerb included: 3 units of kerb and 19 of paving
// make the 22.
constexpr float PAVEMENT_WIDTH = 22;
constexpr float KERB_WIDTH = 3;
constexpr float LAWN_RADIUS = 10;
constexpr float DASH = 26, GAP = 22;

// The comparisons are strict, so rectangles that merely share an edge do not overlap and a shape
// just touching the view is dropped.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A band of `width` just inside `r`, as four fills that do not overlap.
template <typename Fill>
void FrameRect(Fill& fill, const Rect& r, float width, Color colour) {
    // Half of the shorter side is the limit, so the strips never cross: a 10 by 40 rectangle asked
    // for a width of 22 gets 5, and its two side strips meet in the middle.
    width = std::min({width, r.w / 2, r.h / 2});
    fill(Rect{r.x, r.y, r.w, width}, colour);
    fill(Rect{r.x, r.y + r.h - width, r.w, width}, colour);
    fill(Rect{r.x, r.y + width, width, r.h - 2 * width}, colour);
    fill(Rect{r.x + r.w - width, r.y + width, width, r.h - 2 * width}, colour);
}

// An opaque rectangle with rounded corners as three plain fills and four corner discs, which
// fill each of its pixels about once.
template <typename Fill>
void RoundedFill(Fill& fill, const Rect& r, float radius, Color colour) {
    // A radius above half a side would make the fills' widths or heights negative. Three quarters
    // of each corner disc lie over the plain fills, which is why the colour must be opaque: a
    // translucent one would show the overlap.
    radius = std::min({radius, r.w / 2, r.h / 2});
    fill(Rect{r.x + radius, r.y, r.w - 2 * radius, r.h}, colour);
    fill(Rect{r.x, r.y + radius, radius, r.h - 2 * radius}, colour);
    fill(Rect{r.x + r.w - radius, r.y + radius, radius, r.h - 2 * radius}, colour);
    const float d = 2 * radius;
    for (const float x : {r.x, r.x + r.w - d}) {
        for (const float y : {r.y, r.y + r.h - d}) {
            fill(Rect{x, y, d, d}, colour, radius);
        }
    }
}

// An inactive object hides its whole subtree, while a disabled sprite hides only itself and its
// children are still visited. Parents are added before their children and siblings in their own
// order, which the later sort keeps among equals.
void Collect(const engine::GameObject& object, std::vector<const CitySprite*>& out) {
    if (!object.activeSelf()) {
        return;
    }
    if (const auto* sprite = object.GetComponent<CitySprite>(); sprite && sprite->enabled()) {
        out.push_back(sprite);
    }
    for (const auto& child : object.children()) {
        Collect(*child, out);
    }
}

}  // namespace

engine::Vec2 CityRenderer::cameraCentre() const {
    if (const Bike_Camera* cam = camera.Get()) {
        const engine::Vec3 p = cam->transform().position();
        return {p.x, p.y};
    }
    // With no camera the world's origin falls on the bottom left corner of the view.
    return {viewSize.x / 2, viewSize.y / 2};
}

// World y grows upwards and screen y downwards, hence the flipped sign. In a 540 by 960 view with
// the camera at (100, 200), the world point (130, 250) lands at (300, 430).
engine::Vec2 CityRenderer::WorldToScreen(engine::Vec3 world) const {
    const engine::Vec2 c = cameraCentre();
    return {world.x - c.x + viewSize.x / 2, viewSize.y / 2 - (world.y - c.y)};
}

// The inverse of WorldToScreen on the plane z = 0, so the two must change together: (300, 430)
// goes back to (130, 250).
engine::Vec3 CityRenderer::ScreenToWorld(engine::Vec2 screen) const {
    const engine::Vec2 c = cameraCentre();
    return {screen.x - viewSize.x / 2 + c.x, viewSize.y / 2 - screen.y + c.y, 0};
}

void CityRenderer::Render(engine::DrawList& list, const engine::FontMetrics& fonts) const {
    const Rect screen{0, 0, viewSize.x, viewSize.y};
    // The grass is the frame's own fill: every pixel is drawn once less.
    list.clearColor = GRASS;
    // Without city data the sprites are skipped too, and the frame is plain grass.
    if (!city) {
        return;
    }
    // A world rectangle given by its centre and size, on screen.
    auto onScreen = [this](float cx, float cy, float w, float h) {
        const engine::Vec2 centre = WorldToScreen({cx, cy, 0});
        return Rect{centre.x - w / 2, centre.y - h / 2, w, h};
    };
    auto fill = [&](const Rect& r, Color c, float radius = 0) {
        if (Overlaps(r, screen)) {
            list.Add(engine::DrawRect{r, c, radius});
        }
    };

    // Blocks: pavement round a lawn with a row of trees.
    for (const CityBlock& b : city->blocks) {
        const Rect outer = onScreen(b.rect[0], b.rect[1], b.rect[2], b.rect[3]);
        if (!Overlaps(outer, screen)) {
            continue;
        }
        // As frames round the lawn rather than stacked fills: a block's pixels are filled
        // about once. The pavement reaches under the lawn's rounded corners.
        FrameRect(fill, outer, KERB_WIDTH, KERB);
        const Rect paved{outer.x + KERB_WIDTH, outer.y + KERB_WIDTH, outer.w - 2 * KERB_WIDTH,
                         outer.h - 2 * KERB_WIDTH};
        // The band is 22 - 3 + 10 = 29 wide and so ends 32 units from the outer edge, 10 past the
        // lawn's border. Without those 10 the grass would show through at the lawn's corners.
        FrameRect(fill, paved, PAVEMENT_WIDTH - KERB_WIDTH + LAWN_RADIUS, PAVEMENT);
        RoundedFill(fill,
                    {outer.x + PAVEMENT_WIDTH, outer.y + PAVEMENT_WIDTH,
                     outer.w - 2 * PAVEMENT_WIDTH, outer.h - 2 * PAVEMENT_WIDTH},
                    LAWN_RADIUS, LAWN);
        // One tree per full 90 units of width, each centred in its slot: a block 300 wide gets
        // three, at 45, 135 and 225 from its left edge, and one narrower than 90 gets none.
        const int trees = static_cast<int>(b.rect[2] / 90);
        for (int i = 0; i < trees; ++i) {
            const float x = outer.x + 45 + 90 * static_cast<float>(i);
            const Rect tree{x - 22, outer.y + outer.h / 2 - 22, 44, 44};
            if (Overlaps(tree, screen)) {
                list.Add(engine::DrawImage{tree, {CITY_ATLAS, "tree"}, {1, 1, 1, 1}});
            }
        }
    }

    // Roads, then junction squares with zebra crossings over them, then the lane marks.
    const float w = city->roadWidth;
    // The added road width carries the asphalt half a width past each junction's centre, which
    // also paves the junction squares: ends 400 apart with a width of 120 give a length of 520.
    // Roads must run along x or y, since the rectangle spans both differences, and both ends must
    // name junctions of the city.
    for (const CityRoad& road : city->roads) {
        const CityJunction* a = city->FindJunction(road.from);
        const CityJunction* b = city->FindJunction(road.to);
        const float cx = (a->x + b->x) / 2, cy = (a->y + b->y) / 2;
        const float lx = std::fabs(a->x - b->x) + w, ly = std::fabs(a->y - b->y) + w;
        fill(onScreen(cx, cy, lx, ly), ASPHALT);
    }
    // A second pass, because asphalt drawn later by a crossing road would cover the marks of an
    // earlier one.
    for (const CityRoad& road : city->roads) {
        const CityJunction* a = city->FindJunction(road.from);
        const CityJunction* b = city->FindJunction(road.to);
        const bool horizontal = std::fabs(a->y - b->y) < 1;
        // The zebra stripes reach from 2 to 10 units beyond the junction square, so starting the
        // dashes at 14 leaves 4 units clear.
        const float from =
            horizontal ? std::min(a->x, b->x) + w / 2 + 14 : std::min(a->y, b->y) + w / 2 + 14;
        const float to =
            horizontal ? std::max(a->x, b->x) - w / 2 - 14 : std::max(a->y, b->y) - w / 2 - 14;
        // Only whole dashes are drawn. With junctions at 0 and 400 and a width of 120 the marks
        // may fill 74 to 326: dashes start at 74, 122, 170, 218 and 266, and one at 314 would end
        // at 340, so it is left out.
        for (float t = from; t + DASH <= to; t += DASH + GAP) {
            const Rect dash = horizontal ? onScreen(t + DASH / 2, a->y, DASH, 4)
                                         : onScreen(a->x, t + DASH / 2, 4, DASH);
            fill(dash, LANE_MARK);
        }
        // Zebra stripes where the road meets each of its junctions.
        for (const CityJunction* j : {a, b}) {
            // The sign points from this junction towards the road's other end, which puts the
            // crossing on the road and not on the far side of the junction.
            const float sign =
                horizontal ? (j == a ? (b->x > a->x ? 1.0f : -1.0f) : (a->x > b->x ? 1.0f : -1.0f))
                           : (j == a ? (b->y > a->y ? 1.0f : -1.0f) : (a->y > b->y ? 1.0f : -1.0f));
            const float at = (horizontal ? j->x : j->y) + sign * (w / 2 + 6);
            for (int s = 0; s < 6; ++s) {
                // The count and spacing are fixed and do not scale with the road: the stripe
                // centres lie 12 to 97 units in from one edge, so another road width needs new
                // numbers here.
                const float across = -w / 2 + 12 + 17 * static_cast<float>(s);
                const Rect stripe = horizontal ? onScreen(at, j->y + across, 8, 10)
                                               : onScreen(j->x + across, at, 10, 8);
                fill(stripe, ZEBRA);
            }
        }
    }

    // The objects of the city in draw order.
    std::vector<const CitySprite*> sprites;
    Collect(gameObject(), sprites);
    // A stable sort keeps the collected order among sprites of equal `order`, so a parent stays
    // beneath its child and overlapping equals do not swap between frames.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const CitySprite* a, const CitySprite* b) { return a->order < b->order; });
    for (const CitySprite* s : sprites) {
        const engine::Transform& t = s->transform();
        const engine::Vec2 c = WorldToScreen(t.position());
        const Rect r{c.x - s->size.x / 2, c.y - s->size.y / 2, s->size.x, s->size.y};
        if (!Overlaps(r, screen)) {
            continue;
        }
        if (!s->text.empty()) {
            const float width = fonts.MeasureWidth(s->text, s->textSize, engine::FontStyle::Bold);
            const float pad = 8;
            // The corner radius is half the plate's height, which makes its ends round: a text
            // size of 18 gives a height of 28.8 and a radius of 14.4.
            list.Add(engine::DrawRect{{c.x - width / 2 - pad, c.y - s->textSize * 0.8f,
                                       width + 2 * pad, s->textSize * 1.6f},
                                      Color{0.11f, 0.14f, 0.25f, 0.85f},
                                      s->textSize * 0.8f});
            list.Add(engine::DrawText{c.x - width / 2, c.y + fonts.Ascent(s->textSize) / 2 - 2,
                                      s->text, s->textSize, engine::FontStyle::Bold, s->tint});
            continue;
        }
        engine::DrawImage image{r, s->sprite, s->tint};
        // The angle is negated for the same reason as y in WorldToScreen: the flipped axis
        // reverses the direction of turning.
        image.rotationDegrees = -t.eulerAngles().z;
        // From 1 upwards the sprite is drawn whole with no fill method set; a value below 0 is
        // held at 0.
        if (s->fillAmount < 1) {
            image.fillAmount = std::max(0.0f, s->fillAmount);
            image.fill = engine::FillMethod::Radial360;
        }
        list.Add(image);
    }
}

}  // namespace delivery
