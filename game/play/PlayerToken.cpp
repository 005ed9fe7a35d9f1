/*
 * Walks the token along linked tiles in coroutines, places it directly on a tile, and picks which
 * model is shown. Each step of a walk ends in SnapTo, so currentTile and the position change
 * together. The routines share two flags: pauseCoroutine, raised before a tile's rule runs and
 * lowered by ContinueMovement, and onTheWayToJail, which turns off the passing rule during the
 * steps. The placement methods find their tile through ActiveBoard and leave the token alone when
 * there is no board.
 */
#include "game/play/PlayerToken.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/board/GameBoards.h"
#include "game/board/QuorvaleBoard.h"
#include "game/board/Tile.h"
#include "game/core/GameManager.h"
#include "game/play/BoardControls.h"
#include "game/player/PlayerData.h"
#include "game/tile_events/TileEventsViewController.h"
#include "game/tile_events/TileScreens.h"

namespace {

// The size test comes first because std::equal is given no end for `b`; the casts keep
// std::tolower defined for bytes above 127.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Null when there is no active root, when that root is switched off or when it has no
// QuorvaleBoard. EnsureBuilt runs first, so callers can look up tiles straight away.
QuorvaleBoard* PlayerToken::ActiveBoard() {
    engine::GameObject* root = GameBoards::Get().GetActiveBoard();
    QuorvaleBoard* board =
        root != nullptr && root->activeSelf() ? root->GetComponent<QuorvaleBoard>() : nullptr;
    if (board != nullptr) {
        board->EnsureBuilt();
    }
    return board;
}

void PlayerToken::OnDestroy() {
    // The callbacks capture `this`, so they must not outlive the token.
    feedbackTokens_.clear();
}

void PlayerToken::SnapTo(Tile& tile) {
    currentTile = &tile;
    transform().SetPosition(tile.transform().position());
}

void PlayerToken::MoveToTile(Tile& tile) {
    SnapTo(tile);
}

// Only picks the routine: onTheWayToJail is not set here, though the steps read it. With 0 steps
// the normal walk does nothing, while the jail walk still runs the landing rule of the current
// tile.
void PlayerToken::MoveToTile(std::int32_t steps, bool isGoingToJail) {
    if (isGoingToJail) {
        StartRoutine(SmoothLerpNStepsToJail(FAST_STEP_TIME, steps));
    } else {
        StartRoutine(SmoothLerpNSteps(NORMAL_STEP_TIME, steps));
    }
}

Tile* PlayerToken::GetTileAfterSteps(std::int32_t steps) const {
    Tile* tile = currentTile.Get();
    for (std::int32_t i = 0; i < steps && tile != nullptr; ++i) {
        tile = tile->GetNextTile();
    }
    return tile;
}

void PlayerToken::WaitForTileFeedbackOver() {
    pauseCoroutine = true;
    feedbackTokens_.push_back(TileEventsViewController::onTileFeedbackFinished.SubscribeScoped(
        [this] { ContinueMovement(); }));
}

void PlayerToken::StopWaitingForTileFeedback() {
    if (!feedbackTokens_.empty()) {
        feedbackTokens_.pop_back();
    }
}

engine::Routine PlayerToken::SmoothLerpToNextTile(double time) {
    Tile* from = currentTile.Get();
    Tile* to = from != nullptr ? from->GetNextTile() : nullptr;
    if (to == nullptr) {
        co_return;
    }
    const engine::Vec3 start = from->transform().position();
    const engine::Vec3 end = to->transform().position();
    lastAnimState = JUMP_STATE;
    if (auto* animator = modelHolder ? modelHolder->GetComponent<engine::Animator>() : nullptr) {
        if (animator->HasState(JUMP_STATE)) {
            constexpr double TIMED_FOR = NORMAL_STEP_TIME + STEP_PAUSE;
            // A normal step gives 0.40 / (0.35 + 0.05) = 1 and a fast one 0.40 / (0.03 + 0.05) =
            // 5, so the clip spans the move and its pause in both cases.
            animator->speed = static_cast<float>(TIMED_FOR / (time + STEP_PAUSE));
            animator->Play(JUMP_STATE);
        }
    }
    double elapsed = 0.0;
    while (elapsed < time) {
        transform().SetPosition(engine::Vec3::Lerp(start, end, static_cast<float>(elapsed / time)));
        co_await engine::NextFrame();
        elapsed += this->time().deltaTime();
    }
    if (TileScreens* screens = GameBoards::Get().screens) {
        screens->PlaySound(soundDatabaseName, soundName);
    }
    co_await engine::WaitSeconds(STEP_PAUSE);
    // The loop ends without drawing the exact end point, so the snap closes the gap.
    // UpdateOrientation reads currentTile and has to come after it.
    SnapTo(*to);
    UpdateOrientation();
    // The pause goes up before the rule runs; raised afterwards, it would overwrite a finish event
    // sent from inside ResolvePassby and the walk could hang.
    WaitForTileFeedbackOver();
    if (!onTheWayToJail) {
        to->ResolvePassby();
    }
}

engine::Routine PlayerToken::SmoothLerpNSteps(double time, std::int32_t n) {
    for (std::int32_t i = 1; i <= n; ++i) {
        co_await SmoothLerpToNextTile(time);
        if (i == n) {
            // Feedback from the passing rule may have lowered the pause already, so it is raised
            // again for the landing rule.
            WaitForTileFeedbackOver();
            if (Tile* tile = currentTile.Get()) {
                tile->ResolveLanding();
            }
        }
        while (pauseCoroutine) {
            co_await engine::NextFrame();
        }
        StopWaitingForTileFeedback();
    }
}

engine::Routine PlayerToken::SmoothLerpNStepsToJail(double time, std::int32_t n) {
    for (std::int32_t i = 1; i <= n; ++i) {
        co_await SmoothLerpToNextTile(time);
    }
    WaitForTileFeedbackOver();
    if (Tile* tile = currentTile.Get()) {
        tile->ResolveLanding();
        if (!GameBoards::Record().ij) {
            tile->ResolvePassby();
        }
    }
    // Cleared last, since each step of the walk reads it.
    onTheWayToJail = false;
}

void PlayerToken::TweenCameraToToken() {
    BoardControls* controls = GameBoards::Get().controls;
    if (controls == nullptr) {
        return;
    }
    controls->TweenToTokenCam([controls] {
        controls->SetCameraTouchInput(true);
        controls->UpdateCameraClampArea();
    });
}

void PlayerToken::SetToStartingPosition() {
    if (QuorvaleBoard* board = ActiveBoard()) {
        SnapTo(*board->GetTileById(0));
        UpdateOrientation();
    }
}

void PlayerToken::SetToOneTileAfterParking() {
    QuorvaleBoard* board = ActiveBoard();
    if (board == nullptr) {
        return;
    }
    Tile* tile = board->GetTileById(2 * board->sideLength - 1);
    engine::Log::Info(board->boardSlug);
    SnapTo(*tile);
    // SnapTo changes only the token, so the record is told separately.
    GameBoards::Record().UpdateBoardLocation(tile->tileData.tileNo);
    UpdateOrientation();
    TweenCameraToToken();
}

void PlayerToken::SetToPreviousPosition(const std::string& boardSlug) {
    engine::Log::Info("SetToPreviousPosition " + boardSlug);
    QuorvaleBoard* board = ActiveBoard();
    if (board == nullptr) {
        return;
    }
    // The slug only selects the saved entry; the tile itself comes from the active board. An
    // unknown slug starts at tile 0.
    const int index = PlayerData::BoardIndex(boardSlug);
    std::int32_t location =
        index >= 0 ? GameBoards::Record().bLoc[static_cast<std::size_t>(index)] : 0;
    // Clamped before the cast below, which would turn a negative number into a huge one and log a
    // warning about it.
    if (location < 0) {
        location = 0;
    }
    if (static_cast<std::size_t>(location) >= board->BoardTileList().size()) {
        // A saved position beyond this ring (the content changed) starts the board afresh.
        engine::Log::Warning("SetToPreviousPosition: location " + std::to_string(location) +
                             " is not on " + boardSlug);
        location = 0;
    }
    SnapTo(*board->GetTileById(location));
    UpdateOrientation();
    TweenCameraToToken();
}

void PlayerToken::UpdateOrientation() {
    QuorvaleBoard* board = ActiveBoard();
    const Tile* tile = currentTile.Get();
    if (board == nullptr || tile == nullptr || board->sideLength <= 0 || !modelHolder) {
        return;
    }
    // Integer division: with a sideLength of 11, tile 9 gives 10 / 11 = 0 and no turn, tile 10
    // gives 1 and 90 degrees, and tile 21 gives 2 and 180 degrees.
    const std::int32_t side = (tile->tileData.tileNo + 1) / board->sideLength;
    modelHolder->transform().SetLocalEulerAngles({0.0f, 90.0f * static_cast<float>(side), 0.0f});
}

void PlayerToken::SetTokenAppearance(const std::string& tSlug) {
    if (!modelHolder) {
        return;
    }
    const TokenData record = GameBoards::Manager().gameData().FindTokenDataBySlug(tSlug);
    // Each child is set on or off, so the previous model is hidden in the same pass; a name that
    // matches none hides them all.
    for (const auto& child : modelHolder->children()) {
        child->SetActive(EqualsIgnoreCase(child->name(), record.objName));
    }
}

void PlayerToken::UpdateTokenAppearance() {
    SetTokenAppearance(GameBoards::Record().activeTok);
}
