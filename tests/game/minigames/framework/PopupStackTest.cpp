// The framework's popup stack on the manual clock: popups over a darkened background that keeps
// just behind the topmost, the queue of changes, the show and hide animations' timings, taps on
// the background, and closing everything one by one.
#include "game/minigames/framework/BackgroundPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/minigames/framework/CoroutineHandler.h"
#include "game/minigames/framework/PopupManager.h"

namespace framework {
namespace {

// Builds a canvas with a background and three popups. The background keeps the stack, and much of
// its interface is static, so the tests call the class as often as the object.
class PopupStackTest : public ::testing::Test {
protected:
    PopupStackTest() {
        engine::Log::SetStderrEnabled(false);
        tweens.Install(engine);
        scene = &engine.CreateScene("Kopi");
        engine::GameObject& canvas = scene->CreateObject("Popups");
        canvas.AddComponent<engine::ui::RectTransform>();
        engine::GameObject& backgroundObject = engine::ui::MakeElement(canvas, "Background");
        // Off until popupRefs is filled, because the background maps the popups by type when it
        // wakes.
        backgroundObject.SetActive(false);
        // The image carries the darkness as its alpha and the button takes the taps, so both are
        // added before the BackgroundPopup that works with them.
        backgroundObject.AddComponent<engine::ui::Image>();
        backgroundObject.AddComponent<engine::ui::Button>();
        auto& bg = backgroundObject.AddComponent<BackgroundPopup>();
        menu = &Make<MenuPopup>(canvas, "Menu", PopupType::MENU_POPUP);
        oops = &Make<OopsPopup>(canvas, "Oops", PopupType::OOPS_POPUP);
        pause = &Make<PausePopup>(canvas, "Pause", PopupType::PAUSE_POPUP);
        bg.popupRefs = {menu, oops, pause};
        backgroundObject.SetActive(true);  // wakes, then switches itself off
        background = &bg;
        engine.StepFrames(clock, 1);
    }
    ~PopupStackTest() override { engine::Log::SetStderrEnabled(true); }

    // The object stays off while it is put together, so the popup doesn't wake before its
    // CanvasGroup and its type are there. The type is the key under which the background finds it.
    template <typename T>
    T& Make(engine::GameObject& canvas, const char* name, PopupType type) {
        engine::GameObject& object = engine::ui::MakeElement(canvas, name);
        object.SetActive(false);
        object.AddComponent<engine::ui::CanvasGroup>();
        auto& popup = object.AddComponent<T>();
        popup.popupType = type;
        return popup;
    }
    // Steps of a hundredth of a second, fine enough to tell 0.45 from 0.55 in the timings below.
    void Wait(double seconds) { engine.Advance(clock, seconds, 0.01); }
    // The names under the canvas in drawing order, the active ones only.
    std::vector<std::string> DrawnOrder() const {
        std::vector<std::string> names;
        // The canvas is the scene's first root. Later children are drawn over earlier ones, so the
        // last name is the one in front.
        for (const auto& child : scene->roots()[0]->children()) {
            if (child->activeSelf()) {
                names.push_back(child->name());
            }
        }
        return names;
    }
    engine::GameObject& BackgroundObject() const { return background->gameObject(); }

    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::TweenManager tweens;
    engine::Scene* scene = nullptr;
    // These point at components in the scene, which the engine keeps; the fixture only looks at
    // them.
    BackgroundPopup* background = nullptr;
    MenuPopup* menu = nullptr;
    OopsPopup* oops = nullptr;
    PausePopup* pause = nullptr;
};

TEST_F(PopupStackTest, BackgroundStartsHiddenDarkAndEveryTypeIsMapped) {
    EXPECT_FALSE(BackgroundObject().activeSelf());
    EXPECT_FLOAT_EQ(BackgroundObject().GetComponent<engine::ui::Image>()->color.a, 0.7f);
    EXPECT_EQ(background->GetPopup(PopupType::PAUSE_POPUP), &pause->gameObject());
    EXPECT_TRUE(BackgroundPopup::IsNullPopup());
    // The new darkness reaches the image at once, without a popup being open, and restoring brings
    // back the 0.7 it woke with.
    BackgroundPopup::OverrideNewValueAlpha(0.3f);
    EXPECT_FLOAT_EQ(BackgroundObject().GetComponent<engine::ui::Image>()->color.a, 0.3f);
    BackgroundPopup::RestoreValueAlpha();
    EXPECT_FLOAT_EQ(BackgroundObject().GetComponent<engine::ui::Image>()->color.a, 0.7f);
}

TEST_F(PopupStackTest, ShowingFadesInOverAThirdOfASecondAndGrowsFromSmallInAlmostHalf) {
    background->ShowPopup(PopupType::MENU_POPUP);
    auto& group = *menu->gameObject().GetComponent<engine::ui::CanvasGroup>();
    EXPECT_TRUE(menu->gameObject().activeSelf());
    EXPECT_EQ(group.alpha, 0.0f);
    // The popup is set to its small, invisible state in the call itself, so no frame shows it at
    // full size first.
    EXPECT_NEAR(menu->transform().localScale().x, 0.15f, 1e-6f);
    EXPECT_EQ(DrawnOrder(), (std::vector<std::string>{"Background", "Menu"}));
    Wait(0.2);
    EXPECT_GT(group.alpha, 0.3f);
    EXPECT_LT(group.alpha, 1.0f);
    // 0.36 seconds in, just past the third of a second that the fading takes. The growing isn't
    // over, so the scale need only be near 1, on either side of it.
    Wait(0.16);
    EXPECT_EQ(group.alpha, 1.0f);
    EXPECT_LT(std::abs(menu->transform().localScale().x - 1.0f), 0.2f);
    // 0.46 seconds in, where the scale has to be exactly 1.
    Wait(0.1);
    EXPECT_EQ(menu->transform().localScale().x, 1.0f);
    EXPECT_TRUE(group.blocksRaycasts);

    // Leaving the stack and letting taps through happen at once; only the picture takes time to
    // go.
    menu->TurnoffPopup();
    EXPECT_FALSE(group.blocksRaycasts);
    EXPECT_FALSE(BackgroundObject().activeSelf()) << "the last popup closing hides the background";
    // The fading ends before the shrinking does. At 0.41 seconds the popup is invisible but
    // active, and by 0.66 it is switched off.
    Wait(0.41);
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_TRUE(menu->gameObject().activeSelf()) << "still shrinking";
    Wait(0.25);
    EXPECT_FALSE(menu->gameObject().activeSelf());
    EXPECT_TRUE(BackgroundPopup::IsNullPopup());
}

TEST_F(PopupStackTest, ClosingTheTopBringsTheOneBelowBackHalfASecondLater) {
    background->ShowPopup(PopupType::MENU_POPUP);
    // Lets the menu finish its opening, so that only the pause popup is moving from here on.
    Wait(0.5);
    background->ShowPopup<PausePopup>(PopupType::PAUSE_POPUP);
    EXPECT_EQ(BackgroundPopup::PopupCounter(), 2u);
    EXPECT_EQ(BackgroundPopup::Top(), pause);
    // The background moves up to just behind the newest popup, so the menu is darkened along with
    // everything else below.
    EXPECT_EQ(DrawnOrder(), (std::vector<std::string>{"Menu", "Background", "Pause"}));
    pause->ResumeGame();
    // The stack changes at once, while the drawing order waits for the closing popup to get out of
    // the way.
    EXPECT_EQ(BackgroundPopup::Top(), menu);
    Wait(0.45);
    EXPECT_EQ(DrawnOrder(), (std::vector<std::string>{"Menu", "Background", "Pause"}));
    // 0.55 seconds after the closing, with the check before at 0.45, so the reordering falls
    // around the half second.
    Wait(0.1);
    EXPECT_EQ(DrawnOrder(), (std::vector<std::string>{"Pause", "Background", "Menu"}))
        << "the menu in front again, the background just behind it, the pause still shrinking";
    // At 0.66 seconds the pause popup has switched itself off and drops out of the list.
    Wait(0.11);
    EXPECT_EQ(DrawnOrder(), (std::vector<std::string>{"Background", "Menu"}));
    EXPECT_TRUE(BackgroundObject().activeSelf());
}

TEST_F(PopupStackTest, BackgroundTapClosesTheTopOnlyWhenThePopupOpenedLastAllowsIt) {
    // Set before the popup is shown, since opening it copies the flag to the background.
    pause->hideOnBackground = false;
    background->ShowPopup(PopupType::MENU_POPUP);
    background->ShowPopup(PopupType::PAUSE_POPUP);
    auto& tap = *BackgroundObject().GetComponent<engine::ui::Button>();
    tap.onClick.Raise();
    EXPECT_EQ(BackgroundPopup::PopupCounter(), 2u);
    // The flag only stops taps on the background; the popup can still close itself.
    pause->TurnoffPopup();
    Wait(0.7);
    EXPECT_FALSE(BackgroundPopup::HideOnBackground) << "the last opened popup's flag still holds";
    tap.onClick.Raise();
    // The menu is on top now and would allow the tap itself, but the flag left by the pause popup
    // still refuses it.
    EXPECT_EQ(BackgroundPopup::PopupCounter(), 1u);
    // Opening a popup that allows the tap replaces the flag. It then holds for the menu below as
    // well, so two taps empty the stack.
    background->ShowPopup(PopupType::OOPS_POPUP);
    tap.onClick.Raise();
    EXPECT_EQ(BackgroundPopup::Top(), menu);
    tap.onClick.Raise();
    EXPECT_TRUE(BackgroundPopup::IsNullPopup());
}

TEST_F(PopupStackTest, HideAllClosesEveryOpenPopupOneAfterAnotherATenthApart) {
    background->ShowPopup(PopupType::MENU_POPUP);
    background->ShowPopup(PopupType::OOPS_POPUP);
    background->ShowPopup(PopupType::PAUSE_POPUP);
    ASSERT_EQ(BackgroundPopup::PopupCounter(), 3u);
    // The closing runs as a coroutine, so popups leave the stack while the loop below steps the
    // frames.
    CoroutineHandler::StartStaticCoroutine(BackgroundPopup::HideAllPopup());
    // Each entry is the number of popups left and the time at which it changed.
    std::vector<std::pair<std::size_t, double>> counts;
    // 40 steps of 0.01 make 0.4 seconds, room enough for three closings a tenth apart.
    for (int i = 0; i < 40; ++i) {
        const std::size_t before = BackgroundPopup::PopupCounter();
        engine.StepFrames(clock, 1, 0.01);
        if (BackgroundPopup::PopupCounter() != before) {
            counts.emplace_back(BackgroundPopup::PopupCounter(), engine.time().time());
        }
    }
    // Exactly three changes for three popups, so no two of them closed in the same frame.
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts[0].first, 2u);
    EXPECT_EQ(counts[2].first, 0u);
    // A closing can only fall on a frame, so the gap may be off by one step of 0.01 and a little
    // rounding.
    EXPECT_NEAR(counts[1].second - counts[0].second, 0.1, 0.011);
    EXPECT_NEAR(counts[2].second - counts[1].second, 0.1, 0.011);
    EXPECT_FALSE(BackgroundObject().activeSelf());
}

TEST_F(PopupStackTest, PopWithoutAnimationAndOnAnEmptyStackOnlyHidesTheBackground) {
    // With nothing open, both calls have to get by without a top popup.
    BackgroundPopup::PopAPopup();
    BackgroundPopup::RemovePopup();
    EXPECT_FALSE(BackgroundObject().activeSelf());
    background->ShowPopup(PopupType::MENU_POPUP);
    // Takes the menu off the stack and hides the background, but doesn't touch the popup's own
    // object.
    BackgroundPopup::PopAPopup();
    EXPECT_TRUE(BackgroundPopup::IsNullPopup());
    EXPECT_FALSE(BackgroundObject().activeSelf());
    EXPECT_TRUE(menu->gameObject().activeSelf()) << "no animation: the popup is left as it is";
    // An unmapped type must leave the stack empty, or the background would wait for a popup that
    // doesn't exist.
    background->ShowPopup(static_cast<PopupType>(7));  // not mapped: nothing
    EXPECT_TRUE(BackgroundPopup::IsNullPopup());
    EXPECT_EQ(background->GetPopup(static_cast<PopupType>(7)), nullptr);
}

}  // namespace
}  // namespace framework
