#pragma once
// What the turn's state machine and the token ask of the board's HUD and camera: the roll-dice
// button, the input blockers of the HUD and of the navigation, the board camera (touch input,
// the dice anchor, the flight to the token) and the HUD's balances and loading fader.
// Implemented by the board view (the tests' HeadlessFrontEnd keeps every request when nothing
// is drawn).

#include <functional>

class PlayerInventory;

class BoardControls {
public:
    virtual ~BoardControls() = default;

    virtual void ShowRollDiceButton() = 0;
    virtual void HideRollDiceButton() = 0;
    virtual void BlockHudInput(bool blocked) = 0;
    virtual void BlockNavigationInput(bool blocked) = 0;
    virtual void SetTopBarMainGame() = 0;

    // Pan and zoom by touch.
    virtual void SetCameraTouchInput(bool enabled) = 0;
    virtual void SetFollowingToken(bool following) = 0;
    virtual void SetDiceCamActive(bool active) = 0;
    // Flies the camera to the token; `onArrived` runs when the flight ends.
    virtual void TweenToTokenCam(std::function<void()> onArrived) = 0;
    virtual void UpdateCameraClampArea() = 0;

    virtual void UpdateHudView(const PlayerInventory& inventory) = 0;
    virtual void HideFader() = 0;
};
