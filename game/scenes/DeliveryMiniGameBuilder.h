#pragma once
// Builds the delivery minigame into a scene, as an editor would: the root "Delivery MiniGame"
// (switched off until the type-C content view of tile "F5" shows it) with the run's managers,
// the city from its data (blocks, restaurants, houses and their zones, the rider, the cars
// with their starting, parking and reset zones), the camera, the sound tracks, and the HUD
// (clock, orders, minimap, joystick, start, pause and end panels); and the fader ("Fader" of
// "General") that covers the switch between the board and a minigame. The objects belong to
// the scene; the prefs and reports must outlive it. A 2D physics world must exist before the
// root is first shown.

#include <filesystem>
#include <memory>

#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class PreferenceStore;
class Scene;
}  // namespace engine
namespace engine::views {
class View;
}
class GameReports;

namespace delivery {
class CityDelivery_GameManager;
struct CityData;
}  // namespace delivery

namespace scenes {

inline constexpr const char* DELIVERY_ROOT_NAME = "Delivery MiniGame";
inline constexpr int DELIVERY_HUD_SORTING_ORDER = 700;
inline constexpr int MINIGAME_FADER_SORTING_ORDER = 950;

struct DeliverySettings {
    std::shared_ptr<const delivery::CityData> city;
    engine::PreferenceStore* prefs = nullptr;
    GameReports* reports = nullptr;
};

struct DeliveryMiniGame {
    engine::GameObject* root = nullptr;
    delivery::CityDelivery_GameManager* game = nullptr;
};

DeliveryMiniGame BuildDeliveryMiniGame(engine::Scene& scene, const DeliverySettings& settings);
// A cover over the whole screen that fades in and out, above the board's views.
engine::views::View& BuildMinigameFader(engine::Scene& scene);

}  // namespace scenes
