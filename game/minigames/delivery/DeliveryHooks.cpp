/*
 * Answers the driver's two questions about the ride: where an object is on screen, and what state
 * the run is in. Both answers are worked out from the live components at each call, so nothing
 * here can go stale. The state is the board's own JSON with one more member, "delivery".
 */
#include "game/minigames/delivery/DeliveryHooks.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/minigames/delivery/CityDelivery_GameManager.h"
#include "game/minigames/delivery/CityRenderer.h"
#include "game/minigames/delivery/FoodManage.h"
#include "game/screens/GameStateSnapshot.h"

namespace delivery {

std::optional<engine::Vec2> CityWorldView::ScreenPoint(const engine::GameObject& object) const {
    const CityRenderer* renderer = renderer_.Get();
    if (renderer == nullptr || !renderer->isActiveAndEnabled()) {
        return std::nullopt;
    }
    const engine::Vec2 at = renderer->WorldToScreen(object.transform().position());
    // Points exactly on the border count as on screen. Only the object's centre is tested, not its
    // size.
    if (at.x < 0 || at.y < 0 || at.x > renderer->viewSize.x || at.y > renderer->viewSize.y) {
        return std::nullopt;
    }
    return at;
}

std::string DeliveryStateSnapshot::StateJson() const {
    // With exceptions turned off, a failed parse gives a discarded value, which is no object, so
    // the ride is still reported in a fresh one.
    nlohmann::json out = nlohmann::json::parse(GameStateSnapshot().StateJson(), nullptr, false);
    if (!out.is_object()) {
        out = nlohmann::json::object();
    }
    // Stays null when the game manager is gone; if only the food manager is gone, the run is
    // reported with an empty order list.
    nlohmann::json ride = nullptr;
    if (const CityDelivery_GameManager* game = game_.Get()) {
        ride = {{"playing", game->isPlaying},
                {"practice", game->isFirstTime},
                {"score", game->currentScore},
                {"highScore", game->highScore},
                {"timeLeft", game->timeLeft()}};
        nlohmann::json orders = nlohmann::json::array();
        if (const FoodManage* food = food_.Get()) {
            for (const FoodOrder& order : food->theOrderList) {
                // An order whose dish is not found is still listed, with a null food.
                const FoodData* dish = food->Food(order.foodID);
                orders.push_back({{"food", dish != nullptr ? nlohmann::json(dish->FoodName)
                                                           : nlohmann::json(nullptr)},
                                  {"restaurant", order.resID},
                                  {"house", order.houseID},
                                  {"pickedUp", order.pickedUp}});
            }
        }
        ride["orders"] = std::move(orders);
    }
    out["delivery"] = std::move(ride);
    return out.dump();
}

}  // namespace delivery
