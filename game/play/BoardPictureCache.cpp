/*
 * Decides whether the kept board picture can be reused by comparing the current inputs with those
 * saved at the last redraw. When Shows answers false, the caller takes the emptied list from
 * Redraw and must fill it before using picture(). Redraw saves the inputs before anything is
 * drawn, so Shows answers true even while the list is still empty.
 */
#include "game/play/BoardPictureCache.h"

#include "game/content/TileData.h"

namespace play {

bool BoardPictureCache::Shows(const engine::PerspectiveCamera& camera, const std::string& board,
                              const engine::FontMetrics& fonts, std::span<const ShownTile> tiles,
                              std::span<const engine::Rect> keepClear) const {
    // Camera values are compared exactly, so the slightest movement asks for a redraw. The sizes
    // must match before the loops below index the saved copies.
    if (!valid_ || camera.position != position_ || camera.rotationDegrees != rotation_ ||
        camera.fieldOfViewDegrees != fieldOfView_ || camera.nearPlane != nearPlane_ ||
        !(camera.viewport == viewport_) || &fonts != fonts_ || board != board_ ||
        tiles.size() != looks_.size() || keepClear.size() != keepClear_.size()) {
        return false;
    }
    // Order counts: the same rectangles listed differently read as a change.
    for (std::size_t i = 0; i < keepClear.size(); ++i) {
        if (!(keepClear[i] == keepClear_[i])) {
            return false;
        }
    }
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Look& look = looks_[i];
        const TileData& tile = *tiles[i].data;
        if (tiles[i].level != look.level || tile.name != look.name || tile.type != look.type ||
            tile.category != look.category) {
            return false;
        }
    }
    return true;
}

engine::DrawList& BoardPictureCache::Redraw(const engine::PerspectiveCamera& camera,
                                            const std::string& board,
                                            const engine::FontMetrics& fonts,
                                            std::span<const ShownTile> tiles,
                                            std::span<const engine::Rect> keepClear) {
    // Whatever Shows compares must be saved here, or it would keep testing against stale values.
    valid_ = true;
    position_ = camera.position;
    rotation_ = camera.rotationDegrees;
    fieldOfView_ = camera.fieldOfViewDegrees;
    nearPlane_ = camera.nearPlane;
    viewport_ = camera.viewport;
    board_ = board;
    fonts_ = &fonts;
    keepClear_.assign(keepClear.begin(), keepClear.end());
    looks_.resize(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const TileData& tile = *tiles[i].data;
        looks_[i] = {tile.name, tile.type, tile.category, tiles[i].level};
    }
    picture_.Clear();
    ++redraws_;
    return picture_;
}

}  // namespace play
