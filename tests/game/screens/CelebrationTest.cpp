// The confetti of a celebrated popup: it bursts as the popup shows, flies up and out, falls
// back, fades and is gone; shown again, it bursts again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/views/Popup.h"
#include "engine/views/PopupManager.h"
#include "game/scenes/BoardPopups.h"
#include "game/screens/Celebration.h"
#include "tests/game/support/ScreensFixture.h"

namespace {

class CelebrationTest : public gametest::ScreensFixture {
protected:
    CelebrationTest() {
        scenes::RegisterCelebrationPopup(platform.popups, "Party",
                                         {"Hooray", "A tile went up.", "", {"OK"}}, false, "");
    }
    Celebration* Burst(engine::views::Popup& popup) {
        const engine::Transform* layer = popup.transform().Find("Celebration");
        return layer != nullptr ? layer->gameObject().GetComponent<Celebration>() : nullptr;
    }
    std::vector<engine::Vec3> Positions(const Celebration& burst) {
        std::vector<engine::Vec3> out;
        for (const auto& piece : burst.pieces) {
            out.push_back(piece->transform().localPosition());
        }
        return out;
    }
};

TEST_F(CelebrationTest, TheConfettiBurstsFallsFadesAndComesBackWithTheNextShowing) {
    engine::views::Popup* popup = platform.popups.Show("Party");
    ASSERT_NE(popup, nullptr);
    Celebration* burst = Burst(*popup);
    ASSERT_NE(burst, nullptr);
    ASSERT_GE(burst->pieces.size(), 12u);
    Frames(1);
    EXPECT_TRUE(burst->playing());
    EXPECT_LT(burst->elapsed(), 0.05);
    for (const auto& piece : burst->pieces) {
        EXPECT_TRUE(piece->gameObject().activeSelf());
    }

    // Up and out first: every piece above where it started, most well above, spread to both
    // sides.
    const std::vector<engine::Vec3> start = Positions(*burst);
    Advance(0.25);
    const std::vector<engine::Vec3> early = Positions(*burst);
    int left = 0;
    int right = 0;
    float rise = 0;
    for (std::size_t i = 0; i < early.size(); ++i) {
        EXPECT_LT(early[i].y, start[i].y) << "piece " << i << " rises";
        rise += (start[i].y - early[i].y) / static_cast<float>(early.size());
        left += early[i].x < burst->origin.x - 20 ? 1 : 0;
        right += early[i].x > burst->origin.x + 20 ? 1 : 0;
    }
    EXPECT_GT(rise, 60.0f);
    EXPECT_GE(left, 4);
    EXPECT_GE(right, 4);
    EXPECT_FLOAT_EQ(burst->pieces[0]->color.a, 1.0f);

    // Then down again, fading.
    Advance(0.9);
    const std::vector<engine::Vec3> late = Positions(*burst);
    for (std::size_t i = 0; i < late.size(); ++i) {
        EXPECT_GT(late[i].y, early[i].y) << "piece " << i << " falls";
        EXPECT_LT(burst->pieces[i]->color.a, 1.0f);
    }

    // Gone after its time, while the popup stays.
    Advance(Celebration::SECONDS);
    EXPECT_FALSE(burst->playing());
    for (const auto& piece : burst->pieces) {
        EXPECT_FALSE(piece->gameObject().activeSelf());
    }
    EXPECT_TRUE(popup->visible());

    // The next showing bursts again.
    popup->Hide();
    Advance(1.0);
    popup = platform.popups.Show("Party");
    ASSERT_NE(popup, nullptr);
    burst = Burst(*popup);
    ASSERT_NE(burst, nullptr);
    Advance(0.25);
    EXPECT_TRUE(burst->playing());
    EXPECT_TRUE(burst->pieces[0]->gameObject().activeSelf());
}

// The confetti is drawn behind the card: every piece comes before the card's title in the
// frame, so none can cover it.
TEST_F(CelebrationTest, TheConfettiIsDrawnBehindTheCardAndItsTitle) {
    engine::views::Popup* popup = platform.popups.Show("Party");
    ASSERT_NE(popup, nullptr);
    Advance(0.3);
    Celebration* burst = Burst(*popup);
    ASSERT_NE(burst, nullptr);
    ASSERT_TRUE(burst->playing());
    engine::DrawList list;
    platform.ui.Render(list);
    std::size_t title = list.commands().size();
    std::size_t lastPiece = 0;
    int pieces = 0;
    for (std::size_t i = 0; i < list.commands().size(); ++i) {
        const engine::DrawList::Command& c = list.commands()[i];
        if (c.kind == engine::DrawList::Kind::Text && list.texts()[c.index].utf8 == "Hooray") {
            title = std::min(title, i);
        } else if (c.kind == engine::DrawList::Kind::Image &&
                   list.images()[c.index].sprite.name == "white") {
            lastPiece = i;
            ++pieces;
        }
    }
    ASSERT_LT(title, list.commands().size()) << "the title is drawn";
    EXPECT_GE(pieces, 12) << "the confetti is drawn";
    EXPECT_LT(lastPiece, title) << "a piece of confetti is drawn over the title";
}

// A celebrated line reads as one: its last word never stands alone on a line of its own.
TEST_F(CelebrationTest, TheBodysLastLineNeverHoldsOneWordAlone) {
    const char* const bodies[] = {
        "Every tile of Flavour District is yours.",
        "Every tile of Heritage Quarter is yours.",
        "Every tile of DiviRuz Street Market is yours.",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        engine::views::Popup* popup = platform.popups.Show("Party");
        ASSERT_NE(popup, nullptr);
        popup->SetLabel(1, body);
        Frames(2);
        const engine::ui::TextLayoutResult& layout = popup->labels[1]->CurrentLayout();
        ASSERT_GE(layout.lines.size(), 2u) << "the body wraps at this width";
        std::string last;
        for (const engine::ui::TextPiece& piece : layout.lines.back().pieces) {
            last += piece.text;
        }
        EXPECT_NE(last.find(' '), std::string::npos) << "alone on the last line: " << last;
        popup->Hide();
        Advance(1.0);
    }
}

}  // namespace
