// The framework's service registry and event bus, and the service components' lives in a scene:
// registration at creation, one service per type (first wins), singletons that survive loads,
// and the scene start that initialises every service in order of registration.
#include "game/minigames/framework/Services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/minigames/framework/DbService.h"
#include "game/minigames/framework/Events.h"
#include "game/minigames/framework/SceneInvocation.h"

namespace framework {
namespace {

// Exercises registration, scene start, destruction and event dispatch with small test components.
// Alpha, Beta and Keeper write lines through Note from their hooks, and the fixture points the
// shared journal at its own vector, so a test can compare the order of calls with a list of
// strings. Services and events are static state: the fixture resets them before and after a test,
// and the event tests, which do without the fixture, call Reset themselves.
std::vector<std::string>* journal = nullptr;
// Drops the line when no journal is set: objects that live until the engine itself is destroyed
// may still call this after the fixture has cleared the pointer.
void Note(std::string line) {
    if (journal != nullptr) {
        journal->push_back(std::move(line));
    }
}

class ISceneManagerLike {
public:
    virtual ~ISceneManagerLike() = default;
    virtual int Answer() const = 0;
};

class Alpha : public DbSceneService, public ISceneManagerLike {
public:
    int Answer() const override { return 42; }

protected:
    // Adds the interface as a second key for this object; the entry under Alpha itself is made
    // without help from here.
    void OnRegisterServices() override { Services::RegisterAs<ISceneManagerLike>(*this); }
    void OnInit() override { Note("init " + gameObject().name()); }
    void OnObjectDestroyed() override { Note("gone " + gameObject().name()); }
};
class Beta : public DbSceneService {
protected:
    void OnInit() override { Note("init " + gameObject().name()); }
};
class Keeper : public DbSingletonService {
protected:
    void OnSetSingleton() override { Note("singleton " + gameObject().name()); }
    void OnObjectDestroyed() override { Note("gone " + gameObject().name()); }
};

class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() {
        Services::Reset();
        Events::Reset();
        journal = &lines;
        engine.scenes().Register("Plain", [](engine::Scene&) {});
        scene = &engine.LoadSceneNow("Plain");
    }
    ~ServicesTest() override {
        // The load and the frame after it take down the test's scene objects while the journal and
        // the registry are still in use; only then are those cleared.
        engine.LoadScene("Plain");
        engine.StepFrames(clock, 1);
        journal = nullptr;
        Services::Reset();
        Events::Reset();
    }
    template <typename T>
    T& Make(const char* name) {
        return scene->CreateObject(name).AddComponent<T>();
    }

    std::vector<std::string> lines;
    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::Scene* scene = nullptr;
};

TEST_F(ServicesTest, FindOfAnUnregisteredTypeIsFalseAndNull) {
    // Find sets its argument to null on a miss, which shows only if the pointer starts as
    // something else. It is never dereferenced.
    Beta* beta = reinterpret_cast<Beta*>(&lines);  // anything but null
    EXPECT_FALSE(Services::Find(beta));
    EXPECT_EQ(beta, nullptr);
    EXPECT_FALSE(Services::ContainsService<Beta>());
}

TEST_F(ServicesTest, FirstOfATypeKeepsItsPlaceAndOnlyItsOwnUnregisterFreesIt) {
    Beta& first = Make<Beta>("first");
    Beta& second = Make<Beta>("second");
    EXPECT_EQ(Services::Find<Beta>(), &first);
    Services::Unregister(second);
    EXPECT_EQ(Services::Find<Beta>(), &first);
    Services::Unregister(first);
    EXPECT_FALSE(Services::ContainsService<Beta>());
    EXPECT_EQ(Services::ServiceCount(), 0u);
}

TEST_F(ServicesTest, OneObjectUnderItsTypeAndAnInterfaceLeavesBothWhenDestroyed) {
    Alpha& alpha = Make<Alpha>("alpha");
    ASSERT_EQ(Services::Find<ISceneManagerLike>(), &alpha);
    EXPECT_EQ(Services::Find<ISceneManagerLike>()->Answer(), 42);
    EXPECT_EQ(Services::Find<Alpha>(), &alpha);
    EXPECT_EQ(Services::ServiceCount(), 1u) << "one object is one service";
    alpha.gameObject().Destroy();
    engine.StepFrames(clock, 1);
    EXPECT_FALSE(Services::ContainsService<Alpha>());
    EXPECT_FALSE(Services::ContainsService<ISceneManagerLike>());
    // No init line appears, as no GameSceneInvocation was made to start the services.
    EXPECT_EQ(lines, std::vector<std::string>{"gone alpha"});
}

TEST_F(ServicesTest, SceneStartInitialisesInRegistrationOrderThenAnnouncesIt) {
    Make<Beta>("b1");
    Make<Alpha>("a");
    Make<Beta>("b2");  // a second Beta: not found by type, still a service of the scene
    EventListener<AllServiceLoaded> loaded(
        [this](AllServiceLoaded) { lines.push_back("all loaded"); });
    Make<GameSceneInvocation>("start");
    std::vector<DbService*> all;
    Services::GetAllServices(all);
    // Three services were made, but the second Beta found its type taken, so the list holds two
    // and no "init b2" line follows.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->gameObject().name(), "b1");
    engine.StepFrames(clock, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"init b1", "init a", "all loaded"}));
}

TEST_F(ServicesTest, SecondSingletonDestroysItselfAndLeavesTheFirstRegistered) {
    Keeper& first = Make<Keeper>("keeper 1");
    Keeper& second = Make<Keeper>("keeper 2");
    // The flag is already set at creation, before a frame has run. The reference must not be used
    // after the frame below, when the duplicate is gone.
    EXPECT_FALSE(first.duplicated);
    EXPECT_TRUE(second.duplicated);
    engine.StepFrames(clock, 1);
    EXPECT_EQ(Services::Find<Keeper>(), &first);
    // The first moved to the persistent scene and outlives a load.
    engine.LoadScene("Plain");
    engine.StepFrames(clock, 1);
    EXPECT_EQ(Services::Find<Keeper>(), &first);
    EXPECT_EQ(&first.gameObject().scene(), &engine.persistentScene());
    // Keeper 2 adds neither a singleton nor a gone line: a duplicate goes without those hooks
    // writing anything.
    EXPECT_EQ(lines, std::vector<std::string>{"singleton keeper 1"});
}

TEST(EventsTest, ListenersRunInOrderAndRemovingTheLastForgetsTheType) {
    Events::Reset();
    struct Scored {
        int points;
    };
    std::vector<int> seen;
    const auto first = Events::AddListener<Scored>([&](Scored s) { seen.push_back(s.points); });
    const auto second =
        Events::AddListener<Scored>([&](Scored s) { seen.push_back(s.points * 10); });
    Events::TriggerEvent(Scored{3});
    EXPECT_EQ(seen, (std::vector<int>{3, 30}));
    Events::RemoveListener<Scored>(first);
    Events::TriggerEvent(Scored{1});
    EXPECT_EQ(seen, (std::vector<int>{3, 30, 10}));
    Events::RemoveListener<Scored>(second);
    EXPECT_FALSE(Events::HasListeners<Scored>());
    Events::TriggerEvent(Scored{5});  // nobody listens: nothing happens
    Events::TriggerEvent(AllServiceLoaded{});
    EXPECT_EQ(seen.size(), 3u);
}

TEST(EventsTest, AThrowingListenerStopsTheRestAndAListenerMayRemoveItself) {
    Events::Reset();
    struct Tick {};
    std::vector<std::string> seen;
    engine::EventToken self = engine::kNoEventToken;
    // The listener needs its own token to remove itself, but AddListener returns it only
    // afterwards; capturing self by reference lets the listener see the value assigned here.
    self = Events::AddListener<Tick>([&](Tick) {
        seen.push_back("once");
        Events::RemoveListener<Tick>(self);
    });
    Events::AddListener<Tick>([&](Tick) { throw std::runtime_error("broken"); });
    Events::AddListener<Tick>([&](Tick) { seen.push_back("after"); });
    EXPECT_THROW(Events::TriggerEvent(Tick{}), std::runtime_error);
    // The first call wrote "once", removed that listener and threw at the next one. Now the
    // throwing listener comes first, so the list stays as it was.
    EXPECT_THROW(Events::TriggerEvent(Tick{}), std::runtime_error);
    EXPECT_EQ(seen, std::vector<std::string>{"once"});
    // The last listener still refers to seen, a local of this test, so it has to go before the
    // test returns.
    Events::Reset();
}

}  // namespace
}  // namespace framework
