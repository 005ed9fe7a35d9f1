#pragma once
// The minigame framework's demo, a game of four scenes on the framework's own scene flow:
//   "FrameworkDemo"  the start scene: the application manager reads the enciphered settings
//                    file and opens the gameplay scene behind the loading screen (circle)
//   "FrameworkMain"  the main menu: Play opens the gameplay scene again
//   "FrameworkGame"  gameplay: the settings record and its file, a pooled cup to spawn, the
//                    popup stack (menu, oops, pause) and buttons for the other scenes
//   "FrameworkMap1"  a map scene loaded on top of the gameplay scene and removed again
// Run it with `quorvale --scene FrameworkDemo`. The objects' names are what the driver and its
// tests click.
//
// The settings name the folders the framework needs; they must outlive the scenes.

#include <filesystem>

#include "engine/core/Engine.h"

namespace scenes {

inline constexpr const char* FRAMEWORK_DEMO_SCENE = "FrameworkDemo";
inline constexpr const char* FRAMEWORK_MAIN_SCENE = "FrameworkMain";
inline constexpr const char* FRAMEWORK_GAME_SCENE = "FrameworkGame";
inline constexpr const char* FRAMEWORK_MAP_SCENE = "FrameworkMap1";

struct FrameworkDemoSettings {
    // Where the key phrase's shipped default lives.
    std::filesystem::path assetFolder;
    // The persistent data folder: the settings file goes there.
    std::filesystem::path dataFolder;
};

void RegisterFrameworkDemoScenes(engine::SceneRegistry& scenes,
                                 const FrameworkDemoSettings& settings);

}  // namespace scenes
