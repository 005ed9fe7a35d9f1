#include "engine/views/UiPlatform.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine::views {

UiPlatform::UiPlatform(Engine& engine, const FontMetrics& fonts, Vec2 screenSize)
    : ui(input, fonts, screenSize) {
    InstallInputSystem(engine, input);
    ui.Install(engine);
    popups.Install(engine, input);
    tweens.Install(engine);
}

UiPlatform::~UiPlatform() {
    // Tweens hold callbacks into views; none may run once the platform is going.
    tweens.KillAll();
}

}  // namespace engine::views
