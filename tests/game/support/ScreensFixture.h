#pragma once
// The board scene's screens on top of the data core: the game fixture's engine and game
// manager, the UI platform (fixed-width test fonts, 540x960) and the board UI, popups,
// tutorial and HUD built as the scene builds them. The state changes the screens ask for are
// recorded in `states` and set on the game manager.
//
// The UI platform outlives the game fixture's engine: the engine's last frames (the scene's
// teardown) still run the platform's systems.

#include <optional>
#include <vector>

#include "engine/views/UiPlatform.h"
#include "game/content/Enumerations.h"
#include "game/scenes/BoardUiBuilder.h"
#include "game/scenes/HudBuilder.h"
#include "tests/engine/ui/FixedFonts.h"
#include "tests/game/support/GameFixture.h"

class TutorialController;

namespace gametest {

class ScreensFixture : public ::testing::Test {
protected:
    ScreensFixture();
    ~ScreensFixture() override;

    void Frames(int n) { engine.StepFrames(clock, n); }
    void Advance(double seconds) { engine.Advance(clock, seconds); }
    // A frame for layout, then a press and a release at the centre of the element, one frame
    // each.
    void Click(engine::GameObject& element);
    void PressBackKey();
    void LoadVars() { core_.LoadVars(); }
    PlayerInventory& UseInventory(PlayerInventory inventory) {
        return core_.UseInventory(std::move(inventory));
    }

private:
    struct Core final : GameFixture {
        using GameFixture::LoadVars;
        using GameFixture::UseInventory;
        void TestBody() override {}
        friend class ScreensFixture;
    };

    testing_fonts::FixedFonts fonts_;
    std::optional<engine::views::UiPlatform> platformSlot_;
    Core core_;

protected:
    engine::ScopedLogCapture& log = core_.log;
    engine::ManualClock& clock = core_.clock;
    engine::Engine& engine = core_.engine;
    engine::Scene* scene = core_.scene;
    BackendComms::FrontBackInterface* backend = core_.backend;
    GameManager* gm = core_.gm;
    engine::PreferenceStore& prefs = *core_.prefs;
    engine::views::UiPlatform& platform;
    scenes::BoardUi ui;
    scenes::Hud hud;
    TutorialController* tutorial = nullptr;
    std::vector<Enumerations::GameState> states;
};

}  // namespace gametest
