// One frame of the delivery ride with every car driving and the HUD, through the software
// renderer at 540x960: the engine's frame (physics steps included) plus drawing the city and
// the UI, against the empty frame (clear and present) on the same canvas; and the physics
// step of the city alone. The minigame is built as the board scene builds it, shown, started,
// every car sent off (a car that reaches the city's edge comes back and drives again).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/support/BenchFolder.h"
#include "bench/support/SoftwareBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneHooks.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/DrawList.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/views/UiPlatform.h"
#include "game/minigames/delivery/AICarSettings.h"
#include "game/minigames/delivery/CityArt.h"
#include "game/minigames/delivery/CityData.h"
#include "game/minigames/delivery/CityDelivery_GameManager.h"
#include "game/minigames/delivery/CityDelivery_UIManager.h"
#include "game/scenes/DeliveryMiniGameBuilder.h"

namespace {

using namespace engine;
using Canvas = benchsupport::SoftwareBackend;

class CityRide {
public:
    explicit CityRide(Canvas& canvas)
        : canvas_(canvas), ui_(engine_, canvas.fonts), prefs_(folder_.path()) {
        delivery::RegisterCityArt(canvas.sprites);
        physics_.Install(engine_);
        Scene& scene = engine_.CreateScene("MainGameBoard");
        scenes::DeliverySettings settings;
        settings.city = std::make_shared<const delivery::CityData>(delivery::CityData::FromFile(
            std::filesystem::path(QUORVALE_ASSETS_DIR) / delivery::CITY_FILE));
        settings.prefs = &prefs_;
        built_ = scenes::BuildDeliveryMiniGame(scene, settings);
        built_.root->SetActive(true);
        engine_.StepFrames(clock_, 2);
        built_.root->GetComponent<delivery::CityDelivery_UIManager>()->StartButton();
        for (const auto& car : built_.game->cars) {
            car->isMove = true;
        }
        engine_.StepFrames(clock_, 60);
    }
    void Frame() {
        clock_.Advance(1.0 / 60.0);
        engine_.RunFrame();
        frame_.Clear();
        if (const SceneHooks* hooks = engine_.currentHooks(); hooks && hooks->renderWorld) {
            hooks->renderWorld(frame_, canvas_.fonts);
        }
        ui_.ui.Render(frame_);
        canvas_.canvas.Render(frame_);
    }
    void Step() { physics_.Step(0.02f); }
    int movingCars() const {
        int moving = 0;
        for (const auto& car : built_.game->cars) {
            moving += car && car->isMove ? 1 : 0;
        }
        return moving;
    }
    std::size_t bodies() const { return physics_.bodyCount(); }

private:
    Canvas& canvas_;
    ManualClock clock_;
    Engine engine_{clock_};
    views::UiPlatform ui_;
    physics2d::PhysicsWorld2D physics_;
    benchsupport::BenchFolder folder_;
    PreferenceStore prefs_;
    scenes::DeliveryMiniGame built_;
    DrawList frame_;
};

void BM_DeliveryEmptyFrame(benchmark::State& state) {
    Canvas& canvas = Canvas::Shared();
    for (auto _ : state) {
        canvas.canvas.RenderEmpty();
    }
}
BENCHMARK(BM_DeliveryEmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_DeliveryCityFrameAllCarsMoving(benchmark::State& state) {
    CityRide ride(Canvas::Shared());
    for (auto _ : state) {
        ride.Frame();
    }
    state.counters["moving_cars"] = ride.movingCars();
}
BENCHMARK(BM_DeliveryCityFrameAllCarsMoving)->Unit(benchmark::kMicrosecond);

void BM_DeliveryPhysicsStep(benchmark::State& state) {
    CityRide ride(Canvas::Shared());
    for (auto _ : state) {
        ride.Step();
    }
    state.counters["bodies"] = static_cast<double>(ride.bodies());
}
BENCHMARK(BM_DeliveryPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
