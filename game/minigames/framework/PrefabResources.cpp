#include "game/minigames/framework/PrefabResources.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/minigames/framework/LogSystem.h"

namespace framework {

engine::GameObject& Prefab::Instantiate(engine::Scene& scene, engine::GameObject* parent,
                                        engine::Vec3 position, engine::Vec3 rotation) const {
    engine::GameObject& object =
        parent != nullptr ? parent->CreateChild(name) : scene.CreateObject(name);
    object.transform().SetPosition(position);
    object.transform().SetEulerAngles(rotation);
    if (build) {
        build(object);
    }
    return object;
}

std::map<std::string, Prefab, std::less<>>& PrefabResources::Table() {
    static std::map<std::string, Prefab, std::less<>> table;
    return table;
}

void PrefabResources::Register(std::string path, Prefab prefab) {
    Table().insert_or_assign(std::move(path), std::move(prefab));
}

const Prefab* PrefabResources::Load(std::string_view path) {
    const auto it = Table().find(path);
    if (it == Table().end()) {
        LogSystem::LogError("No resource at \"" + std::string(path) + "\"");
        return nullptr;
    }
    return &it->second;
}

void PrefabResources::Reset() {
    Table().clear();
}

}  // namespace framework
