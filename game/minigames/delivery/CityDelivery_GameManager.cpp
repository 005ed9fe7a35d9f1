/*
 * Runs the life of a delivery round: its clock, score, pausing, and the reset that records a
 * result and puts the city back. Enabling leaves the game frozen until startGame lets time run. A
 * timed round ends when Update sees the limit reached, whereas the first-ever round has no clock
 * and ends by number of deliveries. Either way the UI is told to end the game, or gameReset runs
 * directly when there is no UI. Pausing goes through pauseGame, which keeps time scale, playing
 * flag and muting in step.
 */
#include "game/minigames/delivery/CityDelivery_GameManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/PreferenceStore.h"
#include "game/board/BoardLinks.h"
#include "game/content/Enumerations.h"
#include "game/minigames/TypeCMiniGame.h"
#include "game/minigames/delivery/AICarSettings.h"
#include "game/minigames/delivery/CityDelivery_SoundManager.h"
#include "game/minigames/delivery/CityDelivery_UIManager.h"
#include "game/minigames/delivery/DeliveryRandom.h"
#include "game/minigames/delivery/FoodManage.h"
#include "game/minigames/delivery/MiniMapSetting.h"
#include "game/minigames/delivery/PlayerMovement.h"
#include "game/minigames/delivery/Sound_TrackManager.h"

namespace delivery {

engine::Handle<CityDelivery_GameManager> CityDelivery_GameManager::instance;

namespace {

// The clock ticks over the last seconds of a timed run.
constexpr float TICKING_FROM = 5;

}  // namespace

void CityDelivery_GameManager::Awake() {
    // An existing instance is kept here, while OnEnable takes the slot unconditionally, so the
    // manager enabled last is the current one.
    if (!instance) {
        instance = this;
    }
}

void CityDelivery_GameManager::OnDestroy() {
    // A manager that has already been replaced must not clear its successor's entry.
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

void CityDelivery_GameManager::OnEnable() {
    instance = this;
    currentScore = 0;
    endEventSent = false;
    // Without a preference store, every enabling counts as a first time.
    isFirstTime = prefs == nullptr || !prefs->HasKey(NOT_FIRST_KEY);
    if (prefs != nullptr && prefs->HasKey(HIGH_SCORE_KEY)) {
        highScore = prefs->GetInt(HIGH_SCORE_KEY);
    }
    engine().time().SetTimeScale(0);
    isPlaying = false;
    if (CityDelivery_SoundManager* sounds = CityDelivery_SoundManager::instance.Get()) {
        sounds->Activate();
    }
    DeliveryRandom().Seed(static_cast<std::uint64_t>(time().time()));
}

float CityDelivery_GameManager::timeLeft() const {
    // The last frame can carry the clock past the limit: 60.02 of 60 seconds shows as 0, not as a
    // negative time.
    return std::max(0.0f, timeLimit - timePassed);
}

void CityDelivery_GameManager::Update() {
    if (isFirstTime || !isPlaying) {
        return;
    }
    timePassed += static_cast<float>(time().deltaTime());
    // With a limit of 60 this holds once more than 55 seconds have passed, and the sound is
    // requested again on each such frame.
    if (timeLimit - timePassed < TICKING_FROM) {
        if (CityDelivery_SoundManager* sounds = CityDelivery_SoundManager::instance.Get()) {
            if (Sound_TrackManager* t = sounds->time_track.Get()) {
                t->PlayAudio_Normal(sounds->TimeEndingUp, true, 0.5f);
                t->coolingDownTime = 6;
            }
        }
    }
    if (timePassed >= timeLimit) {
        if (CityDelivery_UIManager* ui = uiManager.Get()) {
            ui->EndGame();
        } else {
            gameReset();
        }
    }
}

void CityDelivery_GameManager::pauseGame(bool paused) {
    engine().time().SetTimeScale(paused ? 0 : 1);
    isPlaying = !paused;
    if (CityDelivery_SoundManager* sounds = CityDelivery_SoundManager::instance.Get()) {
        sounds->muteAllGame(paused);
    }
}

void CityDelivery_GameManager::startGame() {
    timePassed = 0;
    currentScore = 0;
    // The flag ends up true, since pauseGame(false) sets it along with the time scale.
    isPlaying = false;
    pauseGame(false);
}

void CityDelivery_GameManager::completeOrder() {
    currentScore += 1;
    // The fifth delivery ends the first round, as the score has just been raised from 4 to 5.
    if (isFirstTime && currentScore > 4) {
        if (CityDelivery_UIManager* ui = uiManager.Get()) {
            ui->EndGame();
        } else {
            gameReset();
        }
        if (prefs != nullptr) {
            prefs->SetString(NOT_FIRST_KEY, "true");
            prefs->Flush();
        }
        // Cleared after the ending above, so a direct gameReset still sees a first round and
        // neither stores its score nor reports it.
        isFirstTime = false;
        if (TypeCMiniGame* link = typeC.Get()) {
            link->SetL2ContentSeen();
        }
    }
}

void CityDelivery_GameManager::gameReset() {
    if (!isFirstTime) {
        // Equalling the high score does not count as beating it.
        bool beaten = false;
        if (currentScore > highScore) {
            highScore = currentScore;
            if (prefs != nullptr) {
                prefs->SetInt(HIGH_SCORE_KEY, highScore);
                prefs->Flush();
            }
            beaten = true;
        }
        if (TypeCMiniGame* link = typeC.Get()) {
            link->SetL2ContentSeen();
        }
        // One end event is sent per enabling: OnEnable clears the flag, startGame does not.
        if (!endEventSent) {
            if (reports != nullptr) {
                reports->TrackCustomPFEvent(Enumerations::CustomEventEnum::MINIGAME_ENDS,
                                            {{"TileID", std::string(DELIVERY_TILE)},
                                             {"Level", std::string("L2")},
                                             {"Pass/Fail", currentScore > 0},
                                             {"HighScoreBeaten", beaten}});
            }
            endEventSent = true;
        }
    }
    // The score may be cleared only now, after the high score and the event have used it.
    timePassed = 0;
    currentScore = 0;
    isPlaying = false;
    pauseGame(true);
    if (FoodManage* food = FoodManage::instance.Get()) {
        food->resetStatus();
    }
    if (MiniMapSetting* map = MiniMapSetting::instance.Get()) {
        map->BackToNormal();
    }
    if (PlayerMovement* rider = player.Get()) {
        rider->reset();
    }
    for (const auto& car : cars) {
        // Handles to cars that are gone test false and are skipped.
        if (car) {
            car->reset();
        }
    }
    if (CityDelivery_SoundManager* sounds = CityDelivery_SoundManager::instance.Get()) {
        sounds->resetSound();
    }
}

void CityDelivery_GameManager::exitToBoard() {
    if (TypeCMiniGame* link = typeC.Get()) {
        link->DeactivateMinigame();
    } else {
        engine::Log::Warning("The delivery game has no content view to return to");
    }
}

// Leaving in mid-round takes the normal reset path, so outside the first round the score so far
// can still set a high score and the end event goes out if it has not yet.
void CityDelivery_GameManager::HandleExitGame() {
    if (CityDelivery_SoundManager* sounds = CityDelivery_SoundManager::instance.Get()) {
        sounds->deActivate();
    }
    gameReset();
}

}  // namespace delivery
