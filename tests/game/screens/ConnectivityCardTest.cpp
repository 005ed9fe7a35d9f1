// The connectivity popup's card as a player sees it: each of its two panels (reconnecting,
// with the spinner, and the failure with its button) sits in the middle of the card, with as
// much room above its title as below its last part.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/ConnectivityWatchBuilder.h"
#include "tests/game/support/ScreensFixture.h"
#include "tests/support/UnusedPort.h"

namespace {

class ConnectivityCardTest : public gametest::ScreensFixture {};

engine::Rect ScreenRect(engine::GameObject& object) {
    return object.GetComponent<engine::ui::RectTransform>()->screenRect();
}

TEST_F(ConnectivityCardTest, EachPanelsContentIsCentredInTheCard) {
    const testsupport::ClosedLoopbackPort closed;
    ASSERT_NE(scenes::BuildConnectivityWatch(
                  *scene, "http://127.0.0.1:" + std::to_string(closed.port()) + "/Client/GetTime"),
              nullptr);
    engine::GameObject* popup =
        scene->FindByPath(std::string(scenes::CONNECTIVITY_ROOT) + "/PopUp");
    ASSERT_NE(popup, nullptr);
    engine::Transform* card = popup->transform().Find("Card");
    ASSERT_NE(card, nullptr);
    popup->SetActive(true);
    for (const char* shown : {"Reconnecting", "NetworkFail"}) {
        SCOPED_TRACE(shown);
        for (const char* panel : {"Reconnecting", "NetworkFail"}) {
            card->Find(panel)->gameObject().SetActive(std::string(panel) == shown);
        }
        Frames(1);
        const engine::Rect box = ScreenRect(card->gameObject());
        const auto& parts = card->Find(shown)->children();
        ASSERT_GE(parts.size(), 3u);
        const engine::Rect first = ScreenRect(parts.front()->gameObject());
        const engine::Rect last = ScreenRect(parts.back()->gameObject());
        const float above = first.y - box.y;
        const float below = (box.y + box.h) - (last.y + last.h);
        EXPECT_GT(above, 0.0f);
        EXPECT_GT(below, 0.0f);
        EXPECT_NEAR(above, below, 2.0f)
            << "room above the title " << above << ", below the last part " << below;
    }
}

}  // namespace
