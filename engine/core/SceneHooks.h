#pragma once
// What a scene, or a root object inside one (a minigame's world inside the board's scene),
// brings for the app and the automation driver:
//   - `renderWorld`: draws its world into the frame, under the UI;
//   - `worldView`: where its objects show on screen, for the driver's `click`;
//   - `state`: what the driver's `state` answers beside the engine's own fields.
// A scene builder adds this component to one of the objects it builds and fills it. While the
// component is enabled and active in the hierarchy it is one of the engine's hooks, and the most
// recently enabled is the current one (`Engine::currentHooks()`): a minigame root that is shown
// inside the board's scene takes over, and the board's hooks are current again once it is
// hidden. A scene change disables its hooks with its objects, so the hooks follow the scene.
// The app draws through the current hooks every frame; the driver asks at every command.
//
// Any field may stay empty (nothing drawn, no world objects to press, only the engine's state
// fields). The hooks share ownership of their world view and state provider, which live as
// long as the component.
//
//     auto& hooks = root.AddComponent<engine::SceneHooks>();
//     hooks.renderWorld = [renderer](engine::DrawList& d, const engine::FontMetrics& f) { ... };
//     hooks.worldView = std::make_shared<BoardWorldView>();
//     hooks.state = std::make_shared<GameStateSnapshot>();

#include <functional>
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class DrawList;
class FontMetrics;

namespace driver {
class StateProvider;
class WorldView;
}  // namespace driver

class SceneHooks : public Component {
public:
    using RenderWorld = std::function<void(DrawList& frame, const FontMetrics& fonts)>;

    RenderWorld renderWorld;
    std::shared_ptr<const driver::WorldView> worldView;
    std::shared_ptr<const driver::StateProvider> state;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
