#pragma once
// The game's program: parses its flags, opens the window (or runs headless), starts the audio
// and the backend, registers the game's scenes and runs the frame loop (or the automation
// driver) until the player, the driver or a signal quits. `main` is one call to it; a test
// program adds scenes of its own through `extraScenes`.

#include <functional>

namespace engine {
class SceneRegistry;
}
namespace engine::views {
class PopupManager;
}

// Registers further scenes after the game's own.
using ExtraScenes = std::function<void(engine::SceneRegistry&, engine::views::PopupManager&)>;

// Returns the process's exit code.
int RunGame(int argc, char** argv, const ExtraScenes& extraScenes = {});
