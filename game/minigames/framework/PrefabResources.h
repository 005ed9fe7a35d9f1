#pragma once
// The project's templates of scene objects by resource path ("Prefabs/Step01/Cup"), which the
// pools make their objects from. A template is a builder: it fills a fresh object (named after
// the template) with its children and components. Registered by the scenes that use them;
// process-wide, read-only once registered. Main thread only.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace framework {

struct Prefab {
    std::string name;
    std::function<void(engine::GameObject&)> build;

    // A new object from the template under `parent` (a root of `scene` when null), placed at
    // the world position and Euler rotation given.
    engine::GameObject& Instantiate(engine::Scene& scene, engine::GameObject* parent,
                                    engine::Vec3 position, engine::Vec3 rotation) const;
};

class PrefabResources {
public:
    // Replaces a template of the same path.
    static void Register(std::string path, Prefab prefab);
    // nullptr (and a logged error) for a path nothing registered.
    static const Prefab* Load(std::string_view path);
    static void Reset();

private:
    static std::map<std::string, Prefab, std::less<>>& Table();
};

}  // namespace framework
