#pragma once
// Taps on the board: a touch that starts and ends on the board, off the UI and without
// dragging, is a tap on the tile under it, which then runs the tile's tap handler (a category
// tile opens its journey). Taps count only while the player has the camera (idle, touch camera
// enabled), so a tap never interrupts a walk or a screen.
//
// Lives on the camera object next to the TouchCameraController it reads the camera from; it
// owns nothing.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BoardTapInput : public engine::Component {
public:
    // Further than this many pixels from where it began, a touch is a drag, not a tap.
    static constexpr float TAP_SLOP = 12.0f;

protected:
    void Update() override;

private:
    void TapAt(engine::Vec2 screen);

    int touch_ = -1;
    engine::Vec2 start_;
};
