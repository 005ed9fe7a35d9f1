/*
 * Passes the slug to GameBoards, which supplies the name.
 */
#include "game/play/BoardNames.h"

#include "game/board/GameBoards.h"

namespace play {

std::string BoardFullName(std::string_view slug) {
    return GameBoards::BoardFullName(slug);
}

}  // namespace play
