#pragma once
// A scene: a named tree of GameObjects. The engine owns its scenes; a scene owns its root
// objects. Scenes are built by SceneRegistry builders and replaced by SceneManager loads.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return engine_; }

    GameObject& CreateObject(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // The first object of that name, depth first over the roots in order.
    GameObject* Find(std::string_view name, bool includeInactive = false) const;
    std::vector<GameObject*> FindAll(std::string_view name, bool includeInactive = true) const;
    // By "/"-joined names from a root ("Canvas/Top Bar/Back"), inactive objects included.
    GameObject* FindByPath(std::string_view path) const;
    std::vector<GameObject*> FindWithTag(std::string_view tag, bool includeInactive = false) const;
    // Calls `visit` for every object, depth first, roots in order; inactive ones included.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;

    template <ComponentType T>
    T* FindComponent(bool includeInactive = false) const {
        for (const auto& root : roots_) {
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

private:
    friend class GameObject;
    friend class Engine;
    friend class Transform;

    std::unique_ptr<GameObject> Detach(GameObject& root);
    void AdoptRoot(std::unique_ptr<GameObject> object);

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
