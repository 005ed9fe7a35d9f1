#pragma once
// The board's main camera. While the player is idle, TouchCameraController lets them pan (one
// finger or the mouse dragging the board) and zoom (two fingers pinching, or the mouse wheel)
// within a clamp area; during a turn MovingCamera takes over: it flies to the token's camera
// anchor and then follows it as the token walks. Both live on the camera object, whose
// transform places the perspective camera the board is drawn with (`Camera()`).
//
// Neither owns the anchors; they are scene objects the scene builder wires in.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/PerspectiveCamera.h"

class TouchCameraController : public engine::Component {
public:
    // Which clamp area the pan keeps to.
    bool isMainBoard = true;
    bool useCustomClamp = true;
    float minHeight = 4.0f;
    float maxHeight = 16.0f;
    float fieldOfViewDegrees = 50.0f;

    // The camera as the transform places it now.
    engine::PerspectiveCamera Camera() const;
    // The ground point (y = 0) under a point of the frame, if the ray meets the ground.
    bool GroundPoint(engine::Vec2 screen, engine::Vec3* ground) const;

protected:
    void Update() override;

private:
    void Pan(engine::Vec2 from, engine::Vec2 to);
    // Moves the camera `amount` units towards the ground under `focus` (a point of the frame),
    // within the height limits and the clamp area.
    void Zoom(float amount, engine::Vec2 focus);
    void Clamp();

    int panTouch_ = -1;
    float pinchDistance_ = 0;
};

class MovingCamera : public engine::Component {
public:
    using CallbackDelegate = std::function<void()>;

    engine::Handle<engine::GameObject> diceCam;
    engine::Handle<engine::GameObject> tokenCam;
    float moveDuration = 1.0f;
    bool isFollowingTokenCamPos = false;

    void TweenToTokenCam(CallbackDelegate cb);
    void EnableCameraTouchInput();
    void DisableCameraTouchInput();
    // The touch camera's main-board flag from the active board.
    void UpdateClampArea();

protected:
    void LateUpdate() override;
};
