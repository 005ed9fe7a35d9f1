/*
 * Keeps component hooks in step with whether an object is active, which depends on its own flag
 * and those of its ancestors. Attach handles a single new component, while SetActive makes
 * RefreshActivation walk the subtree; both use awoken_ to run Awake once and live_ to balance
 * OnEnable with OnDisable. Destroy only queues the object with the engine, which later calls
 * MarkDestroyed before freeing it.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const {
    return scene_->engine();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->activeSelf_) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    // Under an inactive parent, SetActive(true) changes the flag but runs no hooks; they follow
    // when the parent is activated.
    RefreshActivation();
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* o = parent_; o != nullptr; o = o->parent_) {
        path = o->name_ + "/" + path;
    }
    return path;
}

GameObject& GameObject::CreateChild(std::string name) {
    // The constructor is private, which rules out make_unique here.
    std::unique_ptr<GameObject> child(new GameObject(*scene_, std::move(name)));
    child->parent_ = this;
    GameObject& ref = *child;
    children_.push_back(std::move(child));
    return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.owner_ = this;
    components_.push_back(std::move(component));
    // Cleared before Awake, so a cached null doesn't hide the new component from lookups made
    // there.
    ComponentsChanged();
    engine().Register(ref);
    // Only this component can be out of line with the object's state; its hooks run now.
    const bool active = activeInHierarchy();
    if (active && !ref.awoken_) {
        ref.awoken_ = true;
        ref.Awake();
    }
    // Awake may have changed these flags, so they are tested after it: a component that disabled
    // or destroyed itself there gets no OnEnable.
    if (active && ref.enabled_ && !ref.live_ && !ref.pendingDestroy_ && ref.owner_ == this) {
        ref.live_ = true;
        ref.OnEnable();
    }
}

void GameObject::RefreshActivation() {
    const bool active = activeInHierarchy();
    // Hooks may add components or children; indices keep the walk valid.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (active && !c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        const bool shouldLive = active && c.enabled_ && !c.pendingDestroy_;
        if (shouldLive && !c.live_) {
            c.live_ = true;
            c.OnEnable();
        } else if (!shouldLive && c.live_) {
            // The flag drops and routines stop before OnDisable, so the hook sees a component
            // already out of the update passes.
            c.live_ = false;
            engine().routines().StopAllOf(&c);
            c.OnDisable();
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->RefreshActivation();
    }
}

void GameObject::Destroy() {
    if (!pendingDestroy_) {
        engine().QueueDestroy(*this);
    }
}

// Marks the whole subtree, since the engine prunes its update list by these marks.
void GameObject::MarkDestroyed() {
    for (auto& c : components_) {
        c->MarkDead();
    }
    for (auto& child : children_) {
        child->MarkDestroyed();
    }
    MarkDead();
}

void GameObject::DontDestroyOnLoad() {
    GameObject* root = this;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    if (root != this) {
        Log::Warning("DontDestroyOnLoad on \"" + name_ + "\", which is not a root: keeping \"" +
                     root->name_ + "\" instead");
    }
    Scene& target = engine().persistentScene();
    // An object already kept stays where it is, so repeated calls do nothing.
    if (root->scene_ == &target) {
        return;
    }
    target.AdoptRoot(root->scene_->Detach(*root));
}

}  // namespace engine
