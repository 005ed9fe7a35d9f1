#pragma once
// The board scene's screens on top of the data core: the game fixture's engine and game
// manager, the UI platform (fixed-width test fonts, 540x960) and the board UI built as the
// scene builds it. Scene changes of the turn's state are recorded in `states`.

#include <vector>

#include "engine/views/UiPlatform.h"
#include "game/core/Enumerations.h"
#include "game/scenes/BoardUiBuilder.h"
#include "tests/engine/ui/FixedFonts.h"
#include "tests/game/support/GameFixture.h"

namespace gametest {

class ScreensFixture : public GameFixture {
protected:
    ScreensFixture();
    ~ScreensFixture() override;

    void Frames(int n) { engine.StepFrames(clock, n); }
    void Advance(double seconds) { engine.Advance(clock, seconds); }
    // A press and a release at the centre of the element, one frame each.
    void Click(engine::GameObject& element);
    void PressBackKey();

    testing_fonts::FixedFonts fonts;
    engine::views::UiPlatform platform{engine, fonts};
    scenes::BoardUi ui;
    std::vector<Enumerations::GameState> states;
};

}  // namespace gametest
