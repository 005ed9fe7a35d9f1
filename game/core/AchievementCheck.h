#pragma once
// The rules of the achievement titles, as class-wide operations: which category of tiles each
// title stands for, its display name, and whether the player has earned it by the state of the
// main board's tiles. The titles a player holds are stored in the inventory (PlayerInventory::
// HasAchievement); these rules say which ones are due.

#include <string>

#include "game/board/CategoryTile.h"
#include "game/content/Enumerations.h"

class QuorvaleBoard;

class AchievementCheck {
public:
    // FOODIE_KING FOOD, ISLAND_HOPPER SPACES, KIASU_HOARDER GOODS, INFLUENCER FACES; SPACES for
    // any other value.
    static CategoryTile::Category AchievementTitleToCategory(Enumerations::AchievementTitle title);
    // The inverse; FOODIE_KING for a value outside the categories.
    static Enumerations::AchievementTitle CategoryToAchievementTitle(
        CategoryTile::Category category);
    // "Top Foodie", "Expert Explorer", "VIP Shopper", "Social Star", "CRAZY RICH SINGAPOREAN";
    // "" for any other value.
    static std::string AchievementTitleToString(Enumerations::AchievementTitle title);

    // A category title: every category tile of the title's category on `mainBoard` is at its
    // highest level (a category with no tile there counts as achieved). CRAZY_RICH: the four
    // category titles are all achieved. A board whose tiles are not built yet achieves
    // nothing.
    static bool HasAchievedTitle(Enumerations::AchievementTitle title,
                                 const QuorvaleBoard& mainBoard);
    // The same on the board scene's main board; false while there is none.
    static bool HasAchievedTitle(Enumerations::AchievementTitle title);
};
