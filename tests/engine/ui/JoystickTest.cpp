// The on-screen joystick: a touch on it takes the knob and the axes follow that touch without
// a drag threshold, clamped to the knob's range and quiet inside the dead zone; lifting it
// centres the knob; held arrow keys or WASD steer it when no touch holds it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/InputQueue.h"
#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;
using engine::ui::Joystick;

class JoystickTest : public testing_ui::UiFixture {
protected:
    // Centre (200, 800), radius 100, the knob's range 60 pixels.
    Joystick& stick = Element(*canvasObject_, "Joystick", {0, 0}, {100, 700}, {200, 200})
                          .AddComponent<Joystick>();
    engine::InputQueue& input = platform_.input;
};

struct DragCase {
    Vec2 to;
    Vec2 axes;
};

class JoystickDragTest : public JoystickTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDragTest, TheAxesFollowTheHoldingTouch) {
    const DragCase c = GetParam();
    input.PushTouch(3, TouchPhase::Began, {200, 800});
    Frames(1);
    ASSERT_TRUE(stick.held());
    input.PushTouch(3, TouchPhase::Moved, c.to);
    Frames(1);
    EXPECT_NEAR(stick.horizontal(), c.axes.x, 1e-4f);
    EXPECT_NEAR(stick.vertical(), c.axes.y, 1e-4f);
    Frames(5);  // a touch held still keeps its reading
    EXPECT_NEAR(stick.horizontal(), c.axes.x, 1e-4f);

    input.PushTouch(3, TouchPhase::Ended, c.to);
    Frames(1);
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(stick.axes(), (Vec2{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, JoystickDragTest,
    ::testing::Values(DragCase{{260, 800}, {1, 0}},               // full right
                      DragCase{{200, 740}, {0, 1}},               // up is positive
                      DragCase{{200, 830}, {0, -0.5f}},           // half down
                      DragCase{{206, 800}, {0.1f, 0}},            // a few pixels: no threshold
                      DragCase{{201, 800}, {0, 0}},               // inside the dead zone
                      DragCase{{500, 800}, {1, 0}},               // beyond the range: clamped
                      DragCase{{300, 700}, {0.70711f, 0.70711f}}  // diagonal: length 1
                      ));

TEST_F(JoystickTest, APressOffTheBaseDoesNotTakeIt) {
    input.PushTouch(0, TouchPhase::Began, {105, 705});  // the rectangle's corner, off the disc
    Frames(1);
    EXPECT_FALSE(stick.held());
    input.PushTouch(0, TouchPhase::Moved, {260, 800});
    Frames(1);
    EXPECT_EQ(stick.axes(), (Vec2{0, 0}));
}

TEST_F(JoystickTest, HeldKeysSteerUntilATouchTakesOver) {
    input.SetKeyHeld("up", true);
    input.SetKeyHeld("d", true);
    Frames(1);
    EXPECT_NEAR(stick.horizontal(), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(stick.vertical(), std::sqrt(0.5f), 1e-5f);

    input.PushTouch(1, TouchPhase::Began, {200, 800});
    input.PushTouch(1, TouchPhase::Moved, {140, 800});
    Frames(1);
    EXPECT_NEAR(stick.horizontal(), -1, 1e-5f);
    EXPECT_NEAR(stick.vertical(), 0, 1e-5f);

    input.PushTouch(1, TouchPhase::Ended, {140, 800});
    input.SetKeyHeld("up", false);
    Frames(1);
    EXPECT_NEAR(stick.horizontal(), 1, 1e-5f) << "D is still held";
    EXPECT_NEAR(stick.vertical(), 0, 1e-5f);
    input.SetKeyHeld("d", false);
    Frames(1);
    EXPECT_EQ(stick.axes(), (Vec2{0, 0}));
}

}  // namespace
