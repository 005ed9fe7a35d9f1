/*
 * Tests showing and hiding views, the popup manager's queue and dismissal rules, and lookups by
 * category and name, on an engine stepped by hand. Popups are built from templates registered
 * under a name, then shown or queued by that name and closed by their button, a tap or the back
 * key. Animations move on only when frames are stepped, so a check right after a call sees its
 * immediate effect and one after Frames sees what followed. SoundPlayer is used through static
 * calls, so the test that switches it off also switches it on again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/views/NamedButton.h"
#include "engine/views/Popup.h"
#include "engine/views/PopupManager.h"
#include "engine/views/SoundPlayer.h"
#include "engine/views/View.h"
#include "engine/views/ViewDirectory.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using namespace engine;
using namespace engine::ui;
using namespace engine::views;

class ViewsTest : public testing_ui::UiFixture {
protected:
    // A template whose popup has one label and one button that hides it.
    PopupTemplate Template(bool tapAnywhere, bool backKey, bool destroy) {
        PopupTemplate t;
        t.hideOnTapAnywhere = tapAnywhere;
        t.hideOnBackKey = backKey;
        t.destroyOnHide = destroy;
        // Captures nothing, so the template can outlive this call; it fills whatever root object
        // it is handed and returns the Popup it put there.
        t.build = [](GameObject& root) -> Popup& {
            root.AddComponent<Panel>().color = {0, 0, 0, 0.5f};
            Popup& popup = root.AddComponent<Popup>();
            GameObject& label = root.CreateChild("Label");
            label.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, -100}, {300, 40});
            // The only label, so index 0 is the one valid index; the missing-label test relies on
            // that.
            popup.labels.push_back(Handle<Text>(label.AddComponent<Text>()));
            GameObject& ok = root.CreateChild("OK");
            ok.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 100}, {200, 60});
            ok.AddComponent<Panel>();
            Button& button = ok.AddComponent<Button>();
            // The click handler keeps a plain pointer to the popup. The button is a child of the
            // popup's own root, so the two belong to the same object tree.
            Popup* owner = &popup;
            button.onClick.Subscribe([owner] { owner->Hide(); });
            popup.buttons.push_back(Handle<Button>(button));
            return popup;
        };
        return t;
    }

    std::vector<std::string> Visible() {
        std::vector<std::string> names;
        // Keeps the manager's order, which the queue test depends on: "Three", already up, comes
        // before "Now".
        for (Popup* p : platform_.popups.VisiblePopups()) {
            names.push_back(p->popupName);
        }
        return names;
    }

    void PressButton(Popup& popup, std::size_t index) {
        // Taps the middle of the button on the screen instead of calling Hide, so the press goes
        // through real hit testing. The popup must have been laid out before, and the tap itself
        // steps two frames.
        const Rect& r =
            popup.buttons[index]->gameObject().GetComponent<RectTransform>()->screenRect();
        Tap({r.x + r.w / 2, r.y + r.h / 2});
    }
};

TEST_F(ViewsTest, ViewEventsComeInOrderWithTheAnimationAndTheObjectSwitchesOff) {
    GameObject& o = Element(*canvasObject_, "Panel", {0, 0}, {0, 0}, {540, 960});
    View& view = o.AddComponent<View>();
    view.category = "Test";
    view.viewName = "Panel";
    view.transition = Transition::SlideFromRight;
    // At 60 frames a second the show takes 18 frames and the hide 12, which is why the checks
    // below step 9 + 9 and then 6 + 6.
    view.showSeconds = 0.3;
    view.hideSeconds = 0.2;
    o.SetActive(false);
    std::vector<std::string> events;
    view.onShowStart.Subscribe([&] { events.push_back("show-start"); });
    view.onShowFinished.Subscribe([&] { events.push_back("show-finished"); });
    view.onHideStart.Subscribe([&] { events.push_back("hide-start"); });
    view.onHideFinished.Subscribe([&] { events.push_back("hide-finished"); });

    EXPECT_EQ(FindView(engine_, "Test", "Panel"), &view) << "found while hidden";
    view.Show();
    // No frame has run yet: Show itself makes the view visible, switches the object on and raises
    // the start event.
    EXPECT_TRUE(view.visible());
    EXPECT_TRUE(o.activeSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"show-start"}));
    Frames(9);  // 0.15 s: on its way in from the right
    EXPECT_GT(o.transform().localPosition().x, 0.0f);
    Frames(9);
    EXPECT_EQ(events.back(), "show-finished");
    EXPECT_EQ(o.transform().localPosition().x, 0.0f);

    view.Hide();
    // visible() turns false as soon as the hide starts, while the object stays active until the
    // animation ends, so the two must not be taken for the same state.
    EXPECT_FALSE(view.visible());
    Frames(6);
    EXPECT_TRUE(o.activeSelf()) << "still animating out";
    Frames(6);
    EXPECT_FALSE(o.activeSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"show-start", "show-finished", "hide-start",
                                                "hide-finished"}));

    // Hidden in the middle of a show: the show finishes first, then the hide runs.
    events.clear();
    view.Show();
    Frames(3);
    // Only 3 of the 18 show frames have run. Passing false skips the hide animation, so all four
    // events are there without another frame.
    view.Hide(false);
    EXPECT_EQ(events, (std::vector<std::string>{"show-start", "show-finished", "hide-start",
                                                "hide-finished"}));

    // Sorting override: a canvas of its own.
    view.SetSortingOverride(3);
    EXPECT_TRUE(view.hasSortingOverride());
    view.RemoveSortingOverride();
    EXPECT_FALSE(view.hasSortingOverride());
}

TEST_F(ViewsTest, QueuedPopupsShowOneAtATimeInTheOrderQueued) {
    platform_.popups.SetRoot(*canvasObject_);
    for (const char* name : {"One", "Two", "Three"}) {
        // These popups close on the back key, ignore taps elsewhere and are destroyed once hidden.
        platform_.popups.RegisterTemplate(name, Template(false, true, true));
    }
    std::vector<std::string> shown;
    for (const char* name : {"One", "Two", "Three"}) {
        // A popup is returned even while it has to wait, which lets the loop subscribe to "Two"
        // and "Three" before they start.
        Popup* p = platform_.popups.Queue(name);
        ASSERT_NE(p, nullptr);
        // The lambda holds its own copy of the name, as it runs long after this turn of the loop.
        const std::string n = name;
        p->onShowStart.Subscribe([&shown, n] { shown.push_back(n); });
    }
    // Half a second, enough for a show to finish, or for a hide to finish and the next popup to
    // start.
    Frames(30);
    EXPECT_EQ(Visible(), (std::vector<std::string>{"One"}));
    EXPECT_EQ(platform_.popups.queuedCount(), 2u);
    // "One" has already started: its subscription came after; the others record theirs.
    Popup* one = platform_.popups.FindVisible("One");
    ASSERT_NE(one, nullptr);
    // Hiding begins within this tap, so nothing counts as visible straight after it, yet the next
    // popup stays queued until the hide has ended.
    PressButton(*one, 0);
    EXPECT_EQ(Visible(), std::vector<std::string>{}) << "Two waits until One has hidden";
    Frames(30);
    EXPECT_EQ(Visible(), (std::vector<std::string>{"Two"}));
    EXPECT_EQ(FindView(engine_, "Popups", "One"), nullptr) << "destroyed once hidden";
    // "Two" is closed by the back key instead of its button; both ways of closing move the queue
    // on.
    platform_.input.PushKey("escape");
    Frames(30);
    EXPECT_EQ(Visible(), (std::vector<std::string>{"Three"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"Two", "Three"}));
    // A popup shown at once does not wait for the queue.
    platform_.popups.RegisterTemplate("Now", Template(true, false, false));
    // "Three" is still up at this point, and both end up visible together.
    platform_.popups.Show("Now");
    Frames(30);
    EXPECT_EQ(Visible(), (std::vector<std::string>{"Three", "Now"}));
}

TEST_F(ViewsTest, TapAnywhereAndBackKeyHideOnlyThePopupsThatAskForIt) {
    platform_.popups.SetRoot(*canvasObject_);
    // Neither template destroys its popup on hide, so the pointers below can still be used after
    // hiding and the same object is handed out again.
    platform_.popups.RegisterTemplate("Tap", Template(true, false, false));
    platform_.popups.RegisterTemplate("Back", Template(false, true, false));
    Popup* back = platform_.popups.Show("Back");
    Frames(30);
    // A point near the screen corner, away from the centred button, so only the tap-anywhere rule
    // could hide the popup.
    Tap({20, 20});
    EXPECT_TRUE(back->visible()) << "a tap does not hide it";
    platform_.input.PushKey("escape");
    Frames(1);
    EXPECT_FALSE(back->visible());
    // Read after the frame in which the popup handled the key. A popup that takes the key must
    // clear it, or the game would react to the same press as well.
    EXPECT_FALSE(platform_.input.BackPressed()) << "the popup took the back key";
    // Lets the first popup finish hiding before the second is shown.
    Frames(30);

    Popup* tap = platform_.popups.Show("Tap");
    Frames(30);
    // This popup does not ask for the back key, so it has to stay up and leave the press readable.
    platform_.input.PushKey("escape");
    Frames(1);
    EXPECT_TRUE(tap->visible());
    EXPECT_TRUE(platform_.input.BackPressed()) << "left for the game";
    Tap({20, 20});
    EXPECT_FALSE(tap->visible());
    Frames(30);
    EXPECT_EQ(platform_.popups.Get("Tap"), tap) << "kept for reuse";
}

TEST_F(ViewsTest, NamedButtonsAreFoundByCategoryAndNameWhileHidden) {
    GameObject& o = Element(*canvasObject_, "Wheel", {0, 0}, {0, 0}, {100, 40});
    o.AddComponent<Panel>();
    Button& button = o.AddComponent<Button>();
    auto& named = o.AddComponent<NamedButton>();
    named.category = "Tester";
    named.buttonName = "Chance/Wheel";
    // Switched off before the search, to show that inactive objects are searched too. Category and
    // name must both match: the same name under another category finds nothing.
    o.SetActive(false);
    EXPECT_EQ(FindButton(engine_, "Tester", "Chance/Wheel"), &button);
    EXPECT_EQ(FindButton(engine_, "Other", "Chance/Wheel"), nullptr);
}

TEST_F(ViewsTest, MissingViewsPopupsButtonsAndSoundsAreLoggedByName) {
    // Must exist before the lookups, since it can only hold what is logged while it is alive.
    ScopedLogCapture capture;
    EXPECT_EQ(FindView(engine_, "Nav", "Nowhere"), nullptr);
    EXPECT_EQ(platform_.popups.Show("No Such Popup"), nullptr);
    EXPECT_EQ(FindButton(engine_, "Tester", "Ghost"), nullptr);
    // No AudioSystem has been created in this test, and the failed sound is still reported with
    // its group and name.
    EXPECT_FALSE(SoundPlayer::Play("Effects", "Silence"));
    EXPECT_TRUE(capture.Sink().Contains("\"Nav\" / \"Nowhere\"", LogLevel::Error));
    EXPECT_TRUE(capture.Sink().Contains("No Such Popup", LogLevel::Error));
    EXPECT_TRUE(capture.Sink().Contains("\"Tester\" / \"Ghost\"", LogLevel::Error));
    EXPECT_TRUE(capture.Sink().Contains("\"Effects\" / \"Silence\"", LogLevel::Error));
    platform_.popups.SetRoot(*canvasObject_);
    platform_.popups.RegisterTemplate("Small", Template(false, true, true));
    Popup* small = platform_.popups.Show("Small");
    ASSERT_NE(small, nullptr);
    // An index past the end gives null and an error naming the popup and the index.
    EXPECT_EQ(small->Label(5), nullptr);
    EXPECT_TRUE(capture.Sink().Contains("Popup \"Small\" has no label 5", LogLevel::Error));
}

TEST_F(ViewsTest, SoundPlayerPlaysANamedSoundOfANamedGroupThroughTheAudioSystem) {
    // SoundPlayer is never handed this object but finds it, so it has to be constructed before the
    // first Play. The JSON nests group, then sound name, then the sound's settings.
    AudioSystem audio(
        clock_,
        SoundBank::FromJson(R"({"groups": {"Effects": {"Ride_on_use": {"recipe": "click"}}}})"));
    EXPECT_TRUE(SoundPlayer::Play("Effects", "Ride_on_use"));
    ASSERT_FALSE(audio.events().empty());
    EXPECT_EQ(audio.events().back().action, "play");
    EXPECT_EQ(audio.events().back().name, "Ride_on_use");
    ScopedLogCapture capture;
    EXPECT_FALSE(SoundPlayer::Play("Effects", "Nope"));
    EXPECT_TRUE(
        capture.Sink().Contains("Sound not found: \"Effects\" / \"Nope\"", LogLevel::Error));
    SoundPlayer::SetEnabled(false);
    // Counted after the failed Play above, so only the call made while switched off can change the
    // number.
    const std::size_t before = audio.events().size();
    EXPECT_FALSE(SoundPlayer::Play("Effects", "Ride_on_use"));
    EXPECT_EQ(audio.events().size(), before) << "the sound effects switch is off";
    SoundPlayer::SetEnabled(true);
}

}  // namespace
