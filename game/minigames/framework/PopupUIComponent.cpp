#include "game/minigames/framework/PopupUIComponent.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/minigames/framework/BackgroundPopup.h"

namespace framework {

void PopupUIComponent::Awake() {
    canvasGroup = gameObject().GetComponent<engine::ui::CanvasGroup>();
}

void PopupUIComponent::Start() {
    rect = gameObject().GetComponent<engine::ui::RectTransform>();
    if (engine::ui::RectTransform* r = rect.Get()) {
        if (engine::ui::RectTransform* parent = r->parentRect()) {
            heightHide = -0.5f * parent->layoutRect().h;
        }
    }
}

void PopupUIComponent::StopAnimations() {
    engine::KillTweens(transform());
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) {
        if (engine::ui::CanvasGroup* group = canvasGroup.Get()) {
            tweens->Kill(group);
        }
    }
}

void PopupUIComponent::OnEnable() {
    StopAnimations();
    BackgroundPopup::HideOnBackground = hideOnBackground;
    BackgroundPopup::AddPopupToStack(*this);
    ShowPopup();
    if (engine::ui::CanvasGroup* group = canvasGroup.Get()) {
        group->blocksRaycasts = true;
    }
}

void PopupUIComponent::ShowPopup() {
    StopAnimations();
    if (!rect) {
        rect = gameObject().GetComponent<engine::ui::RectTransform>();
    }
    if (engine::ui::RectTransform* r = rect.Get()) {
        r->anchoredPosition = {0, 0};
    }
    if (engine::ui::CanvasGroup* group = canvasGroup.Get()) {
        group->alpha = 0;
        engine::Fade(*group, 1, FADE_IN_SECONDS);
    }
    transform().SetLocalScale({GROW_FROM, GROW_FROM, 1});
    engine::Scale(transform(), 1.0f, GROW_SECONDS)->SetEase(engine::Ease::InOutBack);
}

void PopupUIComponent::HidePopup() {
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) {
        if (engine::ui::CanvasGroup* group = canvasGroup.Get()) {
            tweens->Kill(group);
        }
    }
    engine::Handle<engine::GameObject> self(gameObject());
    engine::Scale(transform(), 0.0f, SHRINK_SECONDS)
        ->SetEase(engine::Ease::InOutBack)
        .OnComplete([self] {
            if (engine::GameObject* o = self.Get()) {
                o->SetActive(false);
            }
        });
    if (engine::ui::CanvasGroup* group = canvasGroup.Get()) {
        engine::Fade(*group, 0, FADE_OUT_SECONDS)->SetEase(engine::Ease::OutSine);
    }
}

void PopupUIComponent::TurnoffPopup() {
    if (engine::ui::CanvasGroup* group = canvasGroup.Get()) {
        group->blocksRaycasts = false;
    }
    BackgroundPopup::RemovePopup();
}

void MenuPopup::StartGame() {
    TurnoffPopup();
    if (actionStartGame) {
        actionStartGame();
    }
}

void MenuPopup::ExitToBoard() {
    if (actionExitGame) {
        actionExitGame();
    }
}

void OopsPopup::RefreshStep() {
    TurnoffPopup();
    if (actionRefresh) {
        actionRefresh();
    }
}

void OopsPopup::Exit() {
    if (actionExit) {
        actionExit();
    }
}

}  // namespace framework
