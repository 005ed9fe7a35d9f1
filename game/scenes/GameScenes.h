#pragma once
// Every scene of the game, registered by name in one place, one line each; the first one
// registered is where the game starts unless `--scene` names another. A scene brings its own
// hooks (what draws its world, its world view and its `state`: engine/core/SceneHooks.h), so
// the app needs to know no scene by name.

namespace engine {
class SceneRegistry;
class SpriteLibrary;
}  // namespace engine
namespace engine::views {
class PopupManager;
}

namespace scenes {

class GameSession;

// An empty scene, for tools and tests that want the engine without the game.
inline constexpr const char* EMPTY_SCENE_NAME = "Empty";

// The session and the popup manager must outlive the registry's scenes.
void RegisterGameScenes(engine::SceneRegistry& scenes, engine::views::PopupManager& popups,
                        const GameSession& session);

// The game's drawn art (atlases built at first use), registered with the display's library.
void RegisterGameArt(engine::SpriteLibrary& sprites);

}  // namespace scenes
