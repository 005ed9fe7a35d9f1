#pragma once
// The player's token on the active board. It walks along the ring one tile at a time (a small
// jump, a linear move, a pause), runs the passing rule of every tile it steps onto and the
// landing rule of the last, and after each step waits until the tile's feedback is over
// (TileEventsViewController::onTileFeedbackFinished). A fast walk (to the jail or the start
// tile) skips the passing rules. It also shows the model of the chosen token: the children of
// `modelHolder` are the models, one per token design. The token's own object stays on the
// board; the hop moves the model holder above it, so the shadow stays where the token is.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/content/SoundNames.h"

class QuorvaleBoard;
class Tile;

// A token standing on a tile of a board.
class Token : public engine::Component {
public:
    engine::Handle<Tile> currentTile;
    std::string displayName;

    virtual void MoveToTile(Tile& tile) = 0;
    virtual void SetTokenAppearance(const std::string& tName) = 0;
};

class PlayerToken : public Token {
public:
    static constexpr double NORMAL_STEP_TIME = 0.35;
    static constexpr double FAST_STEP_TIME = 0.03;
    static constexpr double STEP_PAUSE = 0.05;
    // The hop of one step, played by the model holder's Animator: it lifts the model in an arc
    // over the step's move and squashes it on landing, over the step and its pause (the clip
    // is timed for a normal step and played faster on a fast walk).
    static constexpr const char* JUMP_STATE = "PlayerTokenJump";

    engine::Handle<engine::GameObject> modelHolder;
    bool pauseCoroutine = false;
    bool onTheWayToJail = false;
    std::string soundDatabaseName = sound_names::EFFECTS;
    std::string soundName = sound_names::TOKEN_MOVEMENT;
    // The animation the model holder played last.
    std::string lastAnimState;

    // Puts the token on the tile at once.
    void MoveToTile(Tile& tile) override;
    // A fast walk when `isGoingToJail`, else a normal one.
    void MoveToTile(std::int32_t steps, bool isGoingToJail);
    void SetTokenAppearance(const std::string& tSlug) override;
    void UpdateTokenAppearance();
    Tile* GetTileAfterSteps(std::int32_t steps) const;
    void SetToStartingPosition();
    void SetToOneTileAfterParking();
    void SetToPreviousPosition(const std::string& boardSlug);
    void UpdateOrientation();

    void WaitForTileFeedbackOver();
    void StopWaitingForTileFeedback();
    void ContinueMovement() { pauseCoroutine = false; }

protected:
    void OnDestroy() override;

private:
    engine::Routine SmoothLerpToNextTile(double time);
    engine::Routine SmoothLerpNSteps(double time, std::int32_t n);
    engine::Routine SmoothLerpNStepsToJail(double time, std::int32_t n);
    void SnapTo(Tile& tile);
    void TweenCameraToToken();
    static QuorvaleBoard* ActiveBoard();

    std::vector<engine::ScopedSubscription<>> feedbackTokens_;
};
