#pragma once
// Builds the screens of the board scene "MainGameBoard" over the board: the top bar (the
// board's HUD, the back button "Back", a header, the store's part), the bottom bar ("Friends",
// "Store", "Dashboard", "Account"), the four main views ("Friends", "Store", "Dashboard" in
// the group "Navigation UI Views", "Account Settings" in "UIDump"), the navigation's input
// blocker and the NavigationManager that ties them together. The objects belong to the
// scene; the returned pointers are for the scene's own wiring and stay valid while it lives.

#include "engine/core/Scene.h"

class DashboardViewController;
class NavigationManager;

namespace engine::views {
class PopupManager;
class View;
}  // namespace engine::views

namespace scenes {

struct BoardUi {
    engine::GameObject* canvas = nullptr;
    // The board's own buttons (under every view).
    engine::GameObject* boardHudRoot = nullptr;
    // Where further screens (tile journeys, content, token choice) add their views.
    engine::GameObject* viewsRoot = nullptr;
    // The HUD's part of the top bar (balances).
    engine::GameObject* mainGameUI = nullptr;
    NavigationManager* navigation = nullptr;
    // On the "Dashboard" page (set by BuildDashboard): the boards' tiles and the zones' rewards.
    DashboardViewController* dashboard = nullptr;
    // The "Store" page, left empty for the store's own builder.
    engine::views::View* storeView = nullptr;
};

// The popups' canvas is made here too and handed to `popups`.
BoardUi BuildBoardUi(engine::Scene& scene, engine::views::PopupManager& popups);

}  // namespace scenes
