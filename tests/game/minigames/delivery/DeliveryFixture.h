#pragma once
// The delivery minigame built as the board scene builds it, from the shipped city, on a
// manual clock with the UI platform, a 2D physics world, the real sound bank, a preference
// store in a temporary folder and a recording of the reports; its root linked to a level-2
// content view of tile "F5". Helpers move the rider (as if it had ridden there), read the
// open orders and what the sound tracks played.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/views/UiPlatform.h"
#include "game/board/BoardLinks.h"
#include "game/minigames/delivery/CityData.h"
#include "game/scenes/DeliveryMiniGameBuilder.h"
#include "tests/engine/ui/FixedFonts.h"

class CategoryTile;
class TileContentView;
namespace delivery {
class CityDelivery_GameManager;
class CityDelivery_UIManager;
class Env_House;
class Env_Restaurant;
class FoodManage;
class PlayerMovement;
}  // namespace delivery

namespace gametest {

class RecordedReports final : public GameReports {
public:
    struct Entry {
        Enumerations::CustomEventEnum ev;
        EventData data;
    };
    void TrackCustomEvent(Enumerations::CustomEventEnum ev, const EventData& data) override {
        entries.push_back({ev, data});
    }
    void TrackCustomPFEvent(Enumerations::CustomEventEnum ev, const EventData& data) override {
        entries.push_back({ev, data});
    }
    int Count(Enumerations::CustomEventEnum ev) const;
    std::vector<Entry> entries;
};

class DeliveryFixture : public ::testing::Test {
protected:
    DeliveryFixture();
    ~DeliveryFixture() override;

    // Shows the minigame (as the content view does) and runs a frame.
    void Show();
    void StartRun();
    void Advance(double seconds) { engine.Advance(clock, seconds); }
    void Frames(int n) { engine.StepFrames(clock, n); }
    // Puts the rider at a world point at once.
    void PlaceRider(float x, float y);
    void PlaceRiderAtZoneOf(const engine::GameObject& building, const char* zone);
    // The restaurant holding the first open order.
    delivery::Env_Restaurant& BusyRestaurant();
    // Collects the first open order and hands it over; returns false if one step failed.
    bool DeliverOne();
    // How often `sound` was started since the fixture was made.
    int Played(const std::string& sound) const;

    std::filesystem::path folder;
    std::optional<engine::PreferenceStore> prefsSlot;
    testing_fonts::FixedFonts fonts;
    engine::ManualClock clock;
    engine::AudioSystem audio;
    engine::Engine engine{clock};
    engine::views::UiPlatform platform{engine, fonts};
    engine::physics2d::PhysicsWorld2D physics;
    RecordedReports reports;
    engine::Scene* scene = nullptr;
    std::shared_ptr<const delivery::CityData> city;
    scenes::DeliveryMiniGame built;
    CategoryTile* tile = nullptr;
    TileContentView* view = nullptr;
    delivery::CityDelivery_GameManager* game = nullptr;
    delivery::CityDelivery_UIManager* ui = nullptr;
    delivery::FoodManage* food = nullptr;
    delivery::PlayerMovement* rider = nullptr;
    engine::PreferenceStore& prefs() { return *prefsSlot; }
};

}  // namespace gametest
