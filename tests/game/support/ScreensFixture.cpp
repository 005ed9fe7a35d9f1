#include "tests/game/support/ScreensFixture.h"

#include "engine/ui/RectTransform.h"
#include "game/screens/NavigationManager.h"

namespace gametest {

ScreensFixture::ScreensFixture() {
    ui = scenes::BuildBoardUi(*scene, platform.popups);
    ui.navigation->goToState = [this](Enumerations::GameState s) { states.push_back(s); };
    Frames(1);
}

ScreensFixture::~ScreensFixture() {
    // The scene goes before the UI platform it draws and animates with. Switched off first,
    // its canvases leave the UI system before they are destroyed.
    for (const auto& root : scene->roots()) {
        root->SetActive(false);
        root->Destroy();
    }
    Frames(1);
}

void ScreensFixture::Click(engine::GameObject& element) {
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
