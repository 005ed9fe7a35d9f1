#pragma once
// Fits a tile's name into the box that the tile leaves for it on screen: the name wraps at its
// spaces into at most three lines (or as many as asked for), at the largest size from the
// preferred one down to the smallest, and is cut with "..." only when even the smallest size
// cannot hold it (or, where asked, a word too long for a line is broken with a hyphen first). The
// board is drawn in perspective, so the box differs from tile to tile and with every camera move;
// the renderer measures it each frame.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class FontMetrics;
}

namespace play {

struct FittedName {
    std::vector<std::string> lines;  // empty when the box cannot hold a legible line
    float size = 0;
};

// Names are set in bold; `box` is the room in pixels (width, height), of at most `maxLines`
// lines. With `breakLongWords`, a word too wide for the box even at the smallest size is broken
// with a hyphen rather than the name cut.
FittedName FitTileName(const std::string& name, engine::Vec2 box, float preferredSize,
                       float smallestSize, const engine::FontMetrics& fonts, int maxLines = 3,
                       bool breakLongWords = false);

}  // namespace play
