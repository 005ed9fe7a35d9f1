// The board camera's pan clamp, its fly to the token anchor and its following.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "game/play/BoardCameraClamp.h"
#include "game/play/MovingCamera.h"
#include "tests/game/support/ScreensFixture.h"

namespace {

// The last row shows what a yaw does. At pitch 40 the main board's range is centred 4 behind the
// origin, with half widths 3.5 in x and 3 in z. A quarter turn moves that offset from z to x and
// keeps the half widths, giving x from -7.5 to -0.5 and z from -3 to 3.
TEST(BoardCameraClamp, RangesFollowTheBoardAndTheTilt) {
    struct Case {
        const char* name;
        float yaw, pitch;
        bool main;
        play::PanRange range;
    };
    const Case cases[] = {
        {"main, looking down", 0, 90, true, {-3.3f, 3.3f, -3.5f, 3.5f}},
        {"main, flat tilt", 0, 40, true, {-3.5f, 3.5f, -7.0f, -1.0f}},
        {"partner, looking down", 0, 90, false, {-1.0f, 1.0f, -3.5f, 3.5f}},
        {"partner, above 90 counts as 90", 0, 120, false, {-1.0f, 1.0f, -3.5f, 3.5f}},
        {"partner, below 40 counts as 40", 0, 10, false, {-1.5f, 1.5f, -6.0f, -4.0f}},
        {"main, turned a quarter", 90, 40, true, {-7.5f, -0.5f, -3.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const play::PanRange r = play::PanClampRange(c.yaw, c.pitch, c.main);
        EXPECT_NEAR(r.minX, c.range.minX, 1e-4);
        EXPECT_NEAR(r.maxX, c.range.maxX, 1e-4);
        EXPECT_NEAR(r.minZ, c.range.minZ, 1e-4);
        EXPECT_NEAR(r.maxZ, c.range.maxZ, 1e-4);
    }
    // Height is not part of the pan clamp: x and z are cut to the nearest limit while y passes
    // through.
    const engine::Vec3 held = play::ClampPan({9, 2, -9}, 0, 90, true);
    EXPECT_FLOAT_EQ(held.x, 3.3f);
    EXPECT_FLOAT_EQ(held.y, 2.0f);
    EXPECT_FLOAT_EQ(held.z, -3.5f);
}

// Puts the touch controller and the flying camera on one object, as they take turns moving the
// same transform. The camera starts with yaw 0 and pitch 50, the angles the later tests pass to
// PanClampRange, so a change here has to be made there too.
class MovingCameraTest : public gametest::ScreensFixture {
protected:
    MovingCameraTest() {
        engine::GameObject& object = scene->CreateObject("Main Camera");
        object.transform().SetPosition({0, 12, -10});
        object.transform().SetLocalEulerAngles({50, 0, 0});
        touch = &object.AddComponent<TouchCameraController>();
        moving = &object.AddComponent<MovingCamera>();
        anchor = &scene->CreateObject("Token Cam");
        anchor->transform().SetPosition({2, 6, -4});
        anchor->transform().SetLocalEulerAngles({60, 0, 0});
        // The anchor is the target of both the flight and the following, so it is assigned before
        // a test calls either.
        moving->tokenCam = *anchor;
    }
    TouchCameraController* touch = nullptr;
    MovingCamera* moving = nullptr;
    engine::GameObject* anchor = nullptr;
};

TEST_F(MovingCameraTest, FliesToTheAnchorThenFollowsIt) {
    int arrived = 0;
    moving->TweenToTokenCam([&arrived] { ++arrived; });
    // Touch control is off as soon as the flight is requested, before a frame runs, so a drag
    // cannot pull against the tween.
    EXPECT_FALSE(touch->enabled());
    // A second flight while the first runs: both callbacks come.
    Advance(0.5);
    moving->TweenToTokenCam([&arrived] { ++arrived; });
    Advance(1.1);
    // The second request came at 0.5 s, with the first still under way. It must not swallow the
    // first caller's callback, or whoever waits on that flight would wait forever.
    EXPECT_EQ(arrived, 2);
    const engine::Vec3 p = moving->transform().position();
    EXPECT_NEAR(p.x, 2, 1e-3);
    EXPECT_NEAR(p.y, 6, 1e-3);
    EXPECT_NEAR(p.z, -4, 1e-3);
    EXPECT_NEAR(moving->transform().localEulerAngles().x, 60, 1e-3);
    // An anchor that moves and turns during the flight (a board change frames the new board
    // from elsewhere): the camera arrives at its new pose.
    moving->TweenToTokenCam([&arrived] { ++arrived; });
    Advance(0.3);
    // The anchor moves 0.3 s into the flight. A target pose copied at the start would end at
    // height 6 and pitch 60; the checks below want 7 and 70.
    anchor->transform().SetPosition({0, 7, -3});
    anchor->transform().SetLocalEulerAngles({70, 0, 0});
    Advance(0.8);
    EXPECT_EQ(arrived, 3);
    EXPECT_NEAR(moving->transform().position().y, 7, 1e-3);
    EXPECT_NEAR(moving->transform().position().z, -3, 1e-3);
    EXPECT_NEAR(moving->transform().localEulerAngles().x, 70, 1e-3);
    // Following is set by hand here, after the flight has ended. One frame is then enough to bring
    // the camera to the anchor's new place, with no tween between.
    moving->isFollowingTokenCamPos = true;
    anchor->transform().SetPosition({3, 6, -2});
    Frames(1);
    EXPECT_NEAR(moving->transform().position().x, 3, 1e-5);
    EXPECT_NEAR(moving->transform().position().z, -2, 1e-5);
    // Giving control back to the player also ends the following, which would otherwise return the
    // camera to the anchor after a drag.
    moving->EnableCameraTouchInput();
    EXPECT_FALSE(moving->isFollowingTokenCamPos);
    EXPECT_TRUE(touch->enabled());
}

TEST_F(MovingCameraTest, ClampAreaFollowsTheBoard) {
    LoadVars();
    UseInventory(PlayerInventory(0, 10, 0));
    // Both values are visited, so whichever one isMainBoard starts with, at least one pass has to
    // change it.
    for (const auto& [board, main] : {std::pair{"art", false}, std::pair{"main", true}}) {
        gm->currentPD->cBrd = board;
        moving->UpdateClampArea();
        EXPECT_EQ(touch->isMainBoard, main) << board;
    }
}

TEST_F(MovingCameraTest, DraggingTheBoardPansWithinTheClamp) {
    // One frame runs before the position is read, so that anything the controller does to the
    // starting pose is not taken for part of the drag.
    Frames(1);
    const engine::Vec3 before = moving->transform().position();
    // A drag over the board's open middle (no UI there) moves the camera the other way.
    platform.input.PushTouch(0, engine::TouchPhase::Began, {270, 500});
    Frames(1);
    // The finger goes 70 pixels left, so the camera's x has to grow. Its height must stay, since a
    // pan with one finger is no zoom.
    platform.input.PushTouch(0, engine::TouchPhase::Moved, {200, 500});
    Frames(1);
    platform.input.PushTouch(0, engine::TouchPhase::Ended, {200, 500});
    Frames(1);
    const engine::Vec3 after = moving->transform().position();
    EXPECT_GT(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
    // A long drag stops at the clamp.
    platform.input.PushTouch(0, engine::TouchPhase::Began, {270, 500});
    Frames(1);
    // The steps add up to 380 pixels to the left, far more than the range in x can follow, and the
    // camera has to end on the limit itself.
    for (int i = 0; i < 20; ++i) {
        platform.input.PushTouch(0, engine::TouchPhase::Moved,
                                 {270.0f - 20.0f * static_cast<float>(i), 500});
        Frames(1);
    }
    platform.input.PushTouch(0, engine::TouchPhase::Ended, {270.0f - 20.0f * 19, 500});
    Frames(1);
    const play::PanRange r = play::PanClampRange(0, 50, true);
    EXPECT_NEAR(moving->transform().position().x, r.maxX, 1e-4);
}

// Where the ground point first under `focus` lands in the frame now.
engine::Vec2 WhereNow(const TouchCameraController& touch, engine::Vec3 ground) {
    const auto projected = touch.Camera().Project(ground);
    // A point that cannot be projected gives a place far outside the frame, so the distance checks
    // fail plainly and no empty optional is read.
    return projected ? projected->screen : engine::Vec2{-1e6f, -1e6f};
}

TEST_F(MovingCameraTest, ZoomKeepsTheGroundUnderTheFingersOrTheCursor) {
    struct Case {
        const char* name;
        engine::Vec2 focus;
        float spread;  // pixels each finger moves outwards; 0: the wheel
        float wheel;
        bool pointer;  // the wheel with a known cursor
    };
    // First, while the frame has seen no cursor yet.
    const Case cases[] = {
        {"wheel without a cursor zooms on the middle", {270, 480}, 0, 2, false},
        {"fingers spread left of the middle", {170, 560}, 40, 0, false},
        {"fingers pinch right of the middle", {380, 450}, -30, 0, false},
        {"wheel under a cursor low on the board", {150, 700}, 0, 2, true},
        {"wheel out under a cursor", {400, 380}, 0, -2, true},
    };
    // The order of the cases matters: a pushed cursor position stays known, so the case without a
    // cursor has to run before the ones that push one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Within the clamp area and the height limits, so neither holds the zoom back.
        moving->transform().SetPosition({0, 9, -5});
        Frames(1);
        engine::Vec3 ground;
        // The ground point is taken before the zoom. Projecting the same point afterwards shows
        // how far it slid in the frame.
        ASSERT_TRUE(touch->GroundPoint(c.focus, &ground));
        if (c.spread != 0) {
            // Both fingers start 50 pixels from the focus and move by equal amounts, so their
            // midpoint stays on it and the gesture holds no pan.
            const float half = 50;
            platform.input.PushTouch(1, engine::TouchPhase::Began, {c.focus.x - half, c.focus.y});
            platform.input.PushTouch(2, engine::TouchPhase::Began, {c.focus.x + half, c.focus.y});
            Frames(1);
            for (int step = 1; step <= 3; ++step) {
                // A spread of 40 takes each finger from 50 to about 63, 77 and 90 pixels from the
                // focus; -30 takes it to 40, 30 and 20.
                const float out = half + c.spread * static_cast<float>(step) / 3;
                platform.input.PushTouch(1, engine::TouchPhase::Moved,
                                         {c.focus.x - out, c.focus.y});
                platform.input.PushTouch(2, engine::TouchPhase::Moved,
                                         {c.focus.x + out, c.focus.y});
                Frames(1);
            }
            platform.input.PushTouch(1, engine::TouchPhase::Ended,
                                     {c.focus.x - half - c.spread, c.focus.y});
            platform.input.PushTouch(2, engine::TouchPhase::Ended,
                                     {c.focus.x + half + c.spread, c.focus.y});
            // The lifting of the fingers gets its own frame before anything is measured, so a jump
            // on release would show as well.
            Frames(1);
        } else {
            if (c.pointer) {
                platform.input.PushPointerPosition(c.focus);
            }
            platform.input.PushWheel({0, c.wheel});
            Frames(1);
        }
        const float height = moving->transform().position().y;
        const bool zoomedIn = c.spread > 0 || c.wheel > 0;
        // The height must change by more than 0.5, because a camera that ignored the input would
        // keep the ground in place and pass the checks below.
        EXPECT_TRUE(zoomedIn ? height < 9 - 0.5f : height > 9 + 0.5f) << height;
        const engine::Vec2 now = WhereNow(*touch, ground);
        EXPECT_NEAR(now.x, c.focus.x, 1.5);
        EXPECT_NEAR(now.y, c.focus.y, 1.5);
    }
}

TEST_F(MovingCameraTest, ZoomStopsAtTheHeightLimitsAndTheClamp) {
    // A wheel far past the lowest height ends exactly there, the ground under the cursor held.
    moving->transform().SetPosition({0, 9, -5});
    Frames(1);
    const engine::Vec2 cursor{200, 600};
    engine::Vec3 ground;
    ASSERT_TRUE(touch->GroundPoint(cursor, &ground));
    platform.input.PushPointerPosition(cursor);
    // This wheel step is twenty times the one used above, so the height limit has to cut it.
    platform.input.PushWheel({0, 40});
    Frames(1);
    EXPECT_NEAR(moving->transform().position().y, touch->minHeight, 1e-4);
    // The sideways move has to match the height really gained. Worked out for the full wheel step,
    // it would carry the camera past the cursor's ground point.
    EXPECT_NEAR(WhereNow(*touch, ground).x, cursor.x, 1.5);
    EXPECT_NEAR(WhereNow(*touch, ground).y, cursor.y, 1.5);
    platform.input.PushWheel({0, -80});
    Frames(1);
    EXPECT_NEAR(moving->transform().position().y, touch->maxHeight, 1e-4);
    // Zooming on the board's far corner pulls the camera past the clamp, which holds it.
    moving->transform().SetPosition({3, 9, -2});
    platform.input.PushPointerPosition({530, 200});
    platform.input.PushWheel({0, 6});
    Frames(1);
    const engine::Vec3 held = moving->transform().position();
    const play::PanRange r = play::PanClampRange(0, 50, true);
    EXPECT_NEAR(held.x, r.maxX, 1e-4);
    EXPECT_NEAR(held.z, r.maxZ, 1e-4);
    // The clamp holds x and z only; the zoom itself still brings the camera lower.
    EXPECT_LT(held.y, 9);
}

}  // namespace
