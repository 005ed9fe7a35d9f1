#pragma once
// The UI gallery scene ("Gallery"): one view per widget kind over a menu, a view stack with a
// back button, popups made from templates (a button queues two of them), a tween showcase,
// rich text with the currency sprite and a link, sliders, toggles, input fields and a button
// under an input blocker. It is how we look at the UI platform, and what the driver tests
// drive. Object names are what those tests look up.
//
// The app registers it with `RegisterGalleryScene` (quorvale --scene Gallery); the scene
// registers its popup templates with the popup manager when it is built.

#include "engine/core/Engine.h"

namespace engine::views {
class PopupManager;
}

namespace gallery {

inline constexpr const char* SCENE_NAME = "Gallery";
inline constexpr const char* VIEW_CATEGORY = "Gallery";

void RegisterGalleryScene(engine::SceneRegistry& scenes, engine::views::PopupManager& popups);
void BuildGallery(engine::Scene& scene, engine::views::PopupManager& popups);
// Shows every widget view at once, stacked (the benchmark's busiest frame).
void ShowAllGalleryViews(engine::Scene& scene);

}  // namespace gallery
