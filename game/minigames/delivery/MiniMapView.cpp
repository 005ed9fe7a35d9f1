/*
 * Draws the minimap anew on each call, straight from the city data and the current positions of
 * the game's objects. The city is fitted into the element's rectangle, and two helpers convert
 * city coordinates to screen coordinates for everything that follows. Shapes are added from the
 * ground up: grass, roads, blocks, place markers, cars, the camera's frame and finally the rider.
 * It only reads the state of orders, cars and camera and changes none of it.
 */
#include "game/minigames/delivery/MiniMapView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/minigames/delivery/AICarSettings.h"
#include "game/minigames/delivery/Bike_Camera.h"
#include "game/minigames/delivery/CityData.h"
#include "game/minigames/delivery/Env_House.h"
#include "game/minigames/delivery/Env_Restaurant.h"
#include "game/minigames/delivery/FoodManage.h"
#include "game/minigames/delivery/PlayerMovement.h"

namespace delivery {

namespace {
using engine::Color;
using engine::Rect;
constexpr Color BACKDROP = Color::Hex(0x1d2540, 0.88f);
constexpr Color MAP_GRASS = Color::Hex(0x6fa35c);
constexpr Color MAP_ROAD = Color::Hex(0x3a3f4b);
constexpr Color MAP_BLOCK = Color::Hex(0xb8b3a6);
constexpr Color RESTAURANT_DOT = Color::Hex(0xf2645a);
constexpr Color HOUSE_DOT = Color::Hex(0x4cd964);
// Also the colour of the camera's frame.
constexpr Color CAR_DOT = Color::Hex(0xf6f2e6);
constexpr Color RIDER_DOT = Color::Hex(0xf6b93b);
}  // namespace

void MiniMapView::Draw(engine::ui::DrawContext& context) {
    const Rect box = rect().screenRect();
    // Every shape goes through here, so the context's alpha reaches the whole map.
    auto add = [&](Rect r, Color c, float radius = 0) {
        context.list.Add(engine::DrawRect{r, WithAlpha(c, context.alpha), radius});
    };
    add(box, BACKDROP, 10);
    if (!city) {
        return;
    }
    const engine::Vec2 lo = city->minCorner();
    const engine::Vec2 hi = city->maxCorner();
    const float pad = 6;
    // The tighter direction decides, so the city keeps its proportions. A box of 120 by 120 leaves
    // 108 each way; for a city of 1080 by 2160 that allows 0.1 and 0.05, and 0.05 is used.
    const float scale =
        std::min((box.w - 2 * pad) / (hi.x - lo.x), (box.h - 2 * pad) / (hi.y - lo.y));
    // Centres the map in the space left over: in that example it is 54 wide, so it starts 33 in
    // from the left and 6 from the top.
    const float ox = box.x + (box.w - (hi.x - lo.x) * scale) / 2;
    const float oy = box.y + (box.h - (hi.y - lo.y) * scale) / 2;
    auto at = [&](float x, float y) {
        // City y grows upwards and screen y downwards, so y is measured from the top edge, hi.y.
        return engine::Vec2{ox + (x - lo.x) * scale, oy + (hi.y - y) * scale};
    };
    // Takes a centre and a size in city units and returns a screen rectangle given by its top left
    // corner.
    auto centred = [&](float x, float y, float w, float h) {
        const engine::Vec2 c = at(x, y);
        return Rect{c.x - w * scale / 2, c.y - h * scale / 2, w * scale, h * scale};
    };
    add({ox, oy, (hi.x - lo.x) * scale, (hi.y - lo.y) * scale}, MAP_GRASS, 4);
    for (const CityRoad& road : city->roads) {
        const CityJunction* a = city->FindJunction(road.from);
        const CityJunction* b = city->FindJunction(road.to);
        // The rectangle is centred between the two junctions and extended by half a road width
        // past each. Junctions 400 apart on one horizontal line with a road width of 60 give 460
        // by 60, so roads that meet at a corner leave no notch.
        add(centred((a->x + b->x) / 2, (a->y + b->y) / 2, std::fabs(a->x - b->x) + city->roadWidth,
                    std::fabs(a->y - b->y) + city->roadWidth),
            MAP_ROAD);
    }
    for (const CityBlock& b : city->blocks) {
        // The first two values of rect are the block's centre, the last two its width and height.
        add(centred(b.rect[0], b.rect[1], b.rect[2], b.rect[3]), MAP_BLOCK, 2);
    }
    // Markers scale with the map but stay at least 7 across: at a scale of 0.05 the 4.5 is raised
    // to 7, at 0.1 it is 9.
    const float dot = std::max(7.0f, 90 * scale);
    auto marker = [&](engine::Vec3 p, Color c, float size) {
        const engine::Vec2 s = at(p.x, p.y);
        // A corner radius of half the size turns the square into a disc.
        add({s.x - size / 2, s.y - size / 2, size, size}, c, size / 2);
    };
    if (const FoodManage* food = orders.Get()) {
        for (const auto& r : food->restuarantObjList) {
            if (r && r->isBusy) {
                marker(r->transform().position(), RESTAURANT_DOT, dot);
            }
        }
        for (const auto& h : food->houseObjList) {
            if (h && h->isOrdering) {
                marker(h->transform().position(), HOUSE_DOT, dot);
            }
        }
    }
    for (const auto& car : cars) {
        if (car) {
            marker(car->transform().position(), CAR_DOT, dot * 0.55f);
        }
    }
    if (const Bike_Camera* cam = camera.Get()) {
        const engine::Vec3 c = cam->transform().position();
        // The view reaches past the city at its edges; its frame stays on the map, and only
        // the sides that lie on the map are drawn.
        const Rect view = centred(c.x, c.y, 540, 960);
        const Rect map{ox, oy, (hi.x - lo.x) * scale, (hi.y - lo.y) * scale};
        // The part of the view that lies on the map. If the two do not overlap, right - left or
        // bottom - top is negative and the test below skips the frame.
        const float left = std::max(view.x, map.x),
                    right = std::min(view.x + view.w, map.x + map.w);
        const float top = std::max(view.y, map.y),
                    bottom = std::min(view.y + view.h, map.y + map.h);
        const float t = 1.5f;
        if (right - left > t && bottom - top > t) {
            // A side is drawn only where the view's real edge is on the map. If the view begins
            // left of the map, left is the map's own edge and no line is drawn there.
            if (view.y >= map.y) {
                add({left, top, right - left, t}, CAR_DOT);
            }
            if (view.y + view.h <= map.y + map.h) {
                add({left, bottom - t, right - left, t}, CAR_DOT);
            }
            if (view.x >= map.x) {
                add({left, top, t, bottom - top}, CAR_DOT);
            }
            if (view.x + view.w <= map.x + map.w) {
                add({right - t, top, t, bottom - top}, CAR_DOT);
            }
        }
    }
    // Added last and slightly larger than the place markers, so the rider stays visible on top of
    // them.
    if (const PlayerMovement* r = rider.Get()) {
        marker(r->transform().position(), RIDER_DOT, dot * 1.1f);
    }
}

}  // namespace delivery
