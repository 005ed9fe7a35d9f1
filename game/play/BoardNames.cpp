/*
 * Gives a board's full name by its slug, empty when FindBoard returns null.
 */
#include "game/play/BoardNames.h"

#include "game/content/BoardInfo.h"

namespace play {

std::string BoardFullName(std::string_view slug) {
    const BoardInfo* board = FindBoard(slug);
    return board != nullptr ? std::string(board->fullName) : std::string();
}

}  // namespace play
