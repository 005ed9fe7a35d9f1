/*
 * Fills the scene registry and the sprite library before any scene runs. The session's ready-made
 * settings are handed on group by group, so it must be fully built first.
 */
#include "game/scenes/GameScenes.h"

#include "engine/core/Engine.h"
#include "game/minigames/delivery/CityArt.h"
#include "game/scenes/AccountPanelScene.h"
#include "game/scenes/BoardScreensScene.h"
#include "game/scenes/FrameworkDemoScene.h"
#include "game/scenes/GameSession.h"
#include "game/scenes/LandingScenes.h"

namespace scenes {

void RegisterGameScenes(engine::SceneRegistry& scenes, engine::views::PopupManager& popups,
                        const GameSession& session) {
    // The game starts on the splash, which leads to the landing page.
    RegisterLandingScenes(scenes, popups, session.landingSettings());
    // Scenes from here on are reached by name, so among themselves their order sets no start
    // scene.
    RegisterAccountPanelScene(scenes, session.accountPanelSettings());
    RegisterBoardScreensScene(scenes, popups, session.boardSettings());
    RegisterFrameworkDemoScenes(scenes, session.frameworkSettings());
    scenes.Register(EMPTY_SCENE_NAME, [](engine::Scene&) {});
}

void RegisterGameArt(engine::SpriteLibrary& sprites) {
    delivery::RegisterCityArt(sprites);
}

}  // namespace scenes
