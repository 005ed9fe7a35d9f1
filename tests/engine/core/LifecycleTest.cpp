// The order in which the engine calls component hooks, including objects created and
// destroyed in the middle of a frame and components on inactive objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Appends "id.hook" to a journal shared by all recorders of a test, so that one list shows how the
// hooks of several components interleave. The journal is held by reference and must outlive the
// component.
class Recorder : public Component {
public:
    Recorder(Journal& journal, std::string id) : journal_(journal), id_(std::move(id)) {}
    std::function<void(Recorder&)> onUpdate;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        // The hook is noted before the callback runs, so whatever the callback sets off appears
        // after this component's "Update".
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { journal_.push_back(id_ + "." + hook); }
    Journal& journal_;
    std::string id_;
};

class LifecycleTest : public ::testing::Test {
protected:
    // The journal outlives the engine, whose teardown still writes to it.
    Journal journal;
    // The declaration order matters: the engine is built from the clock and the scene from the
    // engine, and they are torn down in reverse.
    ManualClock clock;
    Engine engine{clock};
    Scene& scene = engine.CreateScene("Test");

    // On an active object Awake and OnEnable have already run when this returns, so tests that
    // don't look at them call Take() to throw them away.
    Recorder& Make(const std::string& id, GameObject* parent = nullptr) {
        GameObject& object = parent ? parent->CreateChild(id) : scene.CreateObject(id);
        return object.AddComponent<Recorder>(journal, id);
    }
    void Frame() { engine.StepFrames(clock, 1); }
    // Hands over the entries and leaves the journal empty, so each expectation covers only what
    // happened since the last call.
    Journal Take() { return std::exchange(journal, {}); }
};

TEST_F(LifecycleTest, HooksRunInTheirOrderAcrossFrames) {
    Recorder& a = Make("a");
    EXPECT_EQ(Take(), (Journal{"a.Awake", "a.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Journal{"a.Start", "a.Update", "a.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (Journal{"a.Update", "a.LateUpdate"}));
    // The frame between the two calls adds nothing to the journal: an inactive object gets no
    // updates. Start does not appear again either.
    a.gameObject().SetActive(false);
    Frame();
    a.gameObject().SetActive(true);
    EXPECT_EQ(Take(), (Journal{"a.OnDisable", "a.OnEnable"}));
    a.gameObject().Destroy();
    Frame();
    // There is no Update in this frame, as the object was marked for destruction before the frame
    // began.
    EXPECT_EQ(Take(), (Journal{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, UpdatesFollowCreationOrderNotHierarchy) {
    Recorder& parent = Make("p");
    Make("q");
    // "c" is a child of "p" but made after "q". A walk down the hierarchy would give p, c, q;
    // creation order gives p, q, c.
    Make("c", &parent.gameObject());
    Take();
    Frame();
    // Each phase finishes for all three components before the next one begins.
    EXPECT_EQ(Take(), (Journal{"p.Start", "q.Start", "c.Start", "p.Update", "q.Update", "c.Update",
                               "p.LateUpdate", "q.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    Recorder& spawner = Make("s");
    bool spawned = false;
    spawner.onUpdate = [&](Recorder&) {
        // Without the flag the second frame would spawn another object.
        if (!spawned) {
            spawned = true;
            Make("n");
        }
    };
    Frame();
    // Awake and OnEnable of "n" run inside the spawner's Update, but "n" gets no LateUpdate in
    // this frame because it has not started.
    EXPECT_EQ(Take(), (Journal{"s.Awake", "s.OnEnable", "s.Start", "s.Update", "n.Awake",
                               "n.OnEnable", "s.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (Journal{"n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
    Recorder& killer = Make("k");
    Recorder& victim = Make("v");
    // The handles turn false once their targets are gone; the plain reference `victim` must not be
    // used after that frame.
    Handle<Recorder> handle(victim);
    Handle<GameObject> objectHandle(victim.gameObject());
    Frame();
    Take();
    killer.onUpdate = [&](Recorder&) {
        if (objectHandle) {
            objectHandle->Destroy();
            EXPECT_TRUE(handle) << "still alive until the end of the frame";
        }
    };
    Frame();
    // "k" updates before "v", so the victim already loses its Update and LateUpdate in the frame
    // that destroys it.
    EXPECT_EQ(Take(), (Journal{"k.Update", "k.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(objectHandle);
    EXPECT_EQ(scene.Find("v"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildren) {
    Recorder& parent = Make("p");
    Recorder& child = Make("c", &parent.gameObject());
    Handle<Recorder> childHandle(child);
    Take();
    parent.gameObject().Destroy();
    Frame();
    // OnDisable runs through the whole subtree, parent first, before the first OnDestroy.
    EXPECT_EQ(Take(), (Journal{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(childHandle);
    EXPECT_TRUE(scene.roots().empty());
}

TEST_F(LifecycleTest, ComponentsOnInactiveObjectsWaitForActivation) {
    GameObject& root = scene.CreateObject("root");
    GameObject& child = root.CreateChild("x");
    root.SetActive(false);
    // Adding to an object under an inactive parent does not even run Awake, and toggling the
    // component's own flag changes nothing.
    Recorder& r = child.AddComponent<Recorder>(journal, "x");
    r.SetEnabled(false);
    r.SetEnabled(true);
    Frame();
    EXPECT_TRUE(Take().empty()) << "no hook runs while the parent is inactive";
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());

    root.SetActive(true);
    // Activation runs both hooks at once, without waiting for a frame.
    EXPECT_EQ(Take(), (Journal{"x.Awake", "x.OnEnable"}));
    r.SetEnabled(false);
    EXPECT_EQ(Take(), (Journal{"x.OnDisable"}));
    Frame();
    EXPECT_TRUE(Take().empty()) << "a disabled component neither starts nor updates";
    r.SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Journal{"x.OnEnable", "x.Start", "x.Update", "x.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    Recorder& a = Make("a");
    // Taken while the component is alive, because `a` is gone after the frame but its object
    // stays.
    GameObject& object = a.gameObject();
    Take();
    a.Destroy();
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr) << "hidden once destroy is requested";
    Frame();
    EXPECT_EQ(Take(), (Journal{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_TRUE(object.components().empty());
}

TEST_F(LifecycleTest, SceneLoadReplacesTheSceneAtTheEndOfTheFrame) {
    // The order of registration gives the build index: "One" is 0 and "Two" is 1.
    engine.scenes().Register(
        "One", [this](Scene& s) { s.CreateObject("one").AddComponent<Recorder>(journal, "one"); });
    engine.scenes().Register(
        "Two", [this](Scene& s) { s.CreateObject("two").AddComponent<Recorder>(journal, "two"); });
    Recorder& keeper = Make("keep");
    keeper.gameObject().DontDestroyOnLoad();
    // This load happens at once. The frame after it gets Start of both recorders out of the way,
    // so that the journal checked below holds only updates and the scene change.
    engine.LoadSceneNow("One");
    Frame();
    Take();
    engine.LoadScene("Two");
    EXPECT_EQ(engine.activeScene()->name(), "One");
    Frame();
    // The old scene is torn down before the new one is built, and "two" has no Start yet because
    // its first frame is still to come. "keep" is neither disabled nor destroyed.
    EXPECT_EQ(Take(), (Journal{"keep.Update", "one.Update", "keep.LateUpdate", "one.LateUpdate",
                               "one.OnDisable", "one.OnDestroy", "two.Awake", "two.OnEnable"}));
    EXPECT_EQ(engine.activeScene()->name(), "Two");
    EXPECT_EQ(engine.activeScene()->buildIndex(), 1);
    EXPECT_NE(engine.persistentScene().Find("keep"), nullptr);
}

}  // namespace
}  // namespace engine
