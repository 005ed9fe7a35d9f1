#include "tests/game/support/ScreensFixture.h"

#include "engine/ui/RectTransform.h"
#include "game/play/MainBoardUIController.h"
#include "game/scenes/BoardPopups.h"
#include "game/scenes/DashboardBuilder.h"
#include "game/scenes/TutorialBuilder.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/TutorialController.h"

namespace gametest {

ScreensFixture::ScreensFixture() : platform(platformSlot_.emplace(core_.engine, fonts_)) {
    scenes::RegisterBoardPopups(platform.popups);
    ui = scenes::BuildBoardUi(*scene, platform.popups);
    scenes::BuildDashboard(ui, platform.popups, {});
    tutorial = &scenes::BuildTutorial(ui);
    hud = scenes::BuildHud(ui, platform.popups,
                           tutorial->gameObject().GetComponent<engine::views::View>());
    auto record = [this](Enumerations::GameState s) {
        states.push_back(s);
        gm->currentState = s;
    };
    ui.navigation->goToState = record;
    hud.controller->goToState = record;
    tutorial->goToState = record;
    Frames(1);
}

ScreensFixture::~ScreensFixture() {
    // Switched off before the game fixture destroys them, the canvases leave the UI system
    // first (a canvas that is being destroyed has no rectangle to lay out).
    for (const auto& root : scene->roots()) {
        root->SetActive(false);
    }
}

void ScreensFixture::Click(engine::GameObject& element) {
    // One frame first, so what just opened has been laid out.
    Frames(1);
    const engine::Rect r = element.GetComponent<engine::ui::RectTransform>()->screenRect();
    const engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    platform.input.PushTouch(0, engine::TouchPhase::Began, centre);
    Frames(1);
    platform.input.PushTouch(0, engine::TouchPhase::Ended, centre);
    Frames(1);
}

void ScreensFixture::PressBackKey() {
    platform.input.PushKey(std::string(engine::InputQueue::BACK_KEY));
    Frames(1);
}

}  // namespace gametest
