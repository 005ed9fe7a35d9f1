/*
 * Keeps a step's look in line with its completion. The two setters swap the marker's sprite and
 * either the picture and lock or the button, and LateUpdate then works out the caption's strength
 * from the flag and the button. Caption text is written by SetContent, for a price, and by
 * ShowLockedHint, whose coroutine later puts the earlier text back.
 */
#include "game/screens/TileTierItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/GameVariables.h"

// A level tier's marker only changes sprite, while a sub-tier's is shown or hidden as well.
// Setting isCompleted matters to LateUpdate: the button goes dead here too, and without the flag a
// finished step would be faded like a waiting one.
void TileTierItem::SetTierDone() {
    isCompleted = true;
    if (engine::ui::Image* m = marker.Get()) {
        m->sprite = doneSprite;
        if (!isLevelTier) {
            m->gameObject().SetActive(true);
        }
    }
    if (isLevelTier) {
        if (engine::ui::Image* image = mainImage.Get()) {
            image->gameObject().SetActive(true);
        }
        if (engine::ui::Image* lock = lockImage.Get()) {
            lock->gameObject().SetActive(false);
        }
    } else if (engine::ui::Button* b = button.Get()) {
        b->SetInteractable(false);
    }
}

// Opens a sub-tier's button without looking at prereq, so a caller that wants the step to wait has
// to switch the button off after this call.
void TileTierItem::SetTierUnDone() {
    isCompleted = false;
    if (engine::ui::Image* m = marker.Get()) {
        m->sprite = undoneSprite;
        if (!isLevelTier) {
            m->gameObject().SetActive(false);
        }
    }
    if (isLevelTier) {
        if (engine::ui::Image* image = mainImage.Get()) {
            image->gameObject().SetActive(false);
        }
        if (engine::ui::Image* lock = lockImage.Get()) {
            lock->gameObject().SetActive(true);
        }
    } else if (engine::ui::Button* b = button.Get()) {
        b->SetInteractable(true);
    }
}

void TileTierItem::LateUpdate() {
    engine::ui::Text* caption = mainText.Get();
    const engine::ui::Button* b = button.Get();
    if (isLevelTier || caption == nullptr || b == nullptr) {
        return;
    }
    // The alpha is read once because the faded value is written back to the same field. Fading
    // from the current value would shrink it on each pass: 1, 0.4, 0.16.
    if (captionAlpha_ < 0) {
        captionAlpha_ = caption->color.a;
    }
    const bool waiting = !isCompleted && !b->IsInteractable();
    caption->color.a = waiting ? captionAlpha_ * LOCKED_CAPTION_ALPHA : captionAlpha_;
}

void TileTierItem::SetText(const std::string& s) {
    if (engine::ui::Text* text = mainText.Get()) {
        text->SetText(s);
    }
}

void TileTierItem::SetContent(const GameVariables& gv) {
    if (!variableContent || isLevelTier) {
        return;
    }
    // A level outside 0 to 2 leaves the caption as it was.
    if (level == 0) {
        SetText("ACQUIRE Q$" + std::to_string(gv.AcquisitionCost()));
    } else if (level == 1 || level == 2) {
        SetText("UPGRADE Q$" + std::to_string(gv.GetUpgradeCost(level)));
    }
}

void TileTierItem::ShowLockedHint(const std::string& hint) {
    engine::ui::Text* caption = mainText.Get();
    if (caption == nullptr) {
        return;
    }
    // During a running hint the caption holds hint text, so the one saved at the first tap is
    // kept. Taps at 0 s and 1 s bring the original back at 3.5 s.
    if (!hintRoutine_.running()) {
        captionBeforeHint_ = caption->text();
    }
    // The earlier restore would otherwise cut the new hint short.
    StopRoutine(hintRoutine_);
    caption->SetText(hint);
    if (engine::ui::Image* lock = lockImage.Get()) {
        engine::Transform& t = lock->transform();
        engine::KillTweens(t, true);
        // Quick taps would otherwise start the next jump from a half-grown lock.
        t.SetLocalScale({1, 1, 1});
        engine::TweenRef up = engine::Scale(t, 1.35f, 0.12);
        up->SetEase(engine::Ease::OutQuad);
        engine::TweenRef down = engine::Scale(t, 1.0f, 0.3);
        down->SetEase(engine::Ease::OutBack);
        auto jump = engine::Sequence::Create();
        jump->Append(up);
        jump->Append(down);
        jump->SetTarget(&t, t.gameObject().lifeToken());
    }
    hintRoutine_ = StartRoutine(RestoreCaption(captionBeforeHint_));
}

// The caption is passed by value so the coroutine keeps its own copy across the wait. The text is
// looked up again afterwards because it may be gone by then.
engine::Routine TileTierItem::RestoreCaption(std::string caption) {
    co_await engine::WaitSeconds(HINT_SECONDS);
    if (engine::ui::Text* text = mainText.Get()) {
        text->SetText(caption);
    }
}
