/*
 * Turns a short one-finger touch into a click on the board tile under it. Update follows one touch
 * through the queued events, keeping its id and start point between frames, and hands the release
 * point to TapAt, which maps it to the ground and then to a tile.
 */
#include "game/play/BoardTapInput.h"

#include <cmath>

#include "engine/input/InputQueue.h"
#include "engine/ui/UiSystem.h"
#include "game/board/GameBoards.h"
#include "game/board/QuorvaleBoard.h"
#include "game/board/Tile.h"
#include "game/core/GameManager.h"
#include "game/play/BoardRenderer.h"
#include "game/play/MovingCamera.h"

void BoardTapInput::Update() {
    engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    if (ui == nullptr) {
        return;
    }
    const engine::InputQueue& input = ui->input();
    for (const engine::TouchEvent& e : input.touchEvents()) {
        if (e.phase == engine::TouchPhase::Began) {
            // A second finger makes the gesture a pinch, and no finger of it taps.
            const bool alone = touch_ < 0 && input.touches().size() <= 1;
            // -1 means no touch is followed, so the release of a press that began on a UI graphic
            // does nothing.
            touch_ = alone && ui->RaycastGraphic(e.position) == nullptr ? e.id : -1;
            start_ = e.position;
        } else if (e.id == touch_ && e.phase == engine::TouchPhase::Ended) {
            touch_ = -1;
            // Compares only the start and end points; the path between them and the time held
            // don't count.
            if (std::hypot(e.position.x - start_.x, e.position.y - start_.y) <= TAP_SLOP) {
                TapAt(e.position);
            }
        }
    }
}

void BoardTapInput::TapAt(engine::Vec2 screen) {
    const auto* camera = gameObject().GetComponent<TouchCameraController>();
    const GameManager* gm = GameManager::instance.Get();
    // Checked at release, so a press made before IDLE can still click.
    if (camera == nullptr || !camera->enabled() || gm == nullptr ||
        gm->currentState != Enumerations::GameState::IDLE || !GameBoards::instance) {
        return;
    }
    QuorvaleBoard* board = GameBoards::instance->GetBoardBySlug(
        gm->currentPD && !gm->currentPD->cBrd.empty() ? gm->currentPD->cBrd : "main");
    engine::Vec3 ground;
    if (board == nullptr || !camera->GroundPoint(screen, &ground)) {
        return;
    }
    const auto& tiles = board->BoardTileList();
    // The count comes from the list indexed below, so a found index fits it; an empty list gives
    // -1.
    const int index = BoardRenderer::TileAt(ground, static_cast<int>(tiles.size()));
    if (index >= 0) {
        tiles[static_cast<std::size_t>(index)]->HandleClickOnTile();
    }
}
