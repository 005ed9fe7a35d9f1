/*
 * Maps titles to tile categories and back, names them, and decides from tile levels whether a
 * title is earned. The two-argument check does the work on a given board; the one-argument form
 * finds the main board through the GameBoards instance and delegates to it. No result is kept, so
 * each answer follows the tiles as they stand at the call.
 */
#include "game/core/AchievementCheck.h"

#include "game/board/GameBoards.h"
#include "game/board/QuorvaleBoard.h"

using Enumerations::AchievementTitle;
using Category = CategoryTile::Category;

// CRAZY_RICH has no category of its own and takes the default, so mapping it there and back gives
// ISLAND_HOPPER. HasAchievedTitle therefore deals with it before calling this.
CategoryTile::Category AchievementCheck::AchievementTitleToCategory(AchievementTitle title) {
    switch (title) {
        case AchievementTitle::FOODIE_KING:
            return Category::FOOD;
        case AchievementTitle::ISLAND_HOPPER:
            return Category::SPACES;
        case AchievementTitle::KIASU_HOARDER:
            return Category::GOODS;
        case AchievementTitle::INFLUENCER:
            return Category::FACES;
        default:
            return Category::SPACES;
    }
}

AchievementTitle AchievementCheck::CategoryToAchievementTitle(Category category) {
    switch (category) {
        case Category::SPACES:
            return AchievementTitle::ISLAND_HOPPER;
        case Category::FACES:
            return AchievementTitle::INFLUENCER;
        case Category::FOOD:
            return AchievementTitle::FOODIE_KING;
        case Category::GOODS:
            return AchievementTitle::KIASU_HOARDER;
    }
    return AchievementTitle::FOODIE_KING;
}

std::string AchievementCheck::AchievementTitleToString(AchievementTitle title) {
    switch (title) {
        case AchievementTitle::FOODIE_KING:
            return "Top Foodie";
        case AchievementTitle::ISLAND_HOPPER:
            return "Expert Explorer";
        case AchievementTitle::KIASU_HOARDER:
            return "VIP Shopper";
        case AchievementTitle::INFLUENCER:
            return "Social Star";
        case AchievementTitle::CRAZY_RICH:
            return "CRAZY RICH SINGAPOREAN";
    }
    return "";
}

bool AchievementCheck::HasAchievedTitle(AchievementTitle title, const QuorvaleBoard& mainBoard) {
    // The recursion goes one level deep, since none of the four titles in the list is CRAZY_RICH
    // itself.
    if (title == AchievementTitle::CRAZY_RICH) {
        for (AchievementTitle t : {AchievementTitle::FOODIE_KING, AchievementTitle::ISLAND_HOPPER,
                                   AchievementTitle::KIASU_HOARDER, AchievementTitle::INFLUENCER}) {
            if (!HasAchievedTitle(t, mainBoard)) {
                return false;
            }
        }
        return true;
    }
    // The main board builds its tiles on its first active frame; a player who starts on a
    // partner board would otherwise hold every title before the main board was ever shown.
    if (mainBoard.BoardTileList().empty()) {
        return false;
    }
    const Category category = AchievementTitleToCategory(title);
    // Tiles of other kinds give a null cast and are passed over. Each level is compared with that
    // tile's own maximum, so differing maxima can mix: a tile at 2 of 3 denies the title, one at 1
    // of 1 does not.
    for (const Tile* tile : mainBoard.BoardTileList()) {
        const auto* categoryTile = dynamic_cast<const CategoryTile*>(tile);
        if (categoryTile != nullptr && categoryTile->tileCategory == category &&
            categoryTile->currentLevel != categoryTile->maxTileLevel) {
            return false;
        }
    }
    return true;
}

bool AchievementCheck::HasAchievedTitle(AchievementTitle title) {
    const GameBoards* boards = GameBoards::instance.Get();
    const QuorvaleBoard* mainBoard = boards != nullptr ? boards->mainBoard() : nullptr;
    // The null test has to stand on the left, as the right side dereferences the pointer.
    return mainBoard != nullptr && HasAchievedTitle(title, *mainBoard);
}
