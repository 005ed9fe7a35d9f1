#pragma once
// A node of a scene: a name, an active flag, a tag, a layer, a transform and components.
// A GameObject owns its components and its children; a scene owns its root objects. Create
// objects through Scene::CreateObject or GameObject::CreateChild, never with new.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;
class Scene;

class GameObject : public Lifetime {
public:
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const;
    // "/"-joined names from the scene root down to this object.
    std::string Path() const;

    GameObject& CreateChild(std::string name);

    template <ComponentType T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    // The first component of type T (or derived from it), or nullptr. Answers are cached per
    // type until the object's components change, since layout and drawing ask every frame.
    template <ComponentType T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const CachedLookup& entry : lookups_) {
            if (entry.type == type) {
                return static_cast<T*>(entry.component);
            }
        }
        T* found = nullptr;
        for (const auto& c : components_) {
            if (!c->pendingDestroy_) {
                if (auto* typed = dynamic_cast<T*>(c.get())) {
                    found = typed;
                    break;
                }
            }
        }
        lookups_.push_back({type, found});
        return found;
    }

    template <ComponentType T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->pendingDestroy_) {
                out.push_back(typed);
            }
        }
        return out;
    }

    // Searches this object and its descendants, depth first.
    template <ComponentType T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy()) {
            if (T* own = GetComponent<T>()) {
                return own;
            }
        }
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <ComponentType T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->parent_) {
            if (T* found = o->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Deferred: the object, its children and components go away at the end of the frame.
    void Destroy();
    bool pendingDestroy() const { return pendingDestroy_; }

    // Moves a root object into the persistent scene, which survives scene loads.
    void DontDestroyOnLoad();

private:
    friend class Scene;
    friend class Transform;
    friend class Engine;
    friend class Component;

    GameObject(Scene& scene, std::string name);

    void Attach(std::unique_ptr<Component> component);
    // Forgets cached GetComponent answers; called whenever the components change.
    void ComponentsChanged() const { lookups_.clear(); }
    // Brings component hooks in line with the current active state of this subtree.
    void RefreshActivation();
    void MarkDestroyed();

    Scene* scene_;
    GameObject* parent_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    struct CachedLookup {
        const std::type_info* type;
        void* component;  // the T* found, or null
    };
    mutable std::vector<CachedLookup> lookups_;
};

}  // namespace engine
