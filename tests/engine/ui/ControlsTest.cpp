/*
 * Runs the UI controls and canvases on a live screen, the way a player would use them. A test
 * builds its elements under the fixture's canvas, pushes touches, text or keys into the platform's
 * input and lets frames pass before it checks the controls, because queued input is handled in a
 * frame. Tests of appearance render the UI into a draw list and read back its rectangles, texts
 * and clips. The first fixture makes buttons and toggles for input tests; the second makes
 * coloured panels to check the order of canvases and which panels are left out under an opaque
 * cover.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Clip.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using namespace engine;
using namespace engine::ui;

class ControlsTest : public testing_ui::UiFixture {
protected:
    // Makes a 100 by 50 button at a position measured from the parent's corner, so one at {0, 0}
    // has its middle at {50, 25}. The handler keeps the pointer, so the counter has to outlive the
    // last click.
    Button& MakeButton(GameObject& parent, std::string name, Vec2 position, int* clicks) {
        GameObject& o = Element(parent, std::move(name), {0, 0}, position, {100, 50});
        o.AddComponent<Panel>();
        Button& b = o.AddComponent<Button>();
        b.onClick.Subscribe([clicks] { ++*clicks; });
        return b;
    }
    // Toggles are 50 by 50 with their own corner as position: one at {100, 0} is tapped in the
    // middle at {125, 25}.
    Toggle& MakeToggle(std::string name, Vec2 position, bool on) {
        GameObject& o = Element(*canvasObject_, std::move(name), {0, 0}, position, {50, 50});
        o.AddComponent<Panel>();
        Toggle& t = o.AddComponent<Toggle>();
        t.SetIsOn(on, false);
        return t;
    }
};

TEST_F(ControlsTest, ToggleGroupKeepsExactlyOneOnUnlessItAllowsNone) {
    auto& group = canvasObject_->AddComponent<ToggleGroup>();
    Toggle& a = MakeToggle("A", {0, 0}, true);
    Toggle& b = MakeToggle("B", {100, 0}, false);
    Toggle& c = MakeToggle("C", {200, 0}, false);
    for (Toggle* t : {&a, &b, &c}) {
        t->SetGroup(&group);
    }
    // Subscribed after the toggles have joined the group, so nothing that joining causes is
    // recorded. C has no listener, so its changes never show up in this list.
    std::vector<std::string> changes;
    a.onValueChanged.Subscribe([&](bool on) { changes.push_back(on ? "A on" : "A off"); });
    b.onValueChanged.Subscribe([&](bool on) { changes.push_back(on ? "B on" : "B off"); });

    Tap({125, 25});  // B
    EXPECT_FALSE(a.isOn());
    EXPECT_TRUE(b.isOn());
    // The order matters: the toggle that was on reports going off before the tapped one reports
    // coming on.
    EXPECT_EQ(changes, (std::vector<std::string>{"A off", "B on"}));
    Tap({125, 25});  // B again: the group must keep one on
    EXPECT_TRUE(b.isOn());
    EXPECT_EQ(group.FirstActiveToggle(), &b);
    // The middle of C, which spans x 200 to 250.
    Tap({225, 25});
    EXPECT_TRUE(c.isOn());
    EXPECT_FALSE(b.isOn());

    // The same tap on a lone active toggle that the group refused for B now switches C off.
    group.allowSwitchOff = true;
    Tap({225, 25});
    EXPECT_FALSE(group.AnyTogglesOn()) << "allowed to have none on";
    Tap({25, 25});
    Tap({125, 25});
    EXPECT_EQ(group.FirstActiveToggle(), &b);
    EXPECT_FALSE(a.isOn()) << "still at most one";
}

// The colours a frame draws a switch with: its box, its mark and its label.
struct SwitchColours {
    // A member stays empty if the frame drew nothing that matches it, which keeps "not drawn"
    // apart from any colour.
    std::optional<Color> box, mark, label;
};

// Compares the channels exactly, so it suits greys made by giving all three the same value. Alpha
// plays no part.
bool IsGrey(Color c) {
    return c.r == c.g && c.g == c.b;
}

TEST_F(ControlsTest, ADisabledToggleDrawsItsBoxMarkAndLabelGreyedAndDimmed) {
    const Color boxColour = Color::Hex(0x161c2a);
    const Color markColour = Color::Hex(0xffc94a);
    const Color labelColour = Color::Hex(0xf1f4fa);
    GameObject& o = Element(*canvasObject_, "Switch", {0, 0}, {20, 20}, {300, 48});
    GameObject& box = Element(o, "Box", {0, 0}, {8, 8}, {32, 32});
    Image& boxImage = box.AddComponent<Image>();
    boxImage.color = boxColour;
    // The mark is 24 wide inside a box of 32, so their screen rectangles differ and each can be
    // recognised by its rectangle in the draw list.
    GameObject& mark = Element(box, "Mark", {0, 0}, {4, 4}, {24, 24});
    Image& markImage = mark.AddComponent<Image>();
    markImage.color = markColour;
    GameObject& labelObject = Element(o, "Label", {0, 0}, {50, 0}, {240, 48});
    Text& label = labelObject.AddComponent<Text>();
    label.SetText("Link an account");
    label.color = labelColour;
    auto& group = o.AddComponent<CanvasGroup>();
    Toggle& toggle = o.AddComponent<Toggle>();
    toggle.targetImage = Handle<Image>(boxImage);
    toggle.graphic = Handle<Graphic>(markImage);  // the label is found as the first text
    toggle.SetIsOn(true, false);

    // Runs one frame so that the toggle can update its colours, then renders into an empty list
    // and picks out the three parts, the images by rectangle and the label by its string. Each
    // call therefore also advances the UI by a frame.
    auto drawn = [&] {
        Frames(1);
        DrawList list;
        platform_.ui.Render(list);
        SwitchColours seen;
        for (const engine::DrawRect& r : list.rects()) {
            if (r.rect == boxImage.rect().screenRect()) {
                seen.box = r.color;
            } else if (r.rect == markImage.rect().screenRect()) {
                seen.mark = r.color;
            }
        }
        for (const engine::DrawText& t : list.texts()) {
            if (t.utf8 == "Link an account") {
                seen.label = t.color;
            }
        }
        return seen;
    };
    const SwitchColours normal = drawn();
    // Fatal, because the lines after it dereference the optionals.
    ASSERT_TRUE(normal.box && normal.mark && normal.label);
    EXPECT_EQ(*normal.box, boxColour);
    EXPECT_EQ(*normal.mark, markColour);
    EXPECT_EQ(*normal.label, labelColour);

    struct Case {
        const char* how;
        // Takes true to disable the switch and false to enable it again, so both cases run through
        // the same checks.
        std::function<void(bool)> disable;
    };
    const std::vector<Case> cases = {
        {"its own flag", [&](bool off) { toggle.SetInteractable(!off); }},
        {"a canvas group above", [&](bool off) { group.interactable = !off; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.disable(true);
        const SwitchColours off = drawn();
        ASSERT_TRUE(off.box && off.mark && off.label);
        EXPECT_TRUE(IsGrey(*off.box) && IsGrey(*off.mark) && IsGrey(*off.label));
        EXPECT_LT(off.box->a, boxColour.a);
        // The gold has full red (0xff), so a grey of the same strength would not pass; the mark
        // has to get darker too.
        EXPECT_LT(off.mark->r, markColour.r) << "the gold mark turns a darker grey";
        EXPECT_LT(off.label->a, 0.5f) << "the label is dimmed";
        // Calling drawn() again runs another frame. Dimming has to start from the label's own
        // colour each time; starting from the dimmed one would make it fainter with every frame.
        EXPECT_EQ(drawn().label, off.label) << "frames do not dim it further";
        c.disable(false);
        const SwitchColours back = drawn();
        // The colours must return exactly, which also lets the second case start from the same
        // state as the first.
        EXPECT_EQ(*back.box, boxColour);
        EXPECT_EQ(*back.mark, markColour);
        EXPECT_EQ(*back.label, labelColour);
    }

    // A colour the game gives the label while the switch is disabled is its colour afterwards.
    toggle.SetInteractable(false);
    // Draws once so that the label already has its disabled look when the game sets a new colour.
    // The toggle must then take the blue as the colour to return to, not the gold or white it
    // started with.
    drawn();
    label.color = Color::Hex(0x3f8cff);
    EXPECT_TRUE(IsGrey(*drawn().label));
    toggle.SetInteractable(true);
    EXPECT_EQ(*drawn().label, Color::Hex(0x3f8cff));

    // A toggle that keeps its colours when locked.
    toggle.greyWhenDisabled = false;
    // Two settings change the disabled look, the greying and the tint, and both have to be neutral
    // for the colours to stay.
    toggle.disabledTint = toggle.normalTint;
    toggle.SetInteractable(false);
    const SwitchColours locked = drawn();
    EXPECT_EQ(*locked.box, boxColour);
    EXPECT_EQ(*locked.mark, markColour);
    EXPECT_EQ(*locked.label, Color::Hex(0x3f8cff));
}

// Both counters run through the whole test, so each expected number includes the earlier taps: a
// blocked tap shows as a count that did not move.
TEST_F(ControlsTest, HitTestingHonoursBlockersInteractableFlagsVisibilityAndSortingOrder) {
    int lowClicks = 0;
    int highClicks = 0;
    Button& low = MakeButton(*canvasObject_, "Low", {0, 0}, &lowClicks);
    Tap({50, 25});
    EXPECT_EQ(lowClicks, 1);

    // A button not interactable takes the touch and does nothing.
    low.SetInteractable(false);
    Tap({50, 25});
    EXPECT_EQ(lowClicks, 1);
    low.SetInteractable(true);
    // Nor does one under a canvas group that is not interactable.
    auto& group = canvasObject_->AddComponent<CanvasGroup>();
    group.interactable = false;
    Tap({50, 25});
    EXPECT_EQ(lowClicks, 1);
    group.interactable = true;

    // A full-screen blocker on top takes every touch.
    GameObject& blockerObject = Element(*canvasObject_, "Blocker", {0, 0}, {0, 0}, {0, 0});
    blockerObject.AddComponent<InputBlocker>();
    Tap({50, 25});
    EXPECT_EQ(lowClicks, 1);
    EXPECT_EQ(platform_.ui.Raycast({500, 900}), &blockerObject) << "it stretches over the screen";
    blockerObject.SetActive(false);
    Tap({50, 25});
    EXPECT_EQ(lowClicks, 2);

    // A canvas of higher sorting order, made earlier, still wins where they overlap.
    GameObject& top = scene_->CreateObject("Top Canvas");
    CreateCanvas(top, 5);
    // Low covers x 0 to 100 and High 50 to 150, so a tap at 75 lies on both and the canvas order
    // decides.
    Button& high = MakeButton(top, "High", {50, 0}, &highClicks);
    Tap({75, 25});
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 2);
    // The order is changed by plain assignment, so the next tap has to read the current value. At
    // -1 this canvas falls below the fixture's, and Low gets the tap.
    top.GetComponent<Canvas>()->sortingOrder = -1;
    Tap({75, 25});
    EXPECT_EQ(lowClicks, 3);
    // Invisible (faded out) elements let touches through.
    top.GetComponent<Canvas>()->sortingOrder = 5;
    // Back at order 5 this canvas is in front again, so the tap reaches Low only because an alpha
    // of 0 takes High out of hit testing.
    top.AddComponent<CanvasGroup>().alpha = 0;
    Tap({75, 25});
    EXPECT_EQ(lowClicks, 4);
    EXPECT_EQ(highClicks, 1);
    (void)high;
}

TEST_F(ControlsTest, ClippedPartsOfAnElementTakeNoTouchesAndAreClippedWhenDrawn) {
    GameObject& viewport = Element(*canvasObject_, "Viewport", {0, 0}, {0, 0}, {200, 100});
    viewport.AddComponent<Clip>();
    int clicks = 0;
    MakeButton(viewport, "Half Out", {0, 80}, &clicks);  // y 80..130, the viewport ends at 100
    // At y 90 the point is inside both the button and the viewport. At y 120 it is still inside
    // the button's rectangle, but past the viewport's end.
    Tap({50, 90});
    EXPECT_EQ(clicks, 1);
    Tap({50, 120});
    EXPECT_EQ(clicks, 1) << "the part below the viewport is not there";
    DrawList list;
    platform_.ui.Render(list);
    ASSERT_EQ(list.clips().size(), 1u);
    EXPECT_EQ(list.clips()[0].rect, (Rect{0, 0, 200, 100}));
    // The pop comes last, so the clip is closed after the button and would not spill over onto
    // later drawing.
    EXPECT_EQ(list.commands().back().kind, DrawList::Kind::ClipPop);
}

TEST_F(ControlsTest, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    int a = 0;
    int b = 0;
    MakeButton(*canvasObject_, "A", {0, 0}, &a);
    MakeButton(*canvasObject_, "B", {200, 0}, &b);
    // Presses on A, slides to B and lets go there, with a frame after each event so that they are
    // handled one by one. Neither button may count it.
    platform_.input.PushTouch(0, TouchPhase::Began, {50, 25});
    Frames(1);
    platform_.input.PushTouch(0, TouchPhase::Moved, {250, 25});
    Frames(1);
    platform_.input.PushTouch(0, TouchPhase::Ended, {250, 25});
    Frames(1);
    EXPECT_EQ(a + b, 0);
    // Press and release fed in one frame still click.
    platform_.input.PushTouch(0, TouchPhase::Began, {250, 25});
    platform_.input.PushTouch(0, TouchPhase::Ended, {250, 25});
    Frames(1);
    EXPECT_EQ(b, 1);
}

TEST_F(ControlsTest, SliderFollowsADragAndReportsEachChange) {
    GameObject& o = Element(*canvasObject_, "Slider", {0, 0}, {100, 100}, {200, 40});
    o.AddComponent<Panel>();
    Slider& slider = o.AddComponent<Slider>();
    std::vector<float> values;
    slider.onValueChanged.Subscribe([&](float v) { values.push_back(v); });
    // The track starts at x 100 and is 200 wide, so pressing at 150 sets (150 - 100) / 200 = 0.25
    // at once, before any drag.
    platform_.input.PushTouch(0, TouchPhase::Began, {150, 120});
    Frames(1);
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    // (222 - 100) / 200 = 0.61.
    platform_.input.PushTouch(0, TouchPhase::Moved, {222, 120});
    Frames(1);
    EXPECT_TRUE(slider.dragging());
    EXPECT_FLOAT_EQ(slider.value(), 0.61f);
    // 300 / 200 would be 1.5, past the end of the track.
    platform_.input.PushTouch(0, TouchPhase::Moved, {400, 120});
    Frames(1);
    EXPECT_EQ(slider.value(), 1.0f) << "clamped at the end";
    platform_.input.PushTouch(0, TouchPhase::Ended, {400, 120});
    Frames(1);
    EXPECT_FALSE(slider.dragging());
    // One report each for the press and the two moves. The release is at the same place, changes
    // nothing and reports nothing.
    EXPECT_EQ(values.size(), 3u);
    slider.SetInteractable(false);
    // On an enabled slider this tap would set 0.05.
    Tap({110, 120});
    EXPECT_EQ(slider.value(), 1.0f);
}

TEST_F(ControlsTest, InputFieldTakesTypedTextWhileFocusedAndEndsEditOnAPressElsewhere) {
    GameObject& o = Element(*canvasObject_, "Field", {0, 0}, {0, 0}, {300, 50});
    o.AddComponent<Panel>();
    GameObject& label = Element(o, "Text", {0, 0}, {0, 0}, {300, 50});
    Text& text = label.AddComponent<Text>();
    // The label covers the whole field, so it must let touches pass for the tap to reach the field
    // behind it.
    text.raycastTarget = false;
    InputField& field = o.AddComponent<InputField>();
    field.textComponent = Handle<Text>(text);
    field.contentType = InputField::ContentType::Password;
    field.characterLimit = 6;
    std::vector<std::string> ended;
    field.onEndEdit.Subscribe([&](const std::string& t) { ended.push_back(t); });

    // Text typed with no field focused is dropped and not saved up: the field still starts empty
    // once it has focus.
    platform_.input.PushText("ignored");
    Frames(1);
    EXPECT_EQ(field.text(), "") << "not focused";
    Tap({50, 25});
    EXPECT_TRUE(field.focused());
    platform_.input.PushText("s3cr\xC3\xA9tly");  // 8 characters, one of two bytes
    Frames(1);
    // The limit counts characters and not bytes: the six kept here take seven bytes.
    EXPECT_EQ(field.text(), "s3cr\xC3\xA9t") << "six characters at most";
    platform_.input.PushKey("backspace");
    Frames(1);
    EXPECT_EQ(field.text(), "s3cr\xC3\xA9");
    // Five bullets of three bytes each, one per character; a mask made per byte would show six.
    EXPECT_EQ(text.text(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    field.SetShowPassword(true);
    Frames(1);
    EXPECT_EQ(text.text(), "s3cr\xC3\xA9");
    // The caret moves by whole characters; typing goes in where it stands.
    platform_.input.PushKey("left");
    platform_.input.PushKey("left");
    platform_.input.PushText("XY");
    Frames(1);
    EXPECT_EQ(field.text(),
              "s3cX"
              "r\xC3\xA9")
        << "one character of room left";
    // Four characters stand before the caret: it has moved past the X but not for the refused Y.
    EXPECT_EQ(field.caretPosition(), 4u);
    // All four keys are handled in order within one frame. Delete at the start removes the "s",
    // and backspace at the end removes the last character with both of its bytes, leaving "3cXr".
    platform_.input.PushKey("home");
    platform_.input.PushKey("delete");
    platform_.input.PushKey("end");
    platform_.input.PushKey("backspace");
    Frames(1);
    EXPECT_EQ(field.text(), "3cXr");
    // The press outside the field takes the focus away and reports the final text once.
    Tap({500, 500});
    EXPECT_FALSE(field.focused());
    EXPECT_EQ(ended, (std::vector<std::string>{"3cXr"}));
}

TEST_F(ControlsTest, ScrollAreaDragsGlidesToAStopAndNeverPassesItsEnds) {
    GameObject& area = Element(*canvasObject_, "Area", {0, 0}, {0, 0}, {300, 400});
    area.AddComponent<Panel>();
    ScrollArea& scroll = area.AddComponent<ScrollArea>();
    GameObject& content = area.CreateChild("Content");
    auto& rt = content.AddComponent<RectTransform>();
    // The content is 1000 high in an area of 400, so the offset can go from 0 to 600.
    rt.Place({0, 0}, {0, 0}, {300, 1000});
    scroll.content = Handle<RectTransform>(rt);
    platform_.input.PushTouch(0, TouchPhase::Began, {150, 300});
    Frames(1);
    // Ten moves of 20 up the screen, from y 300 to 100. Moving the finger up raises the offset, so
    // the content follows the finger.
    for (int i = 1; i <= 10; ++i) {
        platform_.input.PushTouch(0, TouchPhase::Moved,
                                  {150, 300.0f - 20.0f * static_cast<float>(i)});
        Frames(1);
    }
    // The move that starts the drag counts too: all 200 px.
    EXPECT_NEAR(scroll.offset().y, 200.0f, 0.5f);
    EXPECT_TRUE(scroll.dragging());
    const float released = scroll.offset().y;
    // Lifts the finger where the last move ended, so whatever is scrolled after this comes from
    // the glide alone.
    platform_.input.PushTouch(0, TouchPhase::Ended, {150, 100});
    Frames(10);
    EXPECT_GT(scroll.offset().y, released) << "inertia carries it on";
    // Long enough for the glide to die out; the velocity must then be exactly zero, not just
    // small.
    Advance(5.0);
    EXPECT_EQ(scroll.velocity().y, 0.0f);
    EXPECT_LE(scroll.offset().y, 600.0f);
    // Setting the offset from code obeys the same limits as dragging: 5000 is cut to 1000 - 400 =
    // 600.
    scroll.SetOffset({0, 5000});
    EXPECT_EQ(scroll.offset().y, 600.0f) << "content 1000 in a 400 viewport";
    scroll.ScrollToTop();
    EXPECT_EQ(scroll.offset().y, 0.0f);
}

}  // namespace

namespace {

using namespace engine;
using namespace engine::ui;

class DrawOrderTest : public testing_ui::UiFixture {
protected:
    // Takes a rectangle relative to the parent and returns the panel, so a test can change its
    // look later.
    Panel& AddPanel(GameObject& parent, std::string name, Rect r, Color c) {
        GameObject& o = Element(parent, std::move(name), {0, 0}, {r.x, r.y}, {r.w, r.h});
        Panel& p = o.AddComponent<Panel>();
        p.color = c;
        return p;
    }
    // Stands for the draw order by the x of each rectangle. This works because each panel in the
    // test has an x of its own, and a panel that was skipped is simply absent from the result.
    std::vector<float> RectXs() {
        DrawList list;
        platform_.ui.Render(list);
        std::vector<float> xs;
        for (const DrawRect& r : list.rects()) {
            xs.push_back(r.rect.x);
        }
        return xs;
    }
};

TEST_F(DrawOrderTest, CanvasesDrawBySortingOrderAndSkipWhatAnOpaqueCanvasAboveCovers) {
    // Low A lies at y 100 to 150, under the part the top canvas will cover, and Low B at 700 to
    // 750, well below it.
    AddPanel(*canvasObject_, "Low A", {10, 100, 50, 50}, {1, 0, 0, 1});
    AddPanel(*canvasObject_, "Low B", {20, 700, 50, 50}, {1, 0, 0, 1});
    // A nested canvas drawn on its own (as a view with a sorting override), over the upper
    // half of the screen.
    GameObject& top = canvasObject_->CreateChild("Top");
    top.AddComponent<RectTransform>().Stretch(0, 0, 0, 480);
    auto& topCanvas = top.AddComponent<Canvas>();
    // Gives the nested canvas a place of its own in the order, so it comes after Middle, although
    // its parent is drawn before it.
    topCanvas.overrideSorting = true;
    topCanvas.sortingOrder = 2;
    GameObject& middle = scene_->CreateObject("Middle");
    CreateCanvas(middle, 1);
    AddPanel(middle, "Middle A", {30, 300, 50, 50}, {0, 1, 0, 1});
    // Without a background of its own the top canvas covers nothing.
    AddPanel(top, "Top A", {40, 50, 50, 50}, {0, 0, 1, 1});
    EXPECT_EQ(RectXs(), (std::vector<float>{10, 20, 30, 40})) << "lowest sorting order first";

    // An opaque background on the top canvas hides what lies wholly under it.
    Panel& cover = top.AddComponent<Panel>();
    cover.color = {0.1f, 0.1f, 0.1f, 1};
    // The panels at 10 and 30 end at y 150 and 350, inside the covered area down to 480, and are
    // left out.
    EXPECT_EQ(RectXs(), (std::vector<float>{20, 0, 40})) << "only Low B is below the cover";
    // Not when it lets anything through.
    cover.color.a = 0.9f;
    EXPECT_EQ(RectXs(), (std::vector<float>{10, 20, 30, 0, 40}));
    // Opaque again before the corners are rounded, so each check has a single reason for drawing
    // everything.
    cover.color.a = 1;
    cover.cornerRadius = 8;
    EXPECT_EQ(RectXs().size(), 5u) << "rounded corners show what is under them";
    cover.cornerRadius = 0;
    // The cover is square and opaque once more, so only the switch explains why all five panels
    // are drawn.
    platform_.ui.SetOcclusionCulling(false);
    EXPECT_EQ(RectXs().size(), 5u);
}

}  // namespace
