/*
 * Looks up views and named buttons by walking the engine's scenes and their objects on each call,
 * with no index kept between calls. FindView filters the list AllViews collects, while FindButton
 * does its own walk; both need category and name to match exactly and take the first hit.
 */
#include "engine/views/ViewDirectory.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/views/NamedButton.h"
#include "engine/views/Popup.h"
#include "engine/views/View.h"

namespace engine::views {

std::vector<View*> AllViews(const Engine& engine) {
    std::vector<View*> out;
    engine.ForEachScene([&out](Scene& scene) {
        scene.ForEachObject([&out](GameObject& object) {
            for (View* v : object.GetComponents<View>()) {
                out.push_back(v);
            }
        });
    });
    return out;
}

View* FindView(const Engine& engine, std::string_view category, std::string_view name) {
    for (View* v : AllViews(engine)) {
        // A view whose object is already pending destruction is passed over, so a later live view
        // with the same category and name can be found instead.
        if (v->category == category && v->viewName == name && !v->gameObject().pendingDestroy()) {
            return v;
        }
    }
    Log::Error("View not found: \"" + std::string(category) + "\" / \"" + std::string(name) + "\"");
    return nullptr;
}

ui::Button* FindButton(const Engine& engine, std::string_view category, std::string_view name) {
    ui::Button* found = nullptr;
    engine.ForEachScene([&](Scene& scene) {
        scene.ForEachObject([&](GameObject& object) {
            // Returning skips only this object, not the rest of the walk, so this check keeps a
            // later match from replacing the first.
            if (found != nullptr) {
                return;
            }
            if (auto* named = object.GetComponent<NamedButton>();
                named != nullptr && named->category == category && named->buttonName == name) {
                found = object.GetComponent<ui::Button>();
            }
        });
    });
    if (found == nullptr) {
        Log::Error("Button not found: \"" + std::string(category) + "\" / \"" + std::string(name) +
                   "\"");
    }
    return found;
}

}  // namespace engine::views
