#pragma once
// Draws the delivery city from above through the bike camera: grass, the roads with their
// lane marks, the blocks with pavements, lawns and trees, then every CitySprite of the
// minigame in draw order (buildings, cars, the rider, icons, captions), culled to the view.
// One world unit is one logical pixel; the camera's position is the view's centre.
//
// The minigame's root draws it through its scene hooks while it is shown in place of the board.
// It holds the city's data (shared) and a handle to the camera.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class DrawList;
class FontMetrics;
}  // namespace engine

namespace delivery {

class Bike_Camera;
struct CityData;

class CityRenderer : public engine::Component {
public:
    std::shared_ptr<const CityData> city;
    engine::Handle<Bike_Camera> camera;
    engine::Vec2 viewSize{540, 960};

    engine::Vec2 WorldToScreen(engine::Vec3 world) const;
    engine::Vec3 ScreenToWorld(engine::Vec2 screen) const;
    void Render(engine::DrawList& list, const engine::FontMetrics& fonts) const;

private:
    engine::Vec2 cameraCentre() const;
};

}  // namespace delivery
