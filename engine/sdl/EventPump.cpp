/*
 * Translates SDL events into calls on the input queue, one event at a time. Pump drains SDL's
 * queue through Handle, which forwards touches, pointer positions, wheel steps, keys and text at
 * once and keeps only the quit request, the arrow keys' state and the shake. UpdateAcceleration
 * rebuilds the accelerometer value from the arrows and the shake when either changes. A shake set
 * in one Pump ends at the start of the next, so it lasts one frame only if Pump runs once per
 * frame.
 */
#include "engine/sdl/EventPump.h"

#include <SDL.h>

#include <string>

#include "engine/input/InputQueue.h"

namespace engine::sdl {
namespace {

constexpr float TILT = 0.5f;
// Far past the shake detector's 2 g threshold, in one frame.
constexpr float SHAKE = 3.0f;

// The queue's key names; empty for keys the game does not read.
std::string KeyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "escape";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "return";
        case SDLK_TAB:
            return "tab";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_HOME:
            return "home";
        case SDLK_END:
            return "end";
        case SDLK_DELETE:
            return "delete";
        case SDLK_SPACE:
            return "space";
        default:
            break;
    }
    // Printable ASCII keys are named by their own character, so SDLK_a gives "a". Space (32) and
    // delete (127) lie outside this range and are named above.
    if (key > 32 && key < 127) {
        return std::string(1, static_cast<char>(key));
    }
    return {};
}

}  // namespace

EventPump::EventPump(InputQueue& queue) : queue_(queue) {}

bool EventPump::Pump() {
    // Ends the last shake before new events are read; clearing it after the loop would erase a
    // shake set in this same call.
    if (shaking_) {
        shaking_ = false;
        UpdateAcceleration();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Handle(event);
    }
    return !quit_;
}

void EventPump::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                quit_ = true;
            } else if (onApplicationPause) {
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        onApplicationPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        onApplicationPause(false);
                        break;
                    default:
                        break;
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID; presses and
            // releases from those are skipped here.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                queue_.PushTouch(
                    InputQueue::MOUSE_TOUCH_ID,
                    event.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended,
                    {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            }
            break;
        case SDL_MOUSEMOTION: {
            const Vec2 position{static_cast<float>(event.motion.x),
                                static_cast<float>(event.motion.y)};
            // With the left button held the motion is a drag of the mouse touch; otherwise it only
            // moves the hover position.
            if ((event.motion.state & SDL_BUTTON_LMASK) != 0) {
                queue_.PushTouch(InputQueue::MOUSE_TOUCH_ID, TouchPhase::Moved, position);
            } else {
                queue_.PushPointerPosition(position);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports both axes negated, so a y of 1 is queued as -1.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            queue_.PushWheel({static_cast<float>(event.wheel.x) * flip,
                              static_cast<float>(event.wheel.y) * flip});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            const SDL_Keycode key = event.key.keysym.sym;
            // Arrows serve twice: they tilt here and still reach the queue as named keys below.
            if (key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN) {
                (key == SDLK_LEFT    ? left_
                 : key == SDLK_RIGHT ? right_
                 : key == SDLK_UP    ? up_
                                     : down_) = down;
                UpdateAcceleration();
            }
            // Held state follows both press and release, while only a press is queued further
            // down. The name is built again there because this one is moved away.
            if (std::string name = KeyName(key); !name.empty()) {
                queue_.SetKeyHeld(std::move(name), down);
            }
            if (!down) {
                break;
            }
            // Auto-repeat does not renew the shake, though the repeated presses are still queued
            // as key "s".
            if (key == SDLK_s && event.key.repeat == 0) {
                shaking_ = true;
                UpdateAcceleration();
            }
            if (std::string name = KeyName(key); !name.empty()) {
                queue_.PushKey(std::move(name));
            }
            break;
        }
        case SDL_TEXTINPUT:
            queue_.PushText(event.text.text);
            break;
        default:
            break;
    }
}

void EventPump::UpdateAcceleration() {
    Vec3 value = RESTING_ACCELERATION;
    // Opposite arrows cancel out. Right alone gives x = 0 + 0.5 - 0 = 0.5, and a shake on top of
    // it 3.5.
    value.x += (right_ ? TILT : 0.0f) - (left_ ? TILT : 0.0f);
    value.z += (down_ ? TILT : 0.0f) - (up_ ? TILT : 0.0f);
    if (shaking_) {
        value.x += SHAKE;
    }
    queue_.SetAcceleration(value);
}

}  // namespace engine::sdl
