// The framework's helpers for screens built with the UI kit: the grid scaler that makes a grid
// span its canvas's width (at a view's show, and on a size change when asked to rebuild), the
// caller of the UI kit's popups by name, the information panel, and the top sorting layer.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/views/Popup.h"
#include "engine/views/View.h"
#include "game/minigames/framework/CanvasSortingLayer.h"
#include "game/minigames/framework/GridLayoutScaler.h"
#include "game/minigames/framework/PopupCaller.h"
#include "tests/engine/ui/UiFixture.h"

namespace framework {
namespace {

class UiHelpersTest : public testing_ui::UiFixture {
protected:
    // A view over the whole canvas holding a grid `width` wide, with its scaler.
    GridLayoutScaler& GridInView(float width, bool rebuild) {
        engine::GameObject& viewObject = Element(*canvasObject_, "View", {0, 0}, {0, 0}, {1, 1});
        viewObject.GetComponent<engine::ui::RectTransform>()->Stretch();
        view = &viewObject.AddComponent<engine::views::View>();
        grid = &Element(viewObject, "Grid", {0, 0}, {0, 0}, {width, 100});
        grid->AddComponent<engine::ui::GridLayoutGroup>();
        auto& scaler = grid->AddComponent<GridLayoutScaler>();
        scaler.rebuildThis = rebuild;
        Frames(1);
        return scaler;
    }
    float GridScale() const { return grid->transform().localScale().x; }
    void SetGridWidth(float width) {
        grid->GetComponent<engine::ui::RectTransform>()->sizeDelta = {width, 100};
    }

    engine::views::View* view = nullptr;
    engine::GameObject* grid = nullptr;
};

TEST_F(UiHelpersTest, GridSpansTheCanvasWidthWhenItsViewShows) {
    // A canvas of scale factor 2 lays out 270 wide on the 540-pixel screen.
    canvasObject_->GetComponent<engine::ui::Canvas>()->scaleFactor = 2;
    GridInView(135, false);
    EXPECT_FLOAT_EQ(GridScale(), 2) << "it scales as it starts, after its view began showing";
    SetGridWidth(90);
    Frames(1);
    view->Show(false);
    EXPECT_FLOAT_EQ(GridScale(), 3) << "and again as its view shows";
    SetGridWidth(135);
    Frames(1);
    view->Show(false);
    EXPECT_FLOAT_EQ(GridScale(), 2);
    EXPECT_FLOAT_EQ(grid->transform().localScale().y, 2);
    EXPECT_FLOAT_EQ(grid->transform().localScale().z, 1);

    // Without rebuildThis a new size waits for the next show, also after a hide has switched
    // the scaler off with the view.
    SetGridWidth(90);
    Frames(2);
    EXPECT_FLOAT_EQ(GridScale(), 2);
    view->Hide(false);
    view->Show(false);
    EXPECT_FLOAT_EQ(GridScale(), 3);
}

TEST_F(UiHelpersTest, RebuildingGridRescalesOnASizeChangeAndAZeroWidthLeavesTheScale) {
    GridInView(270, true);
    SetGridWidth(135);
    Frames(2);
    EXPECT_FLOAT_EQ(GridScale(), 4) << "540 layout units over 135";
    SetGridWidth(0);
    Frames(2);
    EXPECT_FLOAT_EQ(GridScale(), 4);
}

TEST_F(UiHelpersTest, SwitchedOffScalerIgnoresItsViewUntilSwitchedOnAgain) {
    auto& scaler = GridInView(270, false);
    EXPECT_FLOAT_EQ(GridScale(), 2);
    scaler.SetEnabled(false);
    SetGridWidth(135);
    Frames(1);
    view->Show(false);
    EXPECT_FLOAT_EQ(GridScale(), 2);
    scaler.SetEnabled(true);
    view->Show(false);
    EXPECT_FLOAT_EQ(GridScale(), 4);
}

TEST_F(UiHelpersTest, PopupCallerOpensARegisteredPopupAndIgnoresOtherNames) {
    engine::Log::SetStderrEnabled(false);
    engine::ScopedLogCapture log;
    platform_.popups.RegisterTemplate("Info Popup",
                                      {[](engine::GameObject& root) -> engine::views::Popup& {
                                          return root.AddComponent<engine::views::Popup>();
                                      }});
    auto& caller = scene_->CreateObject("Caller").AddComponent<PopupCaller>();
    caller.ShowPopup("Info Popup");
    EXPECT_EQ(caller.popups, nullptr);
    EXPECT_TRUE(platform_.popups.VisiblePopups().empty()) << "no popups given: nothing opens";

    caller.popups = &platform_.popups;
    caller.ShowPopup("No Such Popup");
    EXPECT_TRUE(platform_.popups.VisiblePopups().empty());
    EXPECT_FALSE(log.Sink().Contains("No Such Popup", engine::LogLevel::Error))
        << "an unknown name is not the UI kit's error";
    caller.ShowPopup("Info Popup");
    EXPECT_NE(platform_.popups.FindVisible("Info Popup"), nullptr);
    engine::Log::SetStderrEnabled(true);
}

TEST_F(UiHelpersTest, InfoPanelShowsOnClickAndATopLayerCanvasDrawsAboveTheScreens) {
    auto& interactive = scene_->CreateObject("Info").AddComponent<InteractiveUI>();
    interactive.OnClickInfoUI();  // no panel: nothing happens
    engine::GameObject& panel = Element(*canvasObject_, "Info Panel", {0, 0}, {0, 0}, {10, 10});
    panel.SetActive(false);
    interactive.InfoPanel = &panel;
    interactive.OnClickInfoUI();
    EXPECT_TRUE(panel.activeSelf());

    engine::GameObject& overlay = canvasObject_->CreateChild("Overlay");
    engine::ui::CreateCanvas(overlay, 0);
    overlay.AddComponent<CanvasSortingLayer>();
    const auto* canvas = overlay.GetComponent<engine::ui::Canvas>();
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingOrder,
              CanvasSortingLayer::TOP_LAYER_ORDER + CanvasSortingLayer::SORTING_ORDER);
}

}  // namespace
}  // namespace framework
