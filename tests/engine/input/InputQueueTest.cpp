/*
 * Checks how pushed input becomes the state that a frame reads. Pushes wait in the queue until
 * BeginFrame takes them in, so the tests push, begin a frame and then read. A touch stays known by
 * its id until the frame after it ended, typed text lasts one frame, and the acceleration holds
 * until it is set again.
 */
#include <gtest/gtest.h>

#include "engine/input/InputQueue.h"

namespace {

using engine::InputQueue;
using engine::TouchPhase;

TEST(InputQueueTest, TouchesKeepTheirIdsAndPhasesAcrossFrames) {
    InputQueue q;
    q.PushTouch(0, TouchPhase::Began, {10, 10});
    q.PushTouch(1, TouchPhase::Began, {100, 100});
    q.BeginFrame();
    ASSERT_EQ(q.touches().size(), 2u);
    EXPECT_EQ(q.FindTouch(0)->phase, TouchPhase::Began);
    EXPECT_EQ(q.FindTouch(1)->phase, TouchPhase::Began);

    q.PushTouch(1, TouchPhase::Moved, {120, 90});
    q.BeginFrame();
    EXPECT_EQ(q.FindTouch(0)->phase, TouchPhase::Stationary) << "held, not moved";
    EXPECT_EQ(q.FindTouch(1)->phase, TouchPhase::Moved);
    // The delta is measured from the last position, (120-100, 90-100), while the start position
    // stays where the touch began.
    EXPECT_EQ(q.FindTouch(1)->delta, (engine::Vec2{20, -10}));
    EXPECT_EQ(q.FindTouch(1)->startPosition, (engine::Vec2{100, 100}));

    // Ended is visible for exactly one frame, so a reader can react to the release before the
    // touch disappears.
    q.PushTouch(0, TouchPhase::Ended, {12, 10});
    q.BeginFrame();
    EXPECT_EQ(q.FindTouch(0)->phase, TouchPhase::Ended);
    q.BeginFrame();
    EXPECT_EQ(q.FindTouch(0), nullptr) << "gone the frame after it ended";
    EXPECT_EQ(q.FindTouch(1)->phase, TouchPhase::Stationary);
    // Events of a frame keep their order, so a quick tap still reads as press then release.
    q.PushTouch(2, TouchPhase::Began, {5, 5});
    q.PushTouch(2, TouchPhase::Ended, {5, 5});
    q.BeginFrame();
    ASSERT_EQ(q.touchEvents().size(), 2u);
    EXPECT_EQ(q.touchEvents()[0].phase, TouchPhase::Began);
    EXPECT_EQ(q.touchEvents()[1].phase, TouchPhase::Ended);
    // A move of a touch that never began is dropped.
    q.PushTouch(9, TouchPhase::Moved, {1, 1});
    q.BeginFrame();
    EXPECT_EQ(q.FindTouch(9), nullptr);
}

TEST(InputQueueTest, KeysTextAndTiltLastAsLongAsTheyShould) {
    InputQueue q;
    q.PushKey("escape");
    q.PushText("h\xC3\xA9");
    q.SetAcceleration({0.5f, -0.5f, 0});
    EXPECT_FALSE(q.BackPressed()) << "not before the frame";
    q.BeginFrame();
    EXPECT_TRUE(q.BackPressed());
    EXPECT_EQ(q.typedText(), "h\xC3\xA9");
    // The press can be taken once. Taking "escape" also clears BackPressed, which reads the same
    // key.
    EXPECT_TRUE(q.ConsumeKeyPress("escape"));
    EXPECT_FALSE(q.BackPressed()) << "taken by the first reader";
    EXPECT_FALSE(q.ConsumeKeyPress("escape"));
    q.BeginFrame();
    EXPECT_EQ(q.typedText(), "");
    EXPECT_EQ(q.acceleration().x, 0.5f) << "tilt holds until changed";
    EXPECT_EQ(engine::ParseTouchPhase("stationary"), TouchPhase::Stationary);
    // An unknown phase name gives an empty optional instead of a default phase.
    EXPECT_EQ(engine::ParseTouchPhase("lifted"), std::nullopt);
}

}  // namespace
