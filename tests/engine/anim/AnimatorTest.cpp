/*
 * Drives an Animator through a real Engine on a hand-stepped clock and compares what it writes to
 * transforms, images and its event stream with values worked out from the keys. The first tests
 * sample and validate clips and tracks on their own; the rest use a fixture whose animator holds
 * three ready states. Play or CrossFade picks a state, Frames moves time on, and the handler added
 * by the fixture logs event names in order. Expected figures follow from the clip's keys and the
 * number of 1/8 s steps, so changing a helper clip or STEP shifts them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace {

using namespace engine;

// Frames of 1/8 s: every instant the tests look at is exact in binary.
constexpr double STEP = 0.125;

AnimKey Key(double time, float value, Ease ease = Ease::Linear) {
    // The number goes in the first of the four value slots, which is where a track driving a
    // single component, such as Hop's y, finds it.
    AnimKey key;
    key.time = time;
    key.value = {value, 0, 0, 0};
    key.ease = ease;
    return key;
}

// Height 0 -> 2 -> 0 over one second on the object itself, with events at 0, 0.5 and 1.
std::shared_ptr<AnimationClip> Hop(bool loop = false) {
    // Each call builds a new clip, so a test may overwrite its keys or events without disturbing
    // another state's clip.
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Hop";
    clip->length = 1.0;
    clip->loop = loop;
    clip->tracks.push_back(
        {"", AnimProperty::LocalPosition, 1, {Key(0, 0), Key(0.5, 2), Key(1, 0)}});
    clip->events = {{0, "start"}, {0.5, "top"}, {1, "land"}};
    clip->Validate();
    return clip;
}

// The child "Model" spins a full turn about y over two seconds.
std::shared_ptr<AnimationClip> Spin() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Spin";
    clip->length = 2.0;
    AnimKey a;
    a.time = 0;
    AnimKey b;
    b.time = 2;
    b.value = {0, 360, 0, 0};
    // Component -1 takes the key's whole value, so the full turn sits in the y slot; Hop's
    // component 1 takes y alone.
    clip->tracks.push_back({"Model", AnimProperty::LocalEulerAngles, -1, {a, b}});
    clip->events = {{2, "done"}};
    return clip;
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() : engine_(clock_) {
        Scene& scene = engine_.CreateScene("Test");
        object_ = &scene.CreateObject("Token");
        model_ = &object_->CreateChild("Model");
        animator_ = &object_->AddComponent<Animator>();
        animator_->AddState("Hop", Hop());
        animator_->AddState("HopLoop", Hop(true));
        animator_->AddState("Spin", Spin());
        // Subscribed before any state plays, because an event at time 0 fires inside Play itself,
        // before a frame has run.
        animator_->onEvent.Subscribe([this](const std::string& name) { events_.push_back(name); });
        Frames(1);
    }
    // Four frames make half a second, the top of the hop.
    void Frames(int n) { engine_.StepFrames(clock_, n, STEP); }
    float Height() const { return object_->transform().localPosition().y; }

    // Must stay declared before engine_: members are initialised in this order and the engine is
    // constructed from the clock.
    ManualClock clock_;
    Engine engine_;
    // These point at objects made in the engine's scene; the fixture never deletes them.
    GameObject* object_ = nullptr;
    GameObject* model_ = nullptr;
    Animator* animator_ = nullptr;
    std::vector<std::string> events_;
};

TEST(AnimationClipTest, NumericTrackHoldsItsKeysAndEasesBetweenThem) {
    // A key's ease shapes the stretch that leaves it: InQuad covers 0.5 to 1.5, and the next
    // stretch is linear, giving 1 + 0.5 * (0.25 - 1) = 0.625 at 1.75.
    AnimTrack track{
        "", AnimProperty::Alpha, -1, {Key(0.5, 0, Ease::InQuad), Key(1.5, 1), Key(2, 0.25f)}};
    struct Case {
        double time;
        float expected;
    };
    const Case cases[] = {
        {0.0, 0.0f},     // before the first key: the first value
        {0.5, 0.0f},     // on a key
        {1.0, 0.25f},    // half way along InQuad: 0.5 squared
        {1.5, 1.0f},     // on a key
        {1.75, 0.625f},  // half way along Linear
        {2.0, 0.25f},    // the last key
        {9.0, 0.25f},    // after it
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(track.Sample(c.time)[0], c.expected) << "at " << c.time;
    }
}

TEST(AnimationClipTest, SpriteTrackStepsFromKeyToKey) {
    AnimTrack track{"", AnimProperty::Sprite, -1, {}};
    for (int face = 1; face <= 3; ++face) {
        AnimKey key;
        key.time = 0.1 * face;
        key.sprite = {"dice", "dice_" + std::to_string(face)};
        track.keys.push_back(key);
    }
    EXPECT_EQ(track.StepAt(0.0).sprite.name, "dice_1");
    // A key counts from its own instant on, and 0.1 * 2 is the same double as 0.2. At 0.29 the
    // second face still holds, since steps never round to the nearer key.
    EXPECT_EQ(track.StepAt(0.2).sprite.name, "dice_2");
    EXPECT_EQ(track.StepAt(0.29).sprite.name, "dice_2");
    EXPECT_EQ(track.StepAt(5.0).sprite.name, "dice_3");
}

TEST(AnimationClipTest, ValidationRefusesKeysOutOfOrderOrOutsideTheClip) {
    auto clip = Hop();
    clip->tracks[0].keys = {Key(0.5, 0), Key(0.25, 1)};
    EXPECT_THROW(clip->Validate(), std::invalid_argument);
    clip->tracks[0].keys = {Key(0, 0), Key(1.5, 1)};
    EXPECT_THROW(clip->Validate(), std::invalid_argument);
    // The keys are valid again here, so only the event beyond the one-second length can cause the
    // last throw.
    clip->tracks[0].keys = {Key(0, 0)};
    clip->events = {{2.0, "late"}};
    EXPECT_THROW(clip->Validate(), std::invalid_argument);
}

TEST_F(AnimatorTest, OnceClipMovesThroughItsKeysThenStopsOnTheLast) {
    // The height of 9 is there to be overwritten: Play must apply the first key without waiting
    // for a frame, and leave x alone.
    object_->transform().SetLocalPosition({3, 9, 4});
    ASSERT_TRUE(animator_->Play("Hop"));
    EXPECT_EQ(animator_->currentState(), "Hop");
    EXPECT_FLOAT_EQ(Height(), 0.0f) << "the first key shows at once";
    EXPECT_FLOAT_EQ(object_->transform().localPosition().x, 3.0f) << "only y is driven";
    // The hop climbs 2 in 0.5 s, so each frame changes the height by 0.5, and the eighth frame
    // lands exactly on the clip's end.
    const float expected[] = {0.5f, 1.0f, 1.5f, 2.0f, 1.5f, 1.0f, 0.5f, 0.0f};
    for (float height : expected) {
        Frames(1);
        EXPECT_FLOAT_EQ(Height(), height) << "at " << animator_->stateTime();
    }
    EXPECT_FALSE(animator_->isPlaying());
    EXPECT_EQ(animator_->currentState(), "Hop");
    Frames(3);
    EXPECT_FLOAT_EQ(Height(), 0.0f);
    EXPECT_FLOAT_EQ(animator_->normalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, EventsFireOnceEachAsPlaybackReachesThem) {
    animator_->Play("Hop");
    EXPECT_EQ(events_, std::vector<std::string>{"start"});
    Frames(3);  // 0.375 s
    EXPECT_EQ(events_.size(), 1u);
    Frames(1);  // 0.5 s
    EXPECT_EQ(events_, (std::vector<std::string>{"start", "top"}));
    Frames(10);
    EXPECT_EQ(events_, (std::vector<std::string>{"start", "top", "land"}));
}

TEST_F(AnimatorTest, LoopingClipWrapsAndFiresItsEventsEveryLap) {
    animator_->Play("HopLoop");
    Frames(10);  // 1.25 s: a lap and a quarter
    EXPECT_TRUE(animator_->isPlaying());
    // stateTime is the time within the lap, while normalizedTime also counts finished laps: 1.25 s
    // gives 0.25 and 1.25.
    EXPECT_DOUBLE_EQ(animator_->stateTime(), 0.25);
    EXPECT_FLOAT_EQ(animator_->normalizedTime(), 1.25f);
    EXPECT_FLOAT_EQ(Height(), 1.0f);
    // The end of one lap and the start of the next are the same instant; the end's event comes
    // first.
    EXPECT_EQ(events_, (std::vector<std::string>{"start", "top", "land", "start"}));
    // One long frame crossing several laps still fires every event of every lap.
    events_.clear();
    // Runs from 1.25 s to 3.25 s, passing the top at 1.5 and 2.5 and the lap's end at 2 and 3.
    engine_.StepFrames(clock_, 1, 2.0);
    EXPECT_EQ(events_, (std::vector<std::string>{"top", "land", "start", "top", "land", "start"}));
}

TEST_F(AnimatorTest, PlayingAnotherStateMidClipTakesOverAtItsStart) {
    animator_->Play("Hop");
    Frames(2);
    ASSERT_FLOAT_EQ(Height(), 1.0f);
    animator_->Play("Spin");
    EXPECT_EQ(animator_->currentState(), "Spin");
    EXPECT_DOUBLE_EQ(animator_->stateTime(), 0.0);
    Frames(8);  // half a spin; the hop no longer runs
    EXPECT_FLOAT_EQ(model_->transform().localEulerAngles().y, 180.0f);
    EXPECT_FLOAT_EQ(Height(), 1.0f) << "the hop's property keeps its last value";
    EXPECT_EQ(events_, std::vector<std::string>{"start"}) << "the hop's later events are gone";
    // Playing the same state again restarts it.
    animator_->Play("Spin");
    EXPECT_FLOAT_EQ(model_->transform().localEulerAngles().y, 0.0f);
}

TEST_F(AnimatorTest, HandlerThatPlaysAnotherStateDropsTheOldStatesLaterEvents) {
    // Runs after the fixture's handler has logged "top", and calls Play while the animator is
    // still handing out that frame's events.
    animator_->onEvent.Subscribe([this](const std::string& name) {
        if (name == "top") {
            animator_->Play("Spin");
        }
    });
    animator_->Play("Hop");
    engine_.StepFrames(clock_, 1, 1.0);  // passes "top" and "land" in one frame
    EXPECT_EQ(animator_->currentState(), "Spin");
    EXPECT_EQ(events_, (std::vector<std::string>{"start", "top"}));
    // The frame also reached the hop's end; finishing the old clip must not stop the state that
    // replaced it.
    EXPECT_TRUE(animator_->isPlaying());
}

TEST_F(AnimatorTest, CrossFadeBlendsFromTheOutgoingStateIntoTheIncoming) {
    auto still = std::make_shared<AnimationClip>();
    // A constant height makes the blend easy to read: whatever differs from 4 comes from the
    // outgoing hop.
    still->name = "High";
    still->length = 1;
    still->tracks.push_back({"", AnimProperty::LocalPosition, 1, {Key(0, 4), Key(1, 4)}});
    animator_->AddState("High", still);
    animator_->Play("HopLoop");
    Frames(4);  // the hop's top: 2
    ASSERT_FLOAT_EQ(Height(), 2.0f);
    ASSERT_TRUE(animator_->CrossFade("High", 0.5));
    EXPECT_TRUE(animator_->inTransition());
    EXPECT_EQ(animator_->currentState(), "High");
    Frames(2);  // fade half done; the hop has gone on to 0.75 s: 1
    // The outgoing state keeps running during the fade. Had it frozen at its top of 2, the blend
    // would be 3 instead of 2.5.
    EXPECT_FLOAT_EQ(Height(), 0.5f * 1.0f + 0.5f * 4.0f);
    Frames(2);
    EXPECT_FALSE(animator_->inTransition());
    EXPECT_FLOAT_EQ(Height(), 4.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(Height(), 4.0f);
}

TEST_F(AnimatorTest, ScaledAnimatorStandsStillAtTimeScaleZeroAndUnscaledRunsOn) {
    GameObject& other = object_->scene().CreateObject("Popup");
    auto& unscaled = other.AddComponent<Animator>();
    unscaled.updateMode = Animator::UpdateMode::Unscaled;
    unscaled.AddState("Hop", Hop());
    animator_->Play("Hop");
    unscaled.Play("Hop");
    engine_.time().SetTimeScale(0);
    Frames(2);
    EXPECT_FLOAT_EQ(Height(), 0.0f);
    EXPECT_TRUE(animator_->isPlaying());
    EXPECT_FLOAT_EQ(other.transform().localPosition().y, 1.0f);
    engine_.time().SetTimeScale(1);
    Frames(2);
    // Playback resumes from where it stood: two frames after the scale returns the height is 1,
    // with no jump for the paused time.
    EXPECT_FLOAT_EQ(Height(), 1.0f);
}

TEST_F(AnimatorTest, SpeedsMultiplyAndUnknownStatesAreRefused) {
    animator_->speed = 2;
    animator_->AddState("FastHop", Hop(), 2);
    animator_->Play("FastHop");
    Frames(1);  // 0.125 s at four times the rate: 0.5 s into the clip
    EXPECT_FLOAT_EQ(Height(), 2.0f);
    // A refused Play returns false and leaves the running state as it was.
    EXPECT_FALSE(animator_->Play("Dice_007"));
    EXPECT_EQ(animator_->currentState(), "FastHop");
    EXPECT_TRUE(animator_->isPlaying());
}

TEST_F(AnimatorTest, UiPropertiesAndMissingTargets) {
    GameObject& coin = object_->CreateChild("Coin");
    auto& image = coin.AddComponent<ui::Image>();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Coin";
    clip->length = 1;
    AnimKey c0;
    c0.value = {1, 0, 0, 1};
    AnimKey c1;
    c1.time = 1;
    c1.value = {0, 0, 1, 0};
    clip->tracks.push_back({"Coin", AnimProperty::Color, -1, {c0, c1}});
    AnimKey s0;
    s0.sprite = {"ui", "coin"};
    AnimKey s1;
    s1.time = 0.5;
    s1.sprite = {"ui", "coin_flip"};
    clip->tracks.push_back({"Coin", AnimProperty::Sprite, -1, {s0, s1}});
    // No child has this name; the track is passed over, and the clip still validates and drives
    // its other tracks.
    clip->tracks.push_back({"Nowhere", AnimProperty::LocalScale, -1, {Key(0, 3)}});
    clip->Validate();
    animator_->AddState("Coin", clip);
    animator_->Play("Coin");
    EXPECT_EQ(image.sprite.name, "coin");
    Frames(2);
    // At 0.25 s a quarter of the blend is done, in alpha as well: red falls from 1 to 0.75. The
    // sprite waits for its key at 0.5 s and then switches at once.
    EXPECT_FLOAT_EQ(image.color.r, 0.75f);
    EXPECT_FLOAT_EQ(image.color.b, 0.25f);
    EXPECT_FLOAT_EQ(image.color.a, 0.75f);
    Frames(2);
    EXPECT_EQ(image.sprite.name, "coin_flip");
    EXPECT_FLOAT_EQ(image.color.b, 0.5f);
}

}  // namespace
