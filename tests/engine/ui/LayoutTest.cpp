/*
 * Checks where the UI layout puts rectangles on the screen and which objects then receive touches
 * there. The tests build small object trees under the fixture's canvas, run a layout pass and
 * compare screen rectangles with values worked out by hand, so a pass has to come between a change
 * and the rectangle read back. The last test pushes raw touches into the platform's input, steps
 * frames and compares the events its handler components recorded. Y grows downwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/PointerEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using namespace engine;
using namespace engine::ui;

class LayoutTest : public testing_ui::UiFixture {
protected:
    // Adds a child sized by a LayoutElement instead of Place, so the parent's layout group decides
    // its rectangle. Passing -1 leaves a value out: A in the row test has the default flexW and
    // gets none of the spare width, and the grid cells pass -1 twice because cellSize sets their
    // size.
    GameObject& Child(GameObject& parent, std::string name, float prefW, float prefH,
                      float flexW = -1) {
        GameObject& o = parent.CreateChild(std::move(name));
        o.AddComponent<RectTransform>();
        auto& e = o.AddComponent<LayoutElement>();
        e.preferredWidth = prefW;
        e.preferredHeight = prefH;
        e.flexibleWidth = flexW;
        return o;
    }
    // Gives the rectangle the last layout left; `o` must already have a RectTransform, since the
    // lookup result is dereferenced at once.
    static Rect R(GameObject& o) { return o.GetComponent<RectTransform>()->screenRect(); }
};

TEST_F(LayoutTest, AnchorsPivotAndLocalScalePlaceRectanglesInTheirParents) {
    GameObject& panel = Element(*canvasObject_, "Panel", {0, 0}, {20, 40}, {200, 100});
    GameObject& stretched = panel.CreateChild("Stretched");
    // Insets from left, top, right and bottom: x is 20 + 10 = 30, y is 40 + 5 = 45, width 200 - 10
    // - 30 = 160 and height 100 - 5 - 15 = 80.
    stretched.AddComponent<RectTransform>().Stretch(10, 5, 30, 15);
    // The anchor is the panel's lower right corner, (220, 140), and the offset moves that to (216,
    // 136). The top left is then 216 - 20 = 196 and 136 - 10 = 126.
    GameObject& corner = Element(panel, "Corner", {1, 1}, {-4, -4}, {20, 10});
    platform_.ui.Layout();
    EXPECT_EQ(R(stretched), (Rect{30, 45, 160, 80}));
    EXPECT_EQ(R(corner), (Rect{196, 126, 20, 10})) << "pivot at its own lower right corner";
    // Scaling the panel about its pivot (top left) scales its children with it.
    panel.transform().SetLocalScale({2, 2, 1});
    platform_.ui.Layout();
    EXPECT_EQ(R(panel), (Rect{20, 40, 400, 200}));
    EXPECT_EQ(R(stretched), (Rect{40, 50, 320, 160}));
    // The local position offsets (what move tweens animate).
    panel.transform().SetLocalScale({1, 1, 1});
    panel.transform().SetLocalPosition({5, -10, 0});
    platform_.ui.Layout();
    EXPECT_EQ(R(panel), (Rect{25, 30, 200, 100}));
    // A canvas scale factor shrinks the layout space and scales to the screen.
    canvasObject_->GetComponent<Canvas>()->scaleFactor = 2;
    platform_.ui.Layout();
    // The 540 pixel canvas lays out in 540 / 2 = 270 units; the panel's (25, 30) in those units
    // becomes (50, 60) on the screen.
    EXPECT_EQ(canvasObject_->GetComponent<RectTransform>()->layoutRect().w, 270.0f);
    EXPECT_EQ(R(panel), (Rect{50, 60, 400, 200}));
}

TEST_F(LayoutTest, LayoutGroupsShareSpaceByPreferredAndFlexibleSizes) {
    GameObject& row = Element(*canvasObject_, "Row", {0, 0}, {0, 0}, {400, 50});
    auto& h = row.AddComponent<HorizontalLayoutGroup>();
    h.padding = {10, 10, 5, 5};
    h.spacing = 20;
    // Stretches the children to the inner height, 50 - 5 - 5 = 40, in place of their preferred 20.
    h.childForceExpandHeight = true;
    GameObject& a = Child(row, "A", 100, 20);
    GameObject& b = Child(row, "B", 50, 20, 1);
    GameObject& c = Child(row, "C", 50, 20, 3);
    platform_.ui.Layout();
    // 400 - 20 padding - 40 spacing - 200 preferred = 140 spare: 1/4 to B, 3/4 to C.
    EXPECT_EQ(R(a), (Rect{10, 5, 100, 40}));
    // B is 50 + 35 = 85 wide and starts at 10 + 100 + 20 = 130; C is 50 + 105 = 155 wide and
    // starts at 130 + 85 + 20 = 235.
    EXPECT_EQ(R(b), (Rect{130, 5, 85, 40}));
    EXPECT_EQ(R(c), (Rect{235, 5, 155, 40}));

    // A column that fits its content: its height is the sum of its rows.
    GameObject& column = Element(*canvasObject_, "Column", {0, 0}, {0, 100}, {300, 0});
    auto& v = column.AddComponent<VerticalLayoutGroup>();
    v.padding = {0, 0, 10, 10};
    v.spacing = 5;
    v.childForceExpandWidth = true;
    column.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    Child(column, "One", -1, 30);
    GameObject& two = column.CreateChild("Two");
    two.AddComponent<RectTransform>();
    Text& text = two.AddComponent<Text>();
    text.settings.fontSize = 20;  // 10 px a character, 25 px a line
    // 40 characters need 400 px and the column has 300, so the text takes two lines. Its height
    // depends on the width it is given, so widths must be settled before heights.
    text.SetText("forty characters of text wrap into two!!");
    platform_.ui.Layout();
    EXPECT_EQ(R(two).w, 300.0f);
    EXPECT_EQ(R(two).h, 50.0f) << "the text's height at the width it was given";
    EXPECT_EQ(R(column).h, 10 + 30 + 5 + 50 + 10.0f);
    // Immediate rebuild: a change is measured at once, without a frame.
    text.SetText("short");
    // Only the child is passed in, yet the column around it must follow: its height drops from 105
    // to 80.
    ForceRebuildLayoutImmediate(*two.GetComponent<RectTransform>());
    EXPECT_EQ(R(column).h, 10 + 30 + 5 + 25 + 10.0f);
}

TEST_F(LayoutTest, GridFillsRowsAndAspectFitterKeepsTheRatio) {
    GameObject& grid = Element(*canvasObject_, "Grid", {0, 0}, {0, 0}, {230, 0});
    auto& g = grid.AddComponent<GridLayoutGroup>();
    // Two cells and a gap fill the inner width exactly (230 - 20 = 210), so five cells make three
    // rows. The third starts at 2 * (40 + 6) = 92, and the fitted height is 3 * 40 + 2 * 6 = 132.
    g.cellSize = {100, 40};
    g.spacing = {10, 6};
    g.padding = {10, 10, 0, 0};
    grid.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(&Child(grid, "Cell " + std::to_string(i), -1, -1));
    }
    platform_.ui.Layout();
    EXPECT_EQ(R(*cells[1]), (Rect{120, 0, 100, 40}));
    EXPECT_EQ(R(*cells[4]), (Rect{10, 92, 100, 40})) << "third row";
    EXPECT_EQ(R(grid).h, 132.0f);

    GameObject& frame = Element(*canvasObject_, "Frame", {0, 0}, {0, 300}, {400, 100});
    GameObject& picture = frame.CreateChild("Picture");
    picture.AddComponent<RectTransform>();
    auto& fitter = picture.AddComponent<AspectRatioFitter>();
    // The largest 2:1 rectangle inside 400x100 is 200x100, centred with 100 free on either side.
    fitter.mode = AspectRatioFitter::Mode::FitInParent;
    fitter.aspectRatio = 2;
    platform_.ui.Layout();
    EXPECT_EQ(R(picture), (Rect{100, 300, 200, 100}));
    // Now the picture must cover the frame: width 400 needs height 200, and centring puts its top
    // 50 above the frame, at 250.
    fitter.mode = AspectRatioFitter::Mode::EnvelopeParent;
    platform_.ui.Layout();
    EXPECT_EQ(R(picture), (Rect{0, 250, 400, 200}));
}

// Records every pointer event it gets.
class Recorder : public Component, public PointerHandler {
public:
    std::vector<std::string> events;
    // Accepting every kind lets the test also prove which events do not come, such as a click
    // after a drag.
    bool HandlesPointer(PointerEventKind) const override { return true; }
    void OnPointer(const PointerEvent& e) override {
        events.push_back(std::string(PointerEventKindName(e.kind)) + ":" +
                         std::to_string(e.touchId));
    }
};

TEST_F(LayoutTest, PointerEventsReachHandlersInOrderPerTouchWithMultiTouch) {
    GameObject& left = Element(*canvasObject_, "Left", {0, 0}, {0, 0}, {200, 200});
    left.AddComponent<Panel>();
    Recorder& l = left.AddComponent<Recorder>();
    GameObject& right = Element(*canvasObject_, "Right", {0, 0}, {300, 0}, {200, 200});
    right.AddComponent<Panel>();
    // A press on a child without its own handler goes up to its parent's.
    GameObject& label = Element(right, "Label", {0, 0}, {0, 0}, {50, 50});
    label.AddComponent<Panel>();
    Recorder& r = right.AddComponent<Recorder>();

    // Touch 2 lands on the label, which spans x 300 to 350. The two touches are interleaved to
    // show that their press and drag states are kept apart.
    platform_.input.PushTouch(1, TouchPhase::Began, {50, 50});
    platform_.input.PushTouch(2, TouchPhase::Began, {310, 10});
    Frames(1);
    platform_.input.PushTouch(1, TouchPhase::Moved, {80, 50});
    platform_.input.PushTouch(2, TouchPhase::Moved, {312, 10});
    Frames(1);
    // x 250 lies in the gap between the panels, so the left one gets an exit and the right one no
    // enter. The drag stays with the handler that took the press, which still gets the drag, up
    // and end-drag, but no click.
    platform_.input.PushTouch(1, TouchPhase::Moved, {250, 50});
    Frames(1);
    platform_.input.PushTouch(1, TouchPhase::Ended, {250, 50});
    platform_.input.PushTouch(2, TouchPhase::Ended, {312, 10});
    Frames(1);
    EXPECT_EQ(l.events, (std::vector<std::string>{"enter:1", "down:1", "begin-drag:1", "drag:1",
                                                  "exit:1", "drag:1", "up:1", "end-drag:1"}));
    EXPECT_EQ(r.events,
              (std::vector<std::string>{"enter:2", "down:2", "up:2", "click:2", "exit:2"}))
        << "two pixels is no drag; the release on it is a click";
}

}  // namespace
