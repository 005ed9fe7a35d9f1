/*
 * Turns a scene object into a screen position by finding its world position and projecting it
 * through the board's touch camera. A tile's position is worked out from its index in the shown
 * board's tile list rather than from its own transform. Each lookup that fails on the way gives an
 * empty result instead of a guessed point.
 */
#include "game/play/BoardWorldView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/PerspectiveCamera.h"
#include "game/board/GameBoards.h"
#include "game/board/QuorvaleBoard.h"
#include "game/board/Tile.h"
#include "game/core/GameManager.h"
#include "game/play/BoardRenderer.h"
#include "game/play/MovingCamera.h"

std::optional<engine::Vec2> BoardWorldView::ScreenPoint(const engine::GameObject& object) const {
    const BoardRenderer* renderer = BoardRenderer::instance.Get();
    const TouchCameraController* controller =
        renderer != nullptr ? renderer->cameraController.Get() : nullptr;
    if (controller == nullptr) {
        return std::nullopt;
    }
    engine::Vec3 at = object.transform().position();
    if (const auto* tile = object.GetComponent<Tile>()) {
        const GameManager* gm = GameManager::instance.Get();
        // Without a game manager, a player record or a board slug in it, the main board counts as
        // the shown one.
        const std::string shown = gm != nullptr && gm->currentPD && !gm->currentPD->cBrd.empty()
                                      ? gm->currentPD->cBrd
                                      : "main";
        const QuorvaleBoard* board =
            GameBoards::instance ? GameBoards::instance->GetBoardBySlug(shown) : nullptr;
        if (board == nullptr) {
            return std::nullopt;
        }
        const auto& tiles = board->BoardTileList();
        const auto found = std::find(tiles.begin(), tiles.end(), tile);
        if (found == tiles.end()) {
            return std::nullopt;  // a tile of a board that is not shown
        }
        // Index and list size fix the spot: the fourth of 40 tiles asks for TileCentre(3, 40).
        at = BoardRenderer::TileCentre(static_cast<int>(found - tiles.begin()),
                                       static_cast<int>(tiles.size()));
    }
    const auto projected = controller->Camera().Project(at);
    if (!projected) {
        return std::nullopt;
    }
    return projected->screen;
}
