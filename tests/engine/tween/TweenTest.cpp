/*
 * Drives tweens and sequences frame by frame on a manual clock and checks values, callbacks and
 * lifetimes at exact moments. The fixture installs a manager in an engine, and the free functions
 * that create tweens are never handed it, so it must be installed before the first tween is made.
 * A frame lasts 1/60 s, so 15 frames are 0.25 s and 30 are 0.5 s; expected values follow from
 * that, mostly with linear easing. The easing curves are also tested by themselves, without an
 * engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

class TweenTest : public ::testing::Test {
protected:
    TweenTest() : engine_(clock_) {
        // Must come before a test creates a tween, since the creating functions take no manager.
        tweens_.Install(engine_);
        scene_ = &engine_.CreateScene("Test");
        object_ = &scene_->CreateObject("Target");
    }
    Transform& target() { return object_->transform(); }
    void Frames(int n) { engine_.StepFrames(clock_, n); }

    // The order matters: engine_ is built with clock_, and as members are destroyed in reverse,
    // tweens_ goes before the engine it was installed in.
    ManualClock clock_;
    Engine engine_;
    TweenManager tweens_;
    Scene* scene_ = nullptr;
    GameObject* object_ = nullptr;
};

TEST_F(TweenTest, BackOutScaleOvershootsAndLandsExactlyOnOneAtTheEnd) {
    target().SetLocalScale({0, 0, 0});
    bool done = false;
    Scale(target(), 1.0f, 0.2)->SetEase(Ease::OutBack).OnComplete([&] { done = true; });
    float peak = 0;
    // Eleven frames are about 0.183 s, so the 0.2 s tween must not report completion inside this
    // loop.
    for (int frame = 1; frame <= 11; ++frame) {
        Frames(1);
        peak = std::max(peak, target().localScale().x);
        EXPECT_FALSE(done) << "frame " << frame;
    }
    EXPECT_GT(peak, 1.05f) << "back-out overshoots by about 10%";
    Frames(1);  // 12 frames of 1/60 s: 0.2 s
    EXPECT_TRUE(done);
    // An exact comparison: the last frame has to set the end value itself and not a curve result
    // that is nearly 1.
    EXPECT_EQ(target().localScale().x, 1.0f);
    EXPECT_EQ(target().localScale().y, 1.0f);
    // A finished tween leaves the manager.
    EXPECT_EQ(tweens_.ActiveCount(), 0u);
}

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndMatchKnownValues) {
    // Walks the enumerators by number up to InOutBounce; an ease added after that one would not be
    // covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(EaseValue(ease, 0), 0.0f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 1), 1.0f) << EaseName(ease);
        // Each name must parse back to the same ease, so names have to be unique.
        EXPECT_EQ(ParseEase(EaseName(ease)), ease);
    }
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Out-back mirrors in-back: at 0.5 in-back gives 0.25 * (1.35079 - 1.70158) = -0.0877 and
    // out-back gives 1 + 0.0877 = 1.0877. Out-bounce at 0.5 gives 7.5625 * (0.5 - 1.5/2.75)^2 +
    // 0.75 = 0.765625.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutSine, 0.5f, 0.5f},
        // Back: s = 1.70158; in-back at 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158).
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {Ease::OutBack, 0.5f, 1.0f + 0.125f * (-2.70158f) + 0.25f * 1.70158f},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease);
    }
    // In-back dips below zero first, out-back rises above one.
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
    // At 0.8 out-back is 1 - 2.70158 * 0.008 + 1.70158 * 0.04, about 1.046.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
}

TEST_F(TweenTest, DelayHoldsTheStartValueUntilItPassesAndStartReadsTheValueThen) {
    target().SetLocalPosition({0, 0, 0});
    LocalMove(target(), {60, 0, 0}, 0.5)->SetEase(Ease::Linear).SetDelay(0.25);
    Frames(12);  // 0.2 s: still waiting
    EXPECT_EQ(target().localPosition().x, 0.0f);
    // Moved by someone else during the delay: the tween starts from there.
    target().SetLocalPosition({30, 0, 0});
    Frames(3);   // 0.25 s: starts
    Frames(15);  // +0.25 s: half way from 30 to 60
    // 30 + (60 - 30) * 0.5 = 45. A start value read when the tween was created would give 0 + 60 *
    // 0.5 = 30.
    EXPECT_NEAR(target().localPosition().x, 45.0f, 0.01f);
    Frames(15);
    EXPECT_EQ(target().localPosition().x, 60.0f);
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBackAndEndWhereTheLastCycleEnds) {
    float value = -1;
    int completions = 0;
    // The 0.5 s are the length of one cycle, so two loops take 1 s, or 60 frames.
    Value(0, 10, 0.5, [&](float v) { value = v; })
        ->SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++completions; });
    Frames(15);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    Frames(15);
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    Frames(15);
    EXPECT_NEAR(value, 5.0f, 1e-3f) << "on the way back";
    Frames(15);
    // The second yoyo cycle runs backwards, so the tween ends on its start value of 0, not on 10.
    EXPECT_EQ(value, 0.0f);
    // Completion is reported once after the last cycle, not once per cycle.
    EXPECT_EQ(completions, 1);

    float restart = -1;
    Value(0, 10, 0.5, [&](float v) { restart = v; })->SetEase(Ease::Linear).SetLoops(2);
    Frames(45);
    EXPECT_NEAR(restart, 5.0f, 1e-3f) << "a restarting loop begins again from the start";
}

// The timeline is: move and scale start at 0 s, scale ends at 0.25 s, move ends at 0.5 s, then the
// callback fires and the rotation runs until 1 s.
TEST_F(TweenTest, SequencePlaysInOrderJoinsRunTogetherAndCallbacksFireOnTime) {
    std::vector<std::string> order;
    TweenRef move = LocalMove(target(), {100, 0, 0}, 0.5);
    move->SetEase(Ease::Linear).OnComplete([&] { order.push_back("moved"); });
    TweenRef scale = Scale(target(), 2.0f, 0.25);
    scale->SetEase(Ease::Linear).OnComplete([&] { order.push_back("scaled"); });
    TweenRef rotate = LocalRotate(target(), {0, 0, 90}, 0.5);
    rotate->SetEase(Ease::Linear);
    auto sequence = Sequence::Create();
    // Join starts the scale together with the move just appended. What is appended next waits for
    // the longer of the two, so it begins at 0.5 s, not at 0.25 s.
    sequence->Append(move).Join(scale);
    sequence->AppendCallback([&] { order.push_back("callback"); });
    sequence->Append(rotate);
    sequence->OnComplete([&] { order.push_back("done"); });
    EXPECT_EQ(tweens_.ActiveCount(), 1u) << "the sequence took its tweens from the manager";

    Frames(15);  // 0.25 s
    EXPECT_NEAR(target().localPosition().x, 50.0f, 0.01f);
    EXPECT_EQ(target().localScale().x, 2.0f);
    EXPECT_EQ(target().localEulerAngles().z, 0.0f) << "the rotation has not begun";
    // 45 frames in all: the rotation has run for 0.25 s of its 0.5 s, which is 45 of 90 degrees.
    Frames(30);  // 0.75 s
    EXPECT_EQ(target().localPosition().x, 100.0f);
    EXPECT_NEAR(target().localEulerAngles().z, 45.0f, 0.01f);
    Frames(15);
    EXPECT_NEAR(target().localEulerAngles().z, 90.0f, 1e-3f);
    // The move's completion and the callback both fall at 0.5 s; the tween that ends there reports
    // before the callback that follows it.
    EXPECT_EQ(order, (std::vector<std::string>{"scaled", "moved", "callback", "done"}));
}

TEST_F(TweenTest, RotateTakesTheShortWayRound) {
    // Going from 350 up to 10 passes 360, and the same direction can be stored as 360 or 0, so the
    // checks below compare wrapped angles.
    target().SetLocalEulerAngles({0, 0, 350});
    LocalRotate(target(), {0, 0, 10}, 0.5)->SetEase(Ease::Linear);
    Frames(15);
    // Half of +20 degrees through 0, not half of -340.
    EXPECT_NEAR(WrapDegrees(target().localEulerAngles().z), 0.0f, 0.01f);
    Frames(15);
    EXPECT_NEAR(WrapDegrees(target().localEulerAngles().z), 10.0f, 0.01f);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweensAndCanCompleteThem) {
    GameObject& other = scene_->CreateObject("Other");
    LocalMove(target(), {100, 0, 0}, 1.0)->SetEase(Ease::Linear);
    Scale(target(), 3.0f, 1.0);
    bool otherDone = false;
    LocalMove(other.transform(), {10, 0, 0}, 1.0)->OnComplete([&] { otherDone = true; });
    Frames(30);
    // The move and the scale of this target, both half way through; the other object's tween is
    // not counted.
    EXPECT_EQ(KillTweens(target()), 2);
    const float stoppedAt = target().localPosition().x;
    Frames(30);
    EXPECT_EQ(target().localPosition().x, stoppedAt);
    EXPECT_TRUE(otherDone);

    bool completed = false;
    LocalMove(target(), {-5, 0, 0}, 1.0)->OnComplete([&] { completed = true; });
    // With true, a kill acts like finishing: the end value is set and OnComplete fires, even
    // though this tween has not run for a single frame.
    EXPECT_EQ(KillTweens(target(), true), 1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(target().localPosition().x, -5.0f) << "completing jumps to the end";
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPausedAndScaledOnesWait) {
    float scaled = 0;
    float unscaled = 0;
    Value(0, 1, 0.5, [&](float v) { scaled = v; })->SetEase(Ease::Linear);
    Value(0, 1, 0.5, [&](float v) { unscaled = v; })->SetEase(Ease::Linear).SetUnscaled();
    // A time scale of 0 stops scaled time while the clock goes on, so 30 frames give the unscaled
    // tween its full 0.5 s.
    engine_.time().SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
}

TEST_F(TweenTest, ATweenDiesWithItsTargetObject) {
    GameObject& doomed = scene_->CreateObject("Doomed");
    int updates = 0;
    // Despite its name, updates counts completions.
    LocalMove(doomed.transform(), {10, 0, 0}, 1.0)->OnComplete([&] { ++updates; });
    Frames(5);
    doomed.Destroy();
    // Long enough for the 1 s tween to have finished, had it lived. Its manager must drop it
    // without touching the destroyed transform or calling OnComplete.
    Frames(60);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(tweens_.ActiveCount(), 0u);
}

TEST_F(TweenTest, SequencingARunningTweenInsideACallbackSkipsNoOtherTween) {
    GameObject& other = scene_->CreateObject("Other");
    Transform* t = &other.transform();
    TweenRef running = LocalMove(*t, {60, 0, 0}, 1.0);
    running->SetEase(Ease::Linear);
    // Finishing in the middle of an update, this callback hands `running` to a sequence.
    Value(0, 1, 0.1, [](float) {})->OnComplete([running] { Sequence::Create()->Append(running); });
    // Created after the tween whose callback runs, so it is updated later in the same pass. If
    // taking `running` out moved this one past the loop's position, it would miss a frame and
    // stand at 29 instead of 30.
    LocalMove(target(), {30, 0, 0}, 0.5)->SetEase(Ease::Linear);
    Frames(30);
    EXPECT_EQ(target().localPosition().x, 30.0f) << "no frame of it was skipped";
    // From the frame after the callback (frame 7) the sequence drives `running` along its
    // own timeline, once per frame: 54 frames later it is 0.9 s in.
    Frames(30);
    // 60 * 0.9 = 54, so `running` keeps its first start value of 0. Reading the start again at the
    // handover, when it stood near 6, would give 6 + 54 * 0.9 = 54.6.
    EXPECT_NEAR(t->localPosition().x, 54.0f, 0.01f);
}

}  // namespace
