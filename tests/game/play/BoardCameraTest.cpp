// The board camera's pan clamp, its fly to the token anchor and its following.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "game/play/BoardCameraClamp.h"
#include "game/play/MovingCamera.h"
#include "tests/game/support/ScreensFixture.h"

namespace {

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
    const engine::Vec3 held = play::ClampPan({9, 2, -9}, 0, 90, true);
    EXPECT_FLOAT_EQ(held.x, 3.3f);
    EXPECT_FLOAT_EQ(held.y, 2.0f);
    EXPECT_FLOAT_EQ(held.z, -3.5f);
}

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
        moving->tokenCam = *anchor;
    }
    TouchCameraController* touch = nullptr;
    MovingCamera* moving = nullptr;
    engine::GameObject* anchor = nullptr;
};

TEST_F(MovingCameraTest, FliesToTheAnchorThenFollowsIt) {
    int arrived = 0;
    moving->TweenToTokenCam([&arrived] { ++arrived; });
    EXPECT_FALSE(touch->enabled());
    // A second flight while the first runs: both callbacks come.
    Advance(0.5);
    moving->TweenToTokenCam([&arrived] { ++arrived; });
    Advance(1.1);
    EXPECT_EQ(arrived, 2);
    const engine::Vec3 p = moving->transform().position();
    EXPECT_NEAR(p.x, 2, 1e-3);
    EXPECT_NEAR(p.y, 6, 1e-3);
    EXPECT_NEAR(p.z, -4, 1e-3);
    moving->isFollowingTokenCamPos = true;
    anchor->transform().SetPosition({3, 6, -2});
    Frames(1);
    EXPECT_NEAR(moving->transform().position().x, 3, 1e-5);
    EXPECT_NEAR(moving->transform().position().z, -2, 1e-5);
    moving->EnableCameraTouchInput();
    EXPECT_FALSE(moving->isFollowingTokenCamPos);
    EXPECT_TRUE(touch->enabled());
}

TEST_F(MovingCameraTest, ClampAreaFollowsTheBoard) {
    LoadVars();
    UseInventory(PlayerInventory(0, 10, 0));
    for (const auto& [board, main] : {std::pair{"art", false}, std::pair{"main", true}}) {
        gm->currentPD->cBrd = board;
        moving->UpdateClampArea();
        EXPECT_EQ(touch->isMainBoard, main) << board;
    }
}

TEST_F(MovingCameraTest, DraggingTheBoardPansWithinTheClamp) {
    Frames(1);
    const engine::Vec3 before = moving->transform().position();
    // A drag over the board's open middle (no UI there) moves the camera the other way.
    platform.input.PushTouch(0, engine::TouchPhase::Began, {270, 500});
    Frames(1);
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

}  // namespace
