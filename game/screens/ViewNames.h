#pragma once
// The board scene's views by the group ("category") and name they are found by
// (engine/views/ViewDirectory.h). The screens' classes give these names their own constants
// (NavigationManager::STORE_VIEW, UpgradeTileEventView::VIEW_NAME, ...), which are these; the
// rules and screens that open a view name it through one of them, never by a literal. A test
// builds the board scene and finds every view of BOARD_VIEWS in it.

#include <array>

namespace view_names {

// Groups.
inline constexpr const char* NAVIGATION = "Navigation UI Views";
inline constexpr const char* DUMP = "UIDump";
inline constexpr const char* TILE_EVENTS = "Tile Events";

// The bottom bar's screens and what opens over them.
inline constexpr const char* FRIENDS = "Friends";
inline constexpr const char* STORE = "Store";
inline constexpr const char* DASHBOARD = "Dashboard";
inline constexpr const char* ACCOUNT = "Account Settings";
inline constexpr const char* REWARDS = "Rewards";
inline constexpr const char* TOKEN_SELECT = "Token Select";
inline constexpr const char* STORE_ITEM_DETAILS = "Store/Item Details";

// Panels over the board.
inline constexpr const char* IN_JAIL = "In Jail";
inline constexpr const char* CHANCE_INFO = "Chance/Info";
inline constexpr const char* CHANCE_WHEEL = "Chance/Wheel";
inline constexpr const char* TUTORIAL = "Tutorial";
inline constexpr const char* ACCOUNT_DOCUMENT = "Account Settings/Document";
inline constexpr const char* ANNOUNCEMENTS = "Announcements";

// A tile's pages.
inline constexpr const char* TILE_JOURNEY = "Tile Journey";
inline constexpr const char* GOOD_TILE_CONTENT = "Good Tile Content";

struct ViewName {
    const char* group;
    const char* name;
};

inline constexpr std::array<ViewName, 15> BOARD_VIEWS{{
    {NAVIGATION, FRIENDS},
    {NAVIGATION, STORE},
    {NAVIGATION, DASHBOARD},
    {DUMP, ACCOUNT},
    {NAVIGATION, REWARDS},
    {NAVIGATION, TOKEN_SELECT},
    {NAVIGATION, STORE_ITEM_DETAILS},
    {DUMP, IN_JAIL},
    {DUMP, CHANCE_INFO},
    {DUMP, CHANCE_WHEEL},
    {DUMP, TUTORIAL},
    {DUMP, ACCOUNT_DOCUMENT},
    {DUMP, ANNOUNCEMENTS},
    {TILE_EVENTS, TILE_JOURNEY},
    {TILE_EVENTS, GOOD_TILE_CONTENT},
}};

}  // namespace view_names
