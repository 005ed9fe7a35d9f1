/*
 * Writes the navigator's view names as a JSON object, which stays empty when no scene is active or
 * the scene has no navigator.
 */
#include "apps/quorvale/gallery/GalleryState.h"

#include <nlohmann/json.hpp>

#include "apps/quorvale/gallery/GalleryNavigator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace gallery {

std::string GalleryState::StateJson() const {
    nlohmann::json state = nlohmann::json::object();
    engine::Scene* scene = engine_.activeScene();
    if (scene == nullptr) {
        return state.dump();
    }
    if (auto* navigator = scene->FindComponent<GalleryNavigator>(true)) {
        const auto names = navigator->StackNames();
        state["viewStack"] = names;
        // An empty stack gives null, since back() must not be called on an empty vector.
        state["screen"] = names.empty() ? nlohmann::json(nullptr) : nlohmann::json(names.back());
    }
    return state.dump();
}

}  // namespace gallery
