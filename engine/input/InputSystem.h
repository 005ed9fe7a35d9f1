#pragma once
// Polls the input queue once per frame: adds the Stage::Input system that turns what was fed
// since the last frame into the frame's input. Install it before anything else that reads
// input in that stage (the UI's pointer dispatch).

namespace engine {

class Engine;
class InputQueue;

void InstallInputSystem(Engine& engine, InputQueue& input);

}  // namespace engine
