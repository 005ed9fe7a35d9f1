#pragma once
// The run of the delivery game: shown, waiting at the start panel, playing (60 seconds, or the
// practice run of five deliveries the first time a device plays), paused, ended, reset and
// left. It keeps the score and the high score ("highscore" in the preference store), marks the
// tile's level-2 content seen through the root's TypeCMiniGame, and reports the run once per
// showing (MINIGAME_ENDS). Pausing is the engine's time scale. The first one made is
// `instance`; it holds handles to the rider, the cars and the panels, and non-owning pointers
// to the preference store and the reports, which outlive it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class PreferenceStore;
}
class GameReports;
class TypeCMiniGame;

namespace delivery {

class AICarSettings;
class CityDelivery_UIManager;
class PlayerMovement;

inline constexpr const char* NOT_FIRST_KEY = "notFirst";
inline constexpr const char* HIGH_SCORE_KEY = "highscore";
inline constexpr const char* DELIVERY_TILE = "F5";

class CityDelivery_GameManager : public engine::Component {
public:
    static engine::Handle<CityDelivery_GameManager> instance;

    bool isFirstTime = true;
    int highScore = 0;
    int currentScore = 0;
    bool isPlaying = false;
    float timePassed = 0;
    float timeLimit = 60;
    std::vector<engine::Handle<AICarSettings>> cars;
    engine::Handle<PlayerMovement> player;
    bool endEventSent = false;

    engine::PreferenceStore* prefs = nullptr;
    GameReports* reports = nullptr;
    engine::Handle<CityDelivery_UIManager> uiManager;
    engine::Handle<TypeCMiniGame> typeC;

    // The exit button: asks the content view to close the minigame.
    void exitToBoard();
    // Once the fader covers the way back: the sound off, the run scored and reset.
    void HandleExitGame();
    void pauseGame(bool paused);
    void startGame();
    void completeOrder();
    void gameReset();
    // Seconds left of a timed run.
    float timeLeft() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace delivery
