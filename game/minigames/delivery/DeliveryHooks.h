#pragma once
// What the delivery ride brings for the app and the driver while it is shown in place of the
// board (engine/core/SceneHooks.h):
//   - CityWorldView: an object of the city is pressed where the city renderer draws it (its
//     position through the bike camera); objects off the view are not on screen;
//   - DeliveryStateSnapshot: the board's fields (the ride lives inside the board's scene, whose
//     data core keeps running) and "delivery": the run (playing, practice, paused), the score
//     and the high score, the seconds left and the open orders.
// Both read the ride's components through handles when asked and answer empty or null once
// those are gone.

#include <string>

#include "engine/core/Handle.h"
#include "engine/driver/StateProvider.h"
#include "engine/driver/WorldView.h"

namespace delivery {

class CityDelivery_GameManager;
class CityRenderer;
class FoodManage;

class CityWorldView final : public engine::driver::WorldView {
public:
    explicit CityWorldView(engine::Handle<CityRenderer> renderer) : renderer_(renderer) {}
    std::optional<engine::Vec2> ScreenPoint(const engine::GameObject& object) const override;

private:
    engine::Handle<CityRenderer> renderer_;
};

class DeliveryStateSnapshot final : public engine::driver::StateProvider {
public:
    DeliveryStateSnapshot(engine::Handle<CityDelivery_GameManager> game,
                          engine::Handle<FoodManage> food)
        : game_(game), food_(food) {}
    std::string StateJson() const override;

private:
    engine::Handle<CityDelivery_GameManager> game_;
    engine::Handle<FoodManage> food_;
};

}  // namespace delivery
