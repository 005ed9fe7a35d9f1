#pragma once
// The board's still picture, kept between frames: what the board renderer draws that changes
// only with the camera's pose, the board shown, the fonts, the tiles' content and levels and
// the HUD controls the names keep clear of (the base, the centre piece, every tile with its
// bar, picture, marks and fitted name). The
// renderer asks whether the kept picture still shows what it would draw now and builds it
// again only when it does not, so a board at rest costs a copy of its commands a frame
// instead of projecting every quad and fitting every name again.
//
// The cache holds copies of what it compares (the tiles' names, types and categories), so a
// tile that changes in place is noticed; it refers to nothing it does not own but the fonts,
// compared by address.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/PerspectiveCamera.h"

struct TileData;

namespace play {

// A tile as the picture shows it: its content and the player's level on it.
struct ShownTile {
    const TileData* data = nullptr;
    std::int32_t level = 0;
};

class BoardPictureCache {
public:
    // True when the kept picture is the one drawn for this camera, board, fonts, tiles and
    // HUD controls (their screen rectangles).
    bool Shows(const engine::PerspectiveCamera& camera, const std::string& board,
               const engine::FontMetrics& fonts, std::span<const ShownTile> tiles,
               std::span<const engine::Rect> keepClear) const;
    // Forgets the kept picture and returns the list to draw the new one into; `Shows`
    // answers true for these arguments from then on.
    engine::DrawList& Redraw(const engine::PerspectiveCamera& camera, const std::string& board,
                             const engine::FontMetrics& fonts, std::span<const ShownTile> tiles,
                             std::span<const engine::Rect> keepClear);
    const engine::DrawList& picture() const { return picture_; }
    // How many times the picture has been drawn; a board at rest draws it once.
    std::uint64_t redraws() const { return redraws_; }

private:
    struct Look {
        std::string name;
        std::string type;
        std::string category;
        std::int32_t level = 0;
    };

    bool valid_ = false;
    engine::Vec3 position_;
    engine::Vec3 rotation_;
    float fieldOfView_ = 0;
    float nearPlane_ = 0;
    engine::Rect viewport_;
    std::string board_;
    const engine::FontMetrics* fonts_ = nullptr;
    std::vector<Look> looks_;
    std::vector<engine::Rect> keepClear_;
    engine::DrawList picture_;
    std::uint64_t redraws_ = 0;
};

}  // namespace play
