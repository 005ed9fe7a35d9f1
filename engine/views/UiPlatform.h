#pragma once
// The UI platform in one piece, for the app and for scene tests: the input queue, the tween
// manager, the UI system and the popup manager, installed into an engine in the order the
// frame needs (Stage::Input: poll input, then pointer events on the UI, then the popups'
// back key; Stage::Animation: tweens). The drawing backend then calls `ui.Render(list)` in
// its Stage::Render system.
//
// Made after the Engine and destroyed before it; `fonts` must outlive it.

#include "engine/input/InputQueue.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"
#include "engine/views/PopupManager.h"

namespace engine::views {

class UiPlatform {
public:
    UiPlatform(Engine& engine, const FontMetrics& fonts, Vec2 screenSize = {540, 960});
    ~UiPlatform();
    UiPlatform(const UiPlatform&) = delete;
    UiPlatform& operator=(const UiPlatform&) = delete;

    InputQueue input;
    TweenManager tweens;
    ui::UiSystem ui;
    PopupManager popups;
};

}  // namespace engine::views
