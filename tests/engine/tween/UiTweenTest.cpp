/*
 * Runs the tweens for UI properties (colour, fill amount, group alpha and anchored position) side
 * by side on one object and checks them half way and at the end. It also checks that a fill stays
 * in range under an overshooting ease and that tweens can be killed by their target.
 */
#include <gtest/gtest.h>

#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using namespace engine;
using namespace engine::ui;

class UiTweenTest : public testing_ui::UiFixture {};

TEST_F(UiTweenTest, ColourFadeFillAndAnchorTweensReachTheirEndsOnTheManualClock) {
    GameObject& o = Element(*canvasObject_, "Image", {0, 0}, {0, 0}, {100, 100});
    Image& image = o.AddComponent<Image>();
    image.color = {1, 0, 0, 1};
    image.fillAmount = 0;
    auto& group = o.AddComponent<CanvasGroup>();
    ColorTo(image, {0, 0, 1, 1}, 0.5)->SetEase(Ease::Linear);
    Fill(image, 1, 0.5)->SetEase(Ease::Linear);
    // Half as long as the other three, so at the first check this one is finished while they are
    // half way.
    Fade(group, 0.0f, 0.25)->SetEase(Ease::Linear);
    AnchorMove(*o.GetComponent<RectTransform>(), {40, 80}, 0.5)->SetEase(Ease::Linear);
    Frames(15);  // 0.25 s
    EXPECT_NEAR(image.color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(image.color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(image.fillAmount, 0.5f, 1e-4f);
    EXPECT_EQ(group.alpha, 0.0f);
    Frames(15);
    EXPECT_EQ(image.color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(image.fillAmount, 1.0f);
    EXPECT_EQ(o.GetComponent<RectTransform>()->anchoredPosition, (Vec2{40, 80}));
    // A fill overshooting with a back ease still stays within 0..1.
    Fill(image, 0, 0.5)->SetEase(Ease::InBack);
    // Three of 30 frames put the curve at 0.1, where in-back is about -0.014. Going from 1 to 0
    // that gives a fill of about 1.014, so the limit has to act here. The tween is still running,
    // which leaves one to kill below.
    Frames(3);
    EXPECT_LE(image.fillAmount, 1.0f);
    EXPECT_GE(image.fillAmount, 0.0f);
    // Killed by target: the image's tweens stop where they are.
    EXPECT_EQ(platform_.tweens.Kill(&image), 1);
}

}  // namespace
