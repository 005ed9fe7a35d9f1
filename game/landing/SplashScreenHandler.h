#pragma once
// The splash: a black background, then our two logos one after the other (each fades in, holds
// and fades out), then "LandingScene" loads. Time is unscaled, so the sequence takes the same
// while the game's time scale is changed. Nothing else runs here.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::views {
class View;
}

namespace landing {

inline constexpr const char* SPLASH_SCENE_NAME = "SplashScene";

class SplashScreenHandler : public engine::Component {
public:
    static constexpr double LOGO_SECONDS = 1.6;  // each logo's time on screen, fades included
    static constexpr double GAP_SECONDS = 0.3;   // black before, between and after the logos
    // The sequence's steps: black, first logo, black, second logo, black.
    static constexpr std::array<double, 5> STEP_SECONDS = {GAP_SECONDS, LOGO_SECONDS, GAP_SECONDS,
                                                           LOGO_SECONDS, GAP_SECONDS};

    engine::Handle<engine::views::View> blackBg;
    engine::Handle<engine::views::View> velmora;
    engine::Handle<engine::views::View> corvina;
    std::string nextScene = "LandingScene";

    // Loads the next scene (the end of the sequence).
    void NextScene();
    // The whole sequence, in seconds.
    static constexpr double TotalSeconds() {
        double total = 0;
        for (const double seconds : STEP_SECONDS) {
            total += seconds;
        }
        return total;
    }

protected:
    void Start() override;
    void Update() override;

private:
    double elapsed_ = 0;
    int step_ = 0;
};

}  // namespace landing
