// The framework's two pools: PoolManager hands out the oldest waiting object of a pool (or a new
// one from the template its table names), PoolByID the first switched-off copy of a template.
#include "game/minigames/framework/PoolManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game/minigames/framework/PrefabResources.h"
#include "game/minigames/framework/Services.h"

namespace framework {
namespace {

// The services and the templates are registered statically and shared by all tests in the process,
// so the fixture clears them before it registers its own.
class PoolsTest : public ::testing::Test {
protected:
    PoolsTest() {
        engine::Log::SetStderrEnabled(false);
        Services::Reset();
        PrefabResources::Reset();
        tweens.Install(engine);
        // Only this template counts what it builds; cups of the other one leave made unchanged.
        PrefabResources::Register("Prefabs/Cup", {"Cup", [this](engine::GameObject&) { ++made; }});
        PrefabResources::Register("Prefabs/CafeCup", {"CafeCup", [](engine::GameObject&) {}});
        scene = &engine.CreateScene("Kopi");
    }
    ~PoolsTest() override {
        // The registered builder holds this fixture's pointer, so it must be gone before the
        // fixture is.
        PrefabResources::Reset();
        engine::Log::SetStderrEnabled(true);
    }
    PoolManager& MakePools(std::vector<PoolNameAndNamePrefab> cafe,
                           std::vector<PoolNameAndNamePrefab> other) {
        engine::GameObject& object = scene->CreateObject("PoolManager");
        // The object is off while the component is added and its tables are filled. Switching it
        // on afterwards wakes the manager with both tables in place; added to a live object, it
        // would wake with empty ones.
        object.SetActive(false);
        auto& pools = object.AddComponent<PoolManager>();
        pools.cafePool = std::move(cafe);
        pools.otherPool = std::move(other);
        object.SetActive(true);
        return pools;
    }

    // Tells a new object from a reused one: it rises only when a cup is really built.
    int made = 0;
    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::TweenManager tweens;
    engine::Scene* scene = nullptr;
};

TEST_F(PoolsTest, EmptyPoolMakesNewObjectsAndWaitingOnesComeBackOldestFirst) {
    PoolManager& pools = MakePools({{PoolName::STEP_01_CUP, "Prefabs/Cup"}}, {});
    engine::GameObject* a = pools.PopPool(PoolName::STEP_01_CUP, {1, 0, 0}, {});
    // This variant hangs the new object under objPool, which the parent check below relies on.
    engine::GameObject* b = pools.SpawnObjectOnParent(PoolName::STEP_01_CUP, {2, 0, 0}, {});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(a->name(), "Cup");
    EXPECT_EQ(b->parent(), pools.objPool.Get());
    EXPECT_EQ(pools.objPool->name(), "ObjectPooling");
    // Pushed a, then b, so they come back in that order: first in, first out.
    pools.PushPool(a, PoolName::STEP_01_CUP);
    pools.PushPool(b, PoolName::STEP_01_CUP);
    EXPECT_FALSE(a->activeSelf());
    // A reused object is switched on and given the new position, so nothing of its old place at x
    // 1 remains.
    EXPECT_EQ(pools.PopPool(PoolName::STEP_01_CUP, {5, 0, 0}, {0, 0, 90}), a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform().position().x, 5.0f);
    EXPECT_EQ(pools.PopPool(PoolName::STEP_01_CUP, {}, {}), b);
    EXPECT_EQ(made, 2);
    // No table entry names this pool and nothing waits in it, so there is nothing to hand out.
    EXPECT_EQ(pools.PopPool(PoolName::NULL_, {}, {}), nullptr) << "a pool without a template";
}

TEST_F(PoolsTest, LaterTableEntryOfAPoolNameGivesItsPath) {
    // Both tables feed one map, cafePool first, so the entry in otherPool replaces the path given
    // for the same name.
    PoolManager& pools = MakePools({{PoolName::STEP_01_CUP, "Prefabs/Cup"}},
                                   {{PoolName::STEP_01_CUP, "Prefabs/CafeCup"}});
    EXPECT_EQ(pools.GetStringNameByPoolName(PoolName::STEP_01_CUP), "Prefabs/CafeCup");
    // A name with no entry gives an empty path.
    EXPECT_EQ(pools.GetStringNameByPoolName(PoolName::STEP_01_CUP_CAFE), "");
    EXPECT_EQ(pools.PopPool(PoolName::STEP_01_CUP, {}, {})->name(), "CafeCup");
}

TEST_F(PoolsTest, PushingStopsTheAnimationsOfALiveObjectOnlyAndTwiceWaitsTwice) {
    PoolManager& pools = MakePools({{PoolName::STEP_01_CUP, "Prefabs/Cup"}}, {});
    engine::GameObject* live = pools.PopPool(PoolName::STEP_01_CUP, {}, {});
    engine::GameObject* off = pools.PopPool(PoolName::STEP_01_CUP, {}, {});
    engine::TweenRef liveTween = engine::Scale(live->transform(), 2.0f, 1.0);
    // The second tween is started on an object already switched off, to show that the push looks
    // at the object's state and not at whether a tween exists.
    off->SetActive(false);
    engine::TweenRef offTween = engine::Scale(off->transform(), 2.0f, 1.0);
    pools.PushPool(live, PoolName::STEP_01_CUP);
    pools.PushPool(off, PoolName::STEP_01_CUP);
    EXPECT_TRUE(liveTween->killed());
    EXPECT_FALSE(offTween->killed());
    // Nothing checks whether the object is waiting already, and null is dropped: live once and off
    // twice make 3. An object pushed twice can therefore be handed out twice.
    pools.PushPool(off, PoolName::STEP_01_CUP);
    pools.PushPool(nullptr, PoolName::STEP_01_CUP);
    EXPECT_EQ(pools.pools[PoolName::STEP_01_CUP].size(), 3u);
}

TEST_F(PoolsTest, DelayedPushWaitsItsTime) {
    PoolManager& pools = MakePools({{PoolName::STEP_01_CUP, "Prefabs/Cup"}}, {});
    engine::GameObject* cup = pools.PopPool(PoolName::STEP_01_CUP, {}, {});
    pools.RemoveObjectAfter(cup, PoolName::STEP_01_CUP, 1.0);
    // 0.9 and then 1.1 seconds, either side of the one-second delay. Until then the cup stays
    // active and in use.
    engine.Advance(clock, 0.9);
    EXPECT_TRUE(cup->activeSelf());
    engine.Advance(clock, 0.2);
    EXPECT_FALSE(cup->activeSelf());
}

TEST_F(PoolsTest, ByTemplateTheFirstSwitchedOffCopyIsReusedElseANewOneIsMade) {
    auto& pool = scene->CreateObject("PoolByID").AddComponent<PoolByID>();
    // This pool is given the template itself, so no registered path or table is needed.
    const Prefab cup{"Cup", [this](engine::GameObject&) { ++made; }};
    engine::GameObject& first = pool.GetPrefab(cup);
    engine::GameObject& second = pool.GetPrefab(cup, {3, 0, 0}, {});
    EXPECT_NE(&first, &second);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(second.transform().position().x, 3.0f);
    // The pool goes by the active flag alone, so switching an object off is as good as pushing it.
    second.SetActive(false);  // back in the pool, without the pool's help
    pool.PushToPool(&first);
    // The second cup was switched off earlier, yet the first is returned: the order of creation
    // decides here, unlike in PoolManager, where the order of pushing does.
    EXPECT_EQ(&pool.GetPrefab(cup, {7, 0, 0}, {}), &first) << "first in creation order";
    EXPECT_EQ(first.transform().position().x, 7.0f);
    // The first is in use again, so the search passes over it.
    EXPECT_EQ(&pool.GetPrefab(cup), &second);
    EXPECT_EQ(made, 2);
}

}  // namespace
}  // namespace framework
