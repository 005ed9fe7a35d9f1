#pragma once
// The minimap's picture: the city's roads and blocks in small, the restaurants holding an
// order, the houses waiting for a dish, the cars and the rider, and the camera's view as a
// frame, fitted into its rectangle. It reads the city's data and the game's objects each
// time it draws; it owns nothing.

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"

namespace delivery {

class AICarSettings;
class Bike_Camera;
class FoodManage;
class PlayerMovement;
struct CityData;

class MiniMapView : public engine::ui::Graphic {
public:
    std::shared_ptr<const CityData> city;
    engine::Handle<FoodManage> orders;
    engine::Handle<PlayerMovement> rider;
    engine::Handle<Bike_Camera> camera;
    std::vector<engine::Handle<AICarSettings>> cars;

    void Draw(engine::ui::DrawContext& context) override;
};

}  // namespace delivery
