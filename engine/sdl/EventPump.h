#pragma once
// Turns the window's SDL events into the engine's input queue: the mouse's left button is
// touch 0 (with hover positions between presses), the wheel scrolls, keys arrive by name
// (Escape is the back key), text input arrives as UTF-8. The arrow keys tilt the
// accelerometer while held (left/right along x by half a g, up/down along z) and S shakes the
// phone for one frame. Closing the window asks to quit.
//
// Minimising the window or taking the focus away pauses the application; restoring or
// focusing it resumes it (`onApplicationPause`).
//
// Holds a non-owning pointer to the queue, which must outlive it. Main thread only.

#include <functional>

#include "engine/core/Math.h"

union SDL_Event;

namespace engine {
class InputQueue;
}

namespace engine::sdl {

class EventPump {
public:
    explicit EventPump(InputQueue& queue);

    // Drains SDL's event queue into the input queue. Returns false once the window was asked
    // to close.
    bool Pump();
    // One event; public for tests, which feed SDL events they made themselves.
    void Handle(const SDL_Event& event);
    bool quitRequested() const { return quit_; }
    // Minimising the window or moving the focus away pauses the application; restoring or
    // focusing it resumes it. Called with each change as it is pumped.
    std::function<void(bool paused)> onApplicationPause;

private:
    void UpdateAcceleration();

    InputQueue& queue_;
    bool quit_ = false;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    bool shaking_ = false;
};

// The accelerometer of a phone held upright and still, in g.
inline constexpr Vec3 RESTING_ACCELERATION{0, -1, 0};

}  // namespace engine::sdl
