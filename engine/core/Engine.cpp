/*
 * Drives the game loop and owns the scenes. RunFrame takes one frame through input, posted work,
 * fixed steps, first Starts, updates, routines, animation, rendering, destruction and finally any
 * requested scene load. Components sit in one flat list of raw pointers in registration order,
 * while their objects own them, so entries must leave that list before the memory goes.
 * Destruction during play is queued and carried out in batches at two points of the frame;
 * unloading a scene tears it down at once. In both cases the hooks run before anything is freed.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/Log.h"

namespace engine {
namespace {

// One pointer for the whole process. Each engine remembers its predecessor, so engines can nest as
// long as they are destroyed in reverse order of creation.
Engine* currentEngine = nullptr;

// Keeps a frame that fell far behind from running an avalanche of fixed steps.
constexpr int kMaxFixedStepsPerFrame = 8;

constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

// Lists parents before their children, which is also the order in which destruction hooks reach
// them.
void CollectPreOrder(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (const auto& child : object.children()) {
        CollectPreOrder(*child, out);
    }
}

}  // namespace

void SceneRegistry::Register(std::string name, Builder builder) {
    for (auto& entry : entries_) {
        if (entry.first == name) {
            // Replaces the builder in place, so registering a name again keeps its build index.
            entry.second = std::move(builder);
            return;
        }
    }
    entries_.emplace_back(std::move(name), std::move(builder));
}

bool SceneRegistry::Has(std::string_view name) const {
    return IndexOf(name) >= 0;
}

int SceneRegistry::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::string* SceneRegistry::NameAt(int buildIndex) const {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= entries_.size()) {
        return nullptr;
    }
    return &entries_[static_cast<std::size_t>(buildIndex)].first;
}

// Points into the registry's own entry, so use it right away: a later Register can replace the
// builder behind it.
const SceneRegistry::Builder* SceneRegistry::Find(std::string_view name) const {
    const int index = IndexOf(name);
    return index < 0 ? nullptr : &entries_[static_cast<std::size_t>(index)].second;
}

Engine::Engine(Clock& clock)
    : clock_(clock),
      time_(clock),
      routines_(time_),
      persistent_(std::make_unique<Scene>(*this, kPersistentSceneName, -1)),
      previousCurrent_(currentEngine) {
    currentEngine = this;
}

// Scenes go last to first and the persistent scene after them, so hooks in ordinary scenes can
// still reach persistent objects. Each scene stays in scenes_ while its hooks run.
Engine::~Engine() {
    while (!scenes_.empty()) {
        TearDown(*scenes_.back());
        scenes_.pop_back();
    }
    TearDown(*persistent_);
    persistent_.reset();
    routines_.StopAll();
    if (currentEngine == this) {
        currentEngine = previousCurrent_;
    }
}

Engine* Engine::Current() {
    return currentEngine;
}

// Systems of a stage run in the order they were added. RunFrame iterates over these lists
// directly, so do not add to a stage while that same stage is running.
void Engine::AddSystem(Stage stage, System system) {
    systems_[stage].push_back(std::move(system));
}

void Engine::SetFixedDeltaTime(double seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(seconds > 0.0)) {
        throw std::invalid_argument("the fixed step must be positive");
    }
    fixedDeltaTime_ = seconds;
}

void Engine::Register(Component& component) {
    component.order_ = nextOrder_++;
    components_.push_back(&component);
}

template <typename Hook>
void Engine::ForEachLiveComponent(Hook hook) {
    // Components added during the pass join from the next frame on.
    const std::size_t count = components_.size();
    // Uses an index because a hook may add components and make the list reallocate. The second
    // bound matters when a hook shrinks the list, as unloading a scene does immediately. The flags
    // are read just before each call, so a component disabled or destroyed by an earlier hook is
    // skipped.
    for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c != nullptr && c->live_ && c->started_ && !c->pendingDestroy_) {
            hook(*c);
        }
    }
}

void Engine::RunFrame() {
    Engine* outer = currentEngine;
    currentEngine = this;
    time_.BeginFrame();

    for (auto& system : systems_[Stage::Input]) {
        system(*this);
    }
    dispatcher_.Drain();

    fixedAccumulator_ += time_.deltaTime();
    int steps = 0;
    // With a fixed step of 0.02, a frame of 0.05 s runs two steps and carries 0.01 s over to the
    // next frame. The small tolerance stops rounding from delaying a step that is due.
    while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime_ && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= fixedDeltaTime_;
        ++steps;
        ForEachLiveComponent([](Component& c) { c.FixedUpdate(); });
        for (auto& system : systems_[Stage::FixedStep]) {
            system(*this);
        }
    }
    if (steps == kMaxFixedStepsPerFrame) {
        // Drops the whole steps beyond the limit but keeps the fraction. With a step of 0.02, a
        // frame of 0.25 s runs eight steps, leaving 0.09 s, which is cut to 0.01 s.
        fixedAccumulator_ = std::fmod(fixedAccumulator_, fixedDeltaTime_);
    }

    {
        // Runs after the fixed steps, so a component gets its first Update in the frame of its
        // Start but its first FixedUpdate in a later one. Components added by a Start wait for the
        // next frame.
        const std::size_t count = components_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = components_[i];
            if (c != nullptr && c->live_ && !c->started_ && !c->pendingDestroy_) {
                // Set before the call, so Start is not run a second time even if it leaves by an
                // exception.
                c->started_ = true;
                c->Start();
            }
        }
    }
    ForEachLiveComponent([](Component& c) { c.Update(); });
    routines_.ResumeDue();
    for (auto& system : systems_[Stage::Animation]) {
        system(*this);
    }
    ForEachLiveComponent([](Component& c) { c.LateUpdate(); });
    // Comes before rendering, so objects destroyed during this frame's updates are no longer there
    // to be drawn. The second run below catches what render systems and end-of-frame routines
    // destroyed.
    RunDestroyQueue();
    for (auto& system : systems_[Stage::Render]) {
        system(*this);
    }
    routines_.ResumeEndOfFrame();
    RunDestroyQueue();
    // Last, when no hook or routine of this frame is still running, so replacing the scenes cannot
    // pull an object out from under its own code.
    RunPendingLoad();
    // Hands the role back, so an engine may run a frame from inside another engine's frame.
    currentEngine = outer != nullptr ? outer : this;
}

void Engine::StepFrames(ManualClock& clock, int frames, double step) {
    for (int i = 0; i < frames; ++i) {
        clock.Advance(step);
        RunFrame();
    }
}

// Shortens the final frame to land on the requested time: 0.05 s with a step of 0.02 runs frames
// of 0.02, 0.02 and 0.01. The tolerance avoids an extra, almost empty frame. The step must be
// positive or the loop makes no progress, and the clock must be the one this engine reads.
void Engine::Advance(ManualClock& clock, double seconds, double step) {
    const double end = clock.MonotonicSeconds() + seconds;
    while (clock.MonotonicSeconds() + 1e-9 < end) {
        clock.Advance(std::min(step, end - clock.MonotonicSeconds()));
        RunFrame();
    }
}

// Flags the whole subtree, so the update passes skip it from this moment, but queues only its
// root. RunDestroyQueue walks the subtree again and so picks up children added in the meantime.
void Engine::QueueDestroy(GameObject& object) {
    std::vector<GameObject*> subtree;
    CollectPreOrder(object, subtree);
    for (GameObject* o : subtree) {
        o->pendingDestroy_ = true;
        for (auto& c : o->components_) {
            c->pendingDestroy_ = true;
        }
        o->ComponentsChanged();
    }
    destroyObjects_.push_back(&object);
}

void Engine::QueueDestroy(Component& component) {
    component.pendingDestroy_ = true;
    component.owner_->ComponentsChanged();
    destroyComponents_.push_back(&component);
}

void Engine::EnableHooks(SceneHooks& hooks) {
    // Removing first means that enabling twice leaves a single entry, now at the end of the list.
    DisableHooks(hooks);
    hooks_.push_back(&hooks);
}

void Engine::DisableHooks(SceneHooks& hooks) {
    hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), &hooks), hooks_.end());
}

void Engine::RunDestroyQueue() {
    if (destroyObjects_.empty() && destroyComponents_.empty()) {
        return;
    }
    // Phase 1: hooks. They may queue more destruction, which joins this round. Nothing is
    // freed until every hook has run, so every queued pointer stays valid.
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    // Every component of a batch is disabled before any of them is destroyed, so OnDestroy
    // never sees a sibling that still believes itself enabled.
    std::unordered_set<const void*> hooked;
    auto disable = [&](Component& c) {
        if (c.live_) {
            // Cleared before the hook, so OnDisable cannot run twice for the same component.
            // Routines are stopped before it and again after it, which also ends those that
            // OnDisable itself started.
            c.live_ = false;
            routines_.StopAllOf(&c);
            c.OnDisable();
        }
        routines_.StopAllOf(&c);
    };
    auto destroy = [&](Component& c) {
        // A component that never awoke gets no OnDestroy, but is still recorded as handled.
        if (hooked.insert(&c).second && c.awoken_) {
            c.OnDestroy();
        }
    };
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<GameObject*> batchObjects;
        std::vector<Component*> batchComponents;
        // Takes the queues away, leaving them empty to collect what the hooks destroy; the loop
        // repeats until a round adds nothing.
        batchObjects.swap(destroyObjects_);
        batchComponents.swap(destroyComponents_);
        std::vector<Component*> batch;
        for (Component* c : batchComponents) {
            if (hooked.count(c) == 0) {
                batch.push_back(c);
            }
            components.push_back(c);
        }
        for (GameObject* root : batchObjects) {
            std::vector<GameObject*> subtree;
            CollectPreOrder(*root, subtree);
            for (GameObject* o : subtree) {
                for (std::size_t i = 0; i < o->components_.size(); ++i) {
                    if (hooked.count(o->components_[i].get()) == 0) {
                        batch.push_back(o->components_[i].get());
                    }
                }
            }
            objects.push_back(root);
        }
        for (Component* c : batch) {
            disable(*c);
        }
        for (Component* c : batch) {
            destroy(*c);
        }
    }

    // Phase 2: mark dead, drop from the update list, then free.
    std::unordered_set<GameObject*> queuedObjects(objects.begin(), objects.end());
    for (GameObject* o : objects) {
        o->MarkDestroyed();
    }
    for (Component* c : components) {
        c->MarkDead();
    }
    // The list holds raw pointers, so dead entries must go while the components can still be read.
    std::erase_if(components_, [](Component* c) { return !c->lifeToken()->alive; });

    auto hasQueuedAncestor = [&](GameObject* o) {
        for (GameObject* p = o->parent_; p != nullptr; p = p->parent_) {
            if (queuedObjects.count(p) != 0) {
                return true;
            }
        }
        return false;
    };
    for (Component* c : components) {
        GameObject* owner = c->owner_;
        if (queuedObjects.count(owner) != 0 || hasQueuedAncestor(owner)) {
            continue;  // freed with its object
        }
        std::erase_if(owner->components_, [c](const auto& owned) { return owned.get() == c; });
        owner->ComponentsChanged();
    }
    // Holds the removed objects until the loop is done, because hasQueuedAncestor still follows
    // parent pointers through them. An object below another queued one is skipped, as it goes with
    // its ancestor.
    std::vector<std::unique_ptr<GameObject>> freed;
    for (GameObject* o : objects) {
        if (hasQueuedAncestor(o)) {
            continue;
        }
        if (o->parent_ != nullptr) {
            auto& siblings = o->parent_->children_;
            for (auto it = siblings.begin(); it != siblings.end(); ++it) {
                if (it->get() == o) {
                    freed.push_back(std::move(*it));
                    siblings.erase(it);
                    break;
                }
            }
        } else {
            freed.push_back(o->scene_->Detach(*o));
        }
    }
    freed.clear();
}

// Destroys a scene's contents immediately rather than through the queue, in the same order: flag
// everything, disable everything, then call OnDestroy. The caller removes the scene itself
// afterwards.
void Engine::TearDown(Scene& scene) {
    std::vector<GameObject*> all;
    for (const auto& root : scene.roots()) {
        CollectPreOrder(*root, all);
    }
    for (GameObject* o : all) {
        o->pendingDestroy_ = true;
        for (auto& c : o->components_) {
            c->pendingDestroy_ = true;
        }
        o->ComponentsChanged();
    }
    for (GameObject* o : all) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            // The loop goes by index because a hook may add components to the object; the
            // reference stays good, since the component does not move when the vector of pointers
            // grows.
            Component& c = *o->components_[i];
            if (c.live_) {
                c.live_ = false;
                routines_.StopAllOf(&c);
                c.OnDisable();
            }
        }
    }
    for (GameObject* o : all) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            routines_.StopAllOf(&c);
            if (c.awoken_) {
                c.OnDestroy();
            }
        }
    }
    for (const auto& root : scene.roots()) {
        root->MarkDestroyed();
    }
    std::erase_if(components_, [](Component* c) { return !c->lifeToken()->alive; });
    // Objects the hooks queued for destruction in this scene are gone with it.
    std::erase_if(destroyObjects_, [&scene](GameObject* o) { return &o->scene() == &scene; });
    std::erase_if(destroyComponents_,
                  [&scene](Component* c) { return &c->gameObject().scene() == &scene; });
    scene.roots_.clear();
}

// Only records the request, which RunFrame carries out at the end of the frame. A later call in
// the same frame replaces an earlier one, while an unknown name is logged and leaves the earlier
// request standing.
void Engine::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!registry_.Has(name)) {
        Log::Error("LoadScene: no scene named \"" + std::string(name) + "\"");
        return;
    }
    pendingLoad_ = PendingLoad{std::string(name), mode};
}

void Engine::LoadScene(int buildIndex, LoadSceneMode mode) {
    const std::string* name = registry_.NameAt(buildIndex);
    if (name == nullptr) {
        Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    pendingLoad_ = PendingLoad{*name, mode};
}

// Builds during the call. In Single mode the current scenes are gone when it returns, so it must
// not be called from code belonging to one of their objects.
Scene& Engine::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
    if (!registry_.Has(name)) {
        throw std::invalid_argument("no scene named \"" + std::string(name) + "\"");
    }
    return BuildScene(std::string(name), mode);
}

// Makes an empty scene with build index -1. No builder runs and onSceneLoaded is not raised.
Scene& Engine::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), -1));
    return *scenes_.back();
}

Scene* Engine::activeScene() const {
    // The oldest loaded scene counts as active, so scenes added next to it do not take over until
    // it is unloaded.
    return scenes_.empty() ? nullptr : scenes_.front().get();
}

// Takes effect at once. A scene that is not in scenes_, such as the persistent one, is left alone.
void Engine::UnloadScene(Scene& scene) {
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
        if (it->get() == &scene) {
            TearDown(scene);
            scenes_.erase(it);
            return;
        }
    }
}

void Engine::RunPendingLoad() {
    if (!pendingLoad_) {
        return;
    }
    PendingLoad load = std::move(*pendingLoad_);
    // Cleared before building, so a LoadScene call made by the builder or an onSceneLoaded
    // listener is kept for the next frame instead of being wiped.
    pendingLoad_.reset();
    BuildScene(load.name, load.mode);
}

Scene& Engine::BuildScene(const std::string& name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        while (!scenes_.empty()) {
            TearDown(*scenes_.back());
            scenes_.pop_back();
        }
    }
    // Added before its builder runs, so the builder already finds it among the engine's scenes; in
    // Single mode it is the active one. The name must be registered, because the lookup below is
    // dereferenced without a test.
    scenes_.push_back(std::make_unique<Scene>(*this, name, registry_.IndexOf(name)));
    Scene& scene = *scenes_.back();
    const SceneRegistry::Builder* builder = registry_.Find(name);
    (*builder)(scene);
    Log::Info("Scene loaded: " + name);
    onSceneLoaded.Raise(scene);
    return scene;
}

void Engine::ForEachScene(const std::function<void(Scene&)>& visit) const {
    // The size is read again on each pass, so scenes added by the visitor are visited too. The
    // persistent scene comes last.
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        visit(*scenes_[i]);
    }
    visit(*persistent_);
}

}  // namespace engine
