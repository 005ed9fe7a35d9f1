#pragma once
// The one queue of player input. Every source feeds it the same way: the SDL window (mouse
// as touch 0, the keyboard, the wheel), tests, and the automation driver. Feeding may happen
// at any time between frames; the input system (Stage::Input) calls `BeginFrame` once per
// frame, which turns everything fed since the last frame into this frame's input. Readers
// (the UI's pointer dispatch, game code) only look at the frame's input.
//
// Touches: a touch is known by its id from its `Began` to its `Ended`. Within one frame the
// events keep their order (a press and a release fed together still make a click). A touch
// that is down and was not moved in a frame reads as `Stationary` in that frame.
//
// Keys are named in lower case (held keys too): "escape" (the device's back key), "backspace",
// "return", "tab", "left", "right", "home", "end", "delete", "space", and single characters. Typed
// text arrives separately, as UTF-8, for the focused input field.
//
// Main thread only. The queue owns copies of everything fed to it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended };

const char* TouchPhaseName(TouchPhase phase);
// "began", "moved", "stationary", "ended"; nullopt for anything else.
std::optional<TouchPhase> ParseTouchPhase(std::string_view name);

// One change of one touch, in logical pixels of the 540x960 frame (origin top-left, y down).
struct TouchEvent {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
};

// A touch as it stands in the current frame.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Stationary;
    Vec2 position;
    Vec2 delta;          // movement in this frame
    Vec2 startPosition;  // where it began
};

class InputQueue {
public:
    // The mouse's left button is this touch.
    static constexpr int MOUSE_TOUCH_ID = 0;
    static constexpr std::string_view BACK_KEY = "escape";

    // Feeding, between frames.
    void PushTouch(int id, TouchPhase phase, Vec2 position);
    // Wheel movement in lines: positive y scrolls content up (towards its top).
    void PushWheel(Vec2 delta);
    // Where the pointer hovers without a press (mouse only), for enter/exit.
    void PushPointerPosition(Vec2 position);
    void PushKey(std::string key);
    // A key going down or up (the window reports both; held keys steer the joystick).
    void SetKeyHeld(std::string key, bool held);
    void PushText(std::string utf8);
    // Holds until changed; in units of g, like a phone's accelerometer (x right, y up, z out).
    void SetAcceleration(Vec3 value);

    // Called once per frame by the input system: the fed input becomes the frame's input.
    void BeginFrame();

    // The frame's input.
    // Touch changes of this frame in the order they were fed.
    const std::vector<TouchEvent>& touchEvents() const { return frameTouchEvents_; }
    // Every touch that is down or ended this frame, ordered by id.
    const std::vector<Touch>& touches() const { return frameTouches_; }
    const Touch* FindTouch(int id) const;
    Vec2 wheel() const { return frameWheel_; }
    // The hovering pointer, when the mouse reported one.
    std::optional<Vec2> pointerPosition() const { return pointerPosition_; }
    bool KeyPressed(std::string_view key) const;
    // Takes a key press of this frame so later readers no longer see it. Returns whether
    // there was one (the popup that hides on the back key takes "escape" before the game).
    bool ConsumeKeyPress(std::string_view key);
    bool BackPressed() const { return KeyPressed(BACK_KEY); }
    const std::vector<std::string>& keysPressed() const { return frameKeys_; }
    // Whether the key is down in this frame.
    bool KeyHeld(std::string_view key) const;
    const std::string& typedText() const { return frameText_; }
    Vec3 acceleration() const { return acceleration_; }

    // Whether anything is waiting for the next frame.
    bool HasPending() const;

private:
    struct LiveTouch {
        int id;
        Vec2 position;
        Vec2 startPosition;
    };

    std::vector<TouchEvent> pendingTouchEvents_;
    Vec2 pendingWheel_;
    std::vector<std::string> pendingKeys_;
    std::vector<std::pair<std::string, bool>> pendingHeld_;
    std::vector<std::string> heldKeys_;
    std::string pendingText_;
    std::optional<Vec2> pendingPointer_;

    std::vector<LiveTouch> live_;
    std::vector<TouchEvent> frameTouchEvents_;
    std::vector<Touch> frameTouches_;
    Vec2 frameWheel_;
    std::vector<std::string> frameKeys_;
    std::string frameText_;
    std::optional<Vec2> pointerPosition_;
    Vec3 acceleration_{0, -1, 0};
};

}  // namespace engine
