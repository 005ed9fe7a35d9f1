/*
 * Creates, searches and hands over the object trees of one scene. Searches run depth first,
 * testing an object before its children and the roots in order. Ownership moves in and out through
 * Detach and AdoptRoot, which Transform::SetParent uses when an object stops or starts being a
 * root.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {
namespace {

// Indexing and rereading the size lets visit append children during the walk. Removing an earlier
// sibling would shift the list and skip an object.
void Walk(GameObject& object, const std::function<void(GameObject&)>& visit) {
    visit(object);
    for (std::size_t i = 0; i < object.children().size(); ++i) {
        Walk(*object.children()[i], visit);
    }
}

GameObject* FindIn(GameObject& object, std::string_view name, bool includeInactive) {
    // An inactive object hides its whole subtree, so an active child under it is not found either.
    if (!includeInactive && !object.activeSelf()) {
        return nullptr;
    }
    if (object.name() == name) {
        return &object;
    }
    for (const auto& child : object.children()) {
        if (GameObject* found = FindIn(*child, name, includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name) {
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
    // The object lives on the heap, so this reference survives later growth of roots_.
    GameObject& ref = *object;
    roots_.push_back(std::move(object));
    return ref;
}

GameObject* Scene::Find(std::string_view name, bool includeInactive) const {
    for (const auto& root : roots_) {
        if (GameObject* found = FindIn(*root, name, includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindAll(std::string_view name, bool includeInactive) const {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject& o) {
        if (o.name() == name && (includeInactive || o.activeInHierarchy())) {
            out.push_back(&o);
        }
    });
    return out;
}

// "Canvas/Top Bar/Back" matches the root "Canvas" and passes "Top Bar/Back" to Transform::Find. If
// that fails, later roots of the same name are tried too.
GameObject* Scene::FindByPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name() != rootName) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root.get();
        }
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject& o) {
        if (o.tag() == tag && (includeInactive || o.activeInHierarchy())) {
            out.push_back(&o);
        }
    });
    return out;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        Walk(*roots_[i], visit);
    }
}

// Returns null when the object is not a root of this scene. The object's scene_ still points here
// afterwards, until the new owner changes it.
std::unique_ptr<GameObject> Scene::Detach(GameObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(),
                           [&root](const auto& candidate) { return candidate.get() == &root; });
    if (it == roots_.end()) {
        return nullptr;
    }
    std::unique_ptr<GameObject> out = std::move(*it);
    roots_.erase(it);
    return out;
}

// Needs a non-null object whose parent_ is already cleared, since only scene_ is rewritten, for
// the object and all its descendants.
void Scene::AdoptRoot(std::unique_ptr<GameObject> object) {
    std::vector<GameObject*> stack{object.get()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = this;
        for (auto& child : o->children_) {
            stack.push_back(child.get());
        }
    }
    roots_.push_back(std::move(object));
}

}  // namespace engine
