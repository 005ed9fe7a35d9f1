/*
 * Steps through STEP_SECONDS on unscaled time, showing or hiding a logo at each step's end and
 * loading the next scene after the last.
 */
#include "game/landing/SplashScreenHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/views/View.h"

namespace landing {

void SplashScreenHandler::Start() {
    if (engine::views::View* bg = blackBg.Get()) {
        bg->Show(false);
    }
}

// Steps: 0 black, 1 first logo, 2 black, 3 second logo, 4 black, then the next scene.
void SplashScreenHandler::Update() {
    elapsed_ += time().unscaledDeltaTime();
    const int steps = static_cast<int>(STEP_SECONDS.size());
    // A loop, so a long frame skips no step: after 2.0 s, 0.3 and 1.6 are taken off, the first
    // logo is shown and hidden, and 0.1 s carries over.
    while (step_ < steps && elapsed_ >= STEP_SECONDS[step_]) {
        elapsed_ -= STEP_SECONDS[step_];
        ++step_;
        engine::views::View* logo = step_ == 1 || step_ == 2 ? velmora.Get() : corvina.Get();
        if (logo == nullptr) {
            continue;
        }
        if (step_ == 1 || step_ == 3) {
            logo->Show(true);
        } else if (step_ == 2 || step_ == 4) {
            logo->Hide(true);
        }
    }
    if (step_ == steps) {
        // Moves past the end so the scene is requested only once.
        step_ = steps + 1;
        NextScene();
    }
}

void SplashScreenHandler::NextScene() {
    engine().LoadScene(nextScene);
}

}  // namespace landing
