// Frame time from the injectable clock, and the seeded shared generator.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

TEST(TimeTest, ScaledAndUnscaledTimeFollowTheManualClock) {
    ManualClock clock(1'000'000);
    Engine engine(clock);
    engine.StepFrames(clock, 1, 0.5);
    EXPECT_DOUBLE_EQ(engine.time().deltaTime(), 0.5);
    engine.time().SetTimeScale(0.5);
    engine.StepFrames(clock, 1, 0.5);
    // Half a second at scale 0.5 gives 0.25. The totals are 0.5 + 0.25 = 0.75 scaled and 0.5 + 0.5
    // = 1.0 unscaled.
    EXPECT_DOUBLE_EQ(engine.time().deltaTime(), 0.25);
    EXPECT_DOUBLE_EQ(engine.time().unscaledDeltaTime(), 0.5);
    EXPECT_DOUBLE_EQ(engine.time().time(), 0.75);
    EXPECT_DOUBLE_EQ(engine.time().unscaledTime(), 1.0);
    // Scale 0 freezes scaled time at 0.75 while real time goes on to 2.0 s, and UTC moves with it
    // from 1'000'000 to 1'002'000 ms.
    engine.time().SetTimeScale(0);
    engine.StepFrames(clock, 1, 1.0);
    EXPECT_DOUBLE_EQ(engine.time().time(), 0.75);
    EXPECT_DOUBLE_EQ(engine.time().realtimeSinceStartup(), 2.0);
    EXPECT_EQ(engine.time().UtcMilliseconds(), 1'002'000);
    clock.SetUtcEpochMilliseconds(5'000'000);
    clock.Advance(1.5);
    // 5'000'000 ms plus 1.5 s is 5'001'500 ms, cut down to whole seconds. Advancing the clock
    // alone makes no frame, so the count stays at 3.
    EXPECT_EQ(engine.time().UtcSeconds(), 5'001);
    EXPECT_EQ(engine.time().frameCount(), 3);
    // A negative scale is clamped to zero, so time can't run backwards.
    engine.time().SetTimeScale(-2);
    EXPECT_EQ(engine.time().timeScale(), 0.0);
}

TEST(TimeTest, FixedUpdatesFitTheFixedStep) {
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    ManualClock clock;
    Engine engine(clock);
    Counter& counter = engine.CreateScene("S").CreateObject("c").AddComponent<Counter>();
    engine.StepFrames(clock, 1);  // the first frame only starts it
    engine.StepFrames(clock, 6, 0.01);
    EXPECT_EQ(counter.fixed, 3);  // 0.06 s at 0.02 s a step
}

TEST(RandomTest, ASeedReplaysTheSameDraws) {
    Random a(42);
    Random b(42);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.RangeInclusive(1, 6), b.RangeInclusive(1, 6));
    }
    // `b` gets a new seed while `c` starts afresh from the old one. Two unrelated draws match
    // about once in a million, so even a handful of matches in 100 would mean that the seed has
    // little effect.
    b.Seed(43);
    Random c(42);
    int same = 0;
    for (int i = 0; i < 100; ++i) {
        same += c.RangeInclusive(0, 1'000'000) == b.RangeInclusive(0, 1'000'000) ? 1 : 0;
    }
    EXPECT_LT(same, 5);
}

TEST(RandomTest, RangesHonourTheirEnds) {
    Random random(7);
    std::map<int, int> inclusive;
    std::map<int, int> exclusive;
    for (int i = 0; i < 6000; ++i) {
        ++inclusive[random.RangeInclusive(1, 6)];
        ++exclusive[random.RangeExclusive(1, 6)];
    }
    // Six distinct keys, with 1 lowest and 6 highest, show that both ends are reached and nothing
    // falls outside.
    EXPECT_EQ(inclusive.size(), 6u);
    EXPECT_EQ(inclusive.begin()->first, 1);
    EXPECT_EQ(inclusive.rbegin()->first, 6);
    for (const auto& [face, count] : inclusive) {
        EXPECT_GT(count, 800) << "face " << face;  // about 1000 each
    }
    EXPECT_EQ(exclusive.size(), 5u);
    EXPECT_EQ(exclusive.rbegin()->first, 5);
    // An empty exclusive range gives its lower end, whereas a reversed inclusive one throws.
    EXPECT_EQ(random.RangeExclusive(3, 3), 3);
    EXPECT_THROW(random.RangeInclusive(2, 1), std::invalid_argument);
    for (int i = 0; i < 1000; ++i) {
        const float v = random.Value01();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        const float r = random.RangeFloat(-2.0f, 2.0f);
        ASSERT_GE(r, -2.0f);
        // The upper end is allowed here, unlike in Value01.
        ASSERT_LE(r, 2.0f);
    }
}

}  // namespace
}  // namespace engine
