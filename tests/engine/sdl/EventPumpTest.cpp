// The window's SDL events become the engine's input: mouse as touch 0, wheel, named keys,
// tilt and shake from the keyboard, quit on close.

#include <SDL.h>
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

#include "engine/input/InputQueue.h"
#include "engine/sdl/EventPump.h"

namespace engine::sdl {
namespace {

// Builds SDL events by hand and feeds them to an EventPump, then checks what reaches the
// InputQueue the pump was constructed with. Most tests follow one path: Handle takes an event,
// BeginFrame opens the frame, and the queue's accessors are read after that. Quit requests and
// pause calls skip the queue and are checked on the pump itself, straight after Handle. Each test
// makes its own queue and pump, so no held key or button carries over.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 state = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the fields filled must be those of the member that matches the
    // type. The state argument counts for motion alone; button events ignore it.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = state;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

TEST(EventPumpTest, LeftButtonIsTouchZeroThroughItsPhases) {
    InputQueue input;
    EventPump pump(input);
    pump.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    // The mask marks the left button as held during the motion. With state 0 the same event is a
    // hover, as the next test shows.
    pump.Handle(Mouse(SDL_MOUSEMOTION, 110, 205, SDL_BUTTON_LMASK));
    pump.Handle(Mouse(SDL_MOUSEBUTTONUP, 120, 210));
    input.BeginFrame();
    const auto& events = input.touchEvents();
    // ASSERT rather than EXPECT, because the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].id, InputQueue::MOUSE_TOUCH_ID);
    EXPECT_EQ(events[0].phase, TouchPhase::Began);
    EXPECT_EQ(events[0].position, (Vec2{100, 200}));
    EXPECT_EQ(events[1].phase, TouchPhase::Moved);
    EXPECT_EQ(events[2].phase, TouchPhase::Ended);
    EXPECT_EQ(events[2].position, (Vec2{120, 210}));
}

TEST(EventPumpTest, HoverWheelAndOtherButtonsAreNotTouches) {
    InputQueue input;
    EventPump pump(input);
    pump.Handle(Mouse(SDL_MOUSEMOTION, 50, 60));
    SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 50, 60);
    // Mouse fills in the left button, so it is overwritten here to get a right press.
    right.button.button = SDL_BUTTON_RIGHT;
    pump.Handle(right);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    pump.Handle(wheel);
    input.BeginFrame();
    EXPECT_TRUE(input.touchEvents().empty());
    // A hover makes no touch but still moves the pointer.
    ASSERT_TRUE(input.pointerPosition().has_value());
    EXPECT_EQ(*input.pointerPosition(), (Vec2{50, 60}));
    EXPECT_EQ(input.wheel(), (Vec2{0, 2}));
}

TEST(EventPumpTest, KeysArriveByNameAndEscapeIsBack) {
    InputQueue input;
    EventPump pump(input);
    // F5 is missing from the expected list below, so a key the pump has no name for is dropped.
    // Escape counts twice: as Back and as a named key.
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_RETURN, SDLK_a, SDLK_F5}) {
        pump.Handle(Key(SDL_KEYDOWN, key));
    }
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "é");
    pump.Handle(text);
    input.BeginFrame();
    EXPECT_TRUE(input.BackPressed());
    EXPECT_EQ(input.keysPressed(),
              (std::vector<std::string>{"escape", "backspace", "return", "a"}));
    EXPECT_EQ(input.typedText(), "é");
}

TEST(EventPumpTest, ArrowsTiltWhileHeldAndSShakesForOneFrame) {
    InputQueue input;
    EventPump pump(input);
    pump.Handle(Key(SDL_KEYDOWN, SDLK_LEFT));
    input.BeginFrame();
    EXPECT_LT(input.acceleration().x, -0.1f);  // the kopi pour counts this as tilted
    // Left is released before Up goes down, so x must return to exactly 0 while z turns negative.
    pump.Handle(Key(SDL_KEYUP, SDLK_LEFT));
    pump.Handle(Key(SDL_KEYDOWN, SDLK_UP));
    input.BeginFrame();
    EXPECT_EQ(input.acceleration().x, 0);
    EXPECT_LT(input.acceleration().z, 0);

    pump.Handle(Key(SDL_KEYUP, SDLK_UP));
    pump.Handle(Key(SDL_KEYDOWN, SDLK_s));
    input.BeginFrame();
    const Vec3 shaken = input.acceleration();
    const Vec3 change = shaken - RESTING_ACCELERATION;
    // The dot product is a squared length, so 2 g becomes 2 * 2 = 4 and no square root is needed.
    EXPECT_GE(Vec3::Dot(change, change), 4.0f);  // past a shake detector's 2 g
    // S gets no key-up here, so the shake has to end by itself although the key is still down.
    pump.Pump();                                 // the next frame: still again
    input.BeginFrame();
    EXPECT_EQ(input.acceleration(), RESTING_ACCELERATION);
}

TEST(EventPumpTest, ClosingTheWindowAsksToQuit) {
    InputQueue input;
    EventPump pump(input);
    EXPECT_FALSE(pump.quitRequested());
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    pump.Handle(close);
    EXPECT_TRUE(pump.quitRequested());
}

// Minimising or leaving the window sends the game to the background; coming back resumes it.
// Other window events say nothing of it.
TEST(EventPumpTest, WindowFocusAndMinimisingPauseAndResumeTheApplication) {
    struct Case {
        const char* name;
        Uint8 event;
        int expected;  // -1: no call
    };
    const Case cases[] = {
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, 1},
        {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, 1},
        {"restored", SDL_WINDOWEVENT_RESTORED, 0},
        {"focus gained", SDL_WINDOWEVENT_FOCUS_GAINED, 0},
        {"moved", SDL_WINDOWEVENT_MOVED, -1},
        {"resized", SDL_WINDOWEVENT_RESIZED, -1},
    };
    // A fresh pump per case means the resume events arrive with no pause before them, and must
    // still call back with false.
    for (const Case& c : cases) {
        InputQueue input;
        EventPump pump(input);
        std::vector<bool> calls;
        pump.onApplicationPause = [&calls](bool paused) { calls.push_back(paused); };
        SDL_Event window{};
        window.type = SDL_WINDOWEVENT;
        window.window.event = c.event;
        pump.Handle(window);
        if (c.expected < 0) {
            EXPECT_TRUE(calls.empty()) << c.name;
        } else {
            // Guards calls[0] below; a failure here leaves the whole test, so later cases do not
            // run.
            ASSERT_EQ(calls.size(), 1u) << c.name;
            EXPECT_EQ(calls[0], c.expected == 1) << c.name;
        }
        EXPECT_FALSE(pump.quitRequested()) << c.name;
    }
}

}  // namespace
}  // namespace engine::sdl
