#pragma once
// The framework's popups: each a component on its popup's object under the popups' canvas,
// shown by switching the object on and hidden by its own animation. Switched on, a popup joins
// the process-wide stack (BackgroundPopup), fades in over 0.35 s and grows from 0.15 to full
// size over 0.45 s (in-out back); turned off, it leaves the stack and shrinks to nothing over
// 0.65 s (in-out back) while fading out over 0.4 s (out sine), and its object is switched off at
// the end. `hideOnBackground` lets a tap on the darkened background close it.
//
// The popup's object carries a RectTransform and a CanvasGroup (fades, and blocks touches while
// it is open).

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace framework {

enum class PopupType { OOPS_POPUP = 0, MENU_POPUP = 1, PAUSE_POPUP = 2 };

class PopupManager;

class PopupUIComponent : public engine::Component {
public:
    static constexpr double FADE_IN_SECONDS = 0.35;
    static constexpr double GROW_SECONDS = 0.45;
    static constexpr float GROW_FROM = 0.15f;
    static constexpr double SHRINK_SECONDS = 0.65;
    static constexpr double FADE_OUT_SECONDS = 0.4;

    engine::Handle<engine::GameObject> popup;
    bool hideOnBackground = true;
    PopupType popupType = PopupType::OOPS_POPUP;
    engine::Handle<engine::ui::RectTransform> rect;
    engine::Handle<engine::ui::CanvasGroup> canvasGroup;
    float heightHide = 0;

    virtual void HidePopup();
    virtual void ShowPopup();
    // Stops taking touches and closes the top popup of the stack (whichever popup asks).
    virtual void TurnoffPopup();
    virtual void SetupTime() {}

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

    void StopAnimations();
};

// The minigame's menu: start or leave.
class MenuPopup : public PopupUIComponent {
public:
    std::function<void()> actionStartGame;
    std::function<void()> actionExitGame;

    void SetupAction(std::function<void()> actionStart, std::function<void()> actionExit) {
        actionStartGame = std::move(actionStart);
        actionExitGame = std::move(actionExit);
    }
    // Turns the popup off, then runs the start action.
    virtual void StartGame();
    // Runs the exit action; the popup stays.
    virtual void ExitToBoard();
};

// Something went wrong: try again or leave.
class OopsPopup : public PopupUIComponent {
public:
    std::function<void()> actionRefresh;
    std::function<void()> actionExit;

    void Setup(std::function<void()> refresh, std::function<void()> exit) {
        actionRefresh = std::move(refresh);
        actionExit = std::move(exit);
    }
    // Turns the popup off, then runs the refresh action.
    virtual void RefreshStep();
    // Runs the exit action; the popup stays.
    virtual void Exit();
};

class PausePopup : public PopupUIComponent {
public:
    engine::Handle<PopupManager> popupManager;

    virtual void ResumeGame() { TurnoffPopup(); }

protected:
    void Awake() override { PopupUIComponent::Awake(); }

public:
    void ShowPopup() override { PopupUIComponent::ShowPopup(); }
    void TurnoffPopup() override { PopupUIComponent::TurnoffPopup(); }
};

}  // namespace framework
