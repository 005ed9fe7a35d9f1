/*
 * Turns the panels' buttons into calls on the game manager and writes the run's state back to the
 * HUD. It keeps no copy of the score or the time: Update reads them from the manager each frame,
 * and EndGame reads them once for its text. A missing panel, label, sound or manager is passed
 * over, so a partly wired scene still runs. EndGame shows the result first and resets the run
 * last.
 */
#include "game/minigames/delivery/CityDelivery_UIManager.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/minigames/delivery/CityDelivery_GameManager.h"
#include "game/minigames/delivery/CityDelivery_SoundManager.h"
#include "game/minigames/delivery/Sound_TrackManager.h"

namespace delivery {

engine::Handle<CityDelivery_UIManager> CityDelivery_UIManager::instance;

namespace {

void Show(const engine::Handle<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(on);
    }
}

void ButtonSound() {
    if (CityDelivery_SoundManager* sounds = CityDelivery_SoundManager::instance.Get()) {
        if (Sound_TrackManager* t = sounds->ui_sfx_track.Get()) {
            t->PlayAudio_Normal(sounds->buttonSound, false);
        }
    }
}

// The practice run ends on this delivery.
constexpr int PRACTICE_DELIVERIES = 5;

}  // namespace

void CityDelivery_UIManager::Awake() {
    if (!instance) {
        instance = this;
    }
}

void CityDelivery_UIManager::OnDestroy() {
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

// Every showing begins at the start panel, whatever panel was open when the game was last left.
void CityDelivery_UIManager::OnEnable() {
    Show(Starting, true);
    Show(OptionPanel, false);
    Show(EndGamePanel, false);
}

void CityDelivery_UIManager::StartButton() {
    ButtonSound();
    Show(Starting, false);
    if (CityDelivery_GameManager* game = CityDelivery_GameManager::instance.Get()) {
        game->startGame();
    }
}

void CityDelivery_UIManager::PauseTime() {
    ButtonSound();
    if (CityDelivery_GameManager* game = CityDelivery_GameManager::instance.Get()) {
        game->pauseGame(true);
    }
}

void CityDelivery_UIManager::ResumeTime() {
    ButtonSound();
    if (CityDelivery_GameManager* game = CityDelivery_GameManager::instance.Get()) {
        game->pauseGame(false);
    }
}

// The reset does not start a new run: the start panel comes back and StartButton does that.
void CityDelivery_UIManager::Restart() {
    ButtonSound();
    if (CityDelivery_GameManager* game = CityDelivery_GameManager::instance.Get()) {
        game->gameReset();
    }
    Show(Starting, true);
}

// The text depends on the finished run's score, on the high score from before it and on
// isFirstTime, so this must run before any of them is changed.
void CityDelivery_UIManager::EndGame() {
    CityDelivery_GameManager* game = CityDelivery_GameManager::instance.Get();
    if (game == nullptr) {
        return;
    }
    Show(GoodJobText, true);
    std::string text;
    if (game->isFirstTime) {
        text = "You have completed your\ndeliveries.";
    } else {
        text = "You have completed " + std::to_string(game->currentScore) +
               "\ndeliveries in 60 seconds.";
        // The comparison is strict, so equalling the record is not a new one: with a high score of
        // 9, a score of 12 gives the new-record line and its sound, while 9 gives the previous
        // high score. With no record yet and a score of 0, neither line is added.
        if (game->currentScore > game->highScore) {
            text += "\n\n<b>NEW HIGH SCORE!</b>";
            if (CityDelivery_SoundManager* sounds = CityDelivery_SoundManager::instance.Get()) {
                if (Sound_TrackManager* t = sounds->sfx_track.Get()) {
                    t->PlayAudio_Normal(sounds->HighScore, false);
                }
            }
        } else if (game->highScore != 0) {
            text += "\n\nYour previous high score was: " + std::to_string(game->highScore);
        }
    }
    if (engine::ui::Text* label = EndGameTxt.Get()) {
        label->SetText(text);
    }
    Show(EndGamePanel, true);
    // The new text can change the size of the panel's content, so the layout of its first child is
    // rebuilt now, with the panel already active, instead of waiting for a later pass.
    if (engine::GameObject* panel = EndGamePanel.Get()) {
        if (engine::Transform* first = panel->transform().GetChild(0)) {
            if (auto* rect = first->gameObject().GetComponent<engine::ui::RectTransform>()) {
                engine::ui::ForceRebuildLayoutImmediate(*rect);
            }
        }
    }
    game->gameReset();
}

void CityDelivery_UIManager::Update() {
    const CityDelivery_GameManager* game = CityDelivery_GameManager::instance.Get();
    if (game == nullptr) {
        return;
    }
    if (engine::ui::Text* clock = clockText.Get()) {
        if (game->isFirstTime) {
            clock->SetText("Practice run");
        } else {
            // Rounding up keeps a started second on the clock: 59.2 seconds left reads 1:00, 8.3
            // reads 0:09 and 0.4 reads 0:01, so 0:00 appears only once the time is used up.
            const int left = static_cast<int>(std::ceil(game->timeLeft()));
            clock->SetText(std::to_string(left / 60) + ":" + (left % 60 < 10 ? "0" : "") +
                           std::to_string(left % 60));
        }
    }
    if (engine::ui::Text* score = scoreText.Get()) {
        // PRACTICE_DELIVERIES is local to this file and read only here, so changing it alters this
        // text and not when the practice run ends.
        score->SetText(game->isFirstTime ? std::to_string(game->currentScore) + " / " +
                                               std::to_string(PRACTICE_DELIVERIES)
                                         : std::to_string(game->currentScore) + " delivered");
    }
}

}  // namespace delivery
