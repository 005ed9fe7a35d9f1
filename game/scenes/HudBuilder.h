#pragma once
// Builds the board's HUD into the board UI: the three balances in the top bar (rolls, rides,
// money with the currency sprite) with their small buttons ("Add Rolls", "Add Rides", "Add
// Money"), the "Roll Dice" button with the next-roll countdown tab above it, the "Tutorial"
// button, the rides screen ("Rides", its toggles "UIToggle - " + slug and "Book Ride"), the
// jail view ("In Jail" with "Ride Now", "Go Store", "Escape") with its own rides screen, and
// the four money-banner pools with the coins they send flying to the wallet. The objects belong to
// the scene; the returned pointers stay valid while it lives.

#include "game/scenes/BoardUiBuilder.h"

class CollectRentAnimController;
class JailUIController;
class MainBoardUIController;
class MoneyFlight;
class RidesUIController;

namespace engine::views {
class View;
}

namespace scenes {

// How far above the bottom bar the roll button and the next-roll tab over it reach: the board
// is framed above them.
inline constexpr float ROLL_AREA_HEIGHT = 148;

struct Hud {
    MainBoardUIController* controller = nullptr;
    RidesUIController* rides = nullptr;
    RidesUIController* jailRides = nullptr;
    JailUIController* jail = nullptr;
    engine::views::View* jailView = nullptr;
    CollectRentAnimController* collectGoAnimView = nullptr;
    CollectRentAnimController* collectPlainAnimView = nullptr;
    CollectRentAnimController* collectHouseAnimView = nullptr;
    CollectRentAnimController* collectHotelAnimView = nullptr;
    // The coins the banners send to the wallet.
    MoneyFlight* moneyFlight = nullptr;
};

// `tutorialView` is what the tutorial button opens (may be null until the tutorial exists).
Hud BuildHud(BoardUi& ui, engine::views::PopupManager& popups, engine::views::View* tutorialView);

}  // namespace scenes
