/*
 * Turns the board-size text into records, reporting a parse failure as ContentError, and finds a
 * side length by a linear scan in which the first matching slug wins.
 */
#include "game/content/BoardSizes.h"

#include "common/json/Record.h"
#include "game/content/GameData.h"

BoardSizes BoardSizes::FromJsonText(std::string_view json) {
    try {
        return common::json::FromJson<BoardSizes>(json);
    } catch (const common::json::JsonError& e) {
        throw ContentError(std::string("board sizes: ") + e.what());
    }
}

std::int32_t BoardSizes::SideLengthOf(std::string_view slug) const {
    for (const auto& board : boards) {
        if (board.slug == slug) {
            return board.sideLength;
        }
    }
    return 0;
}
