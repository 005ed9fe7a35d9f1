#pragma once
// The darkened background of the framework's popups (black at alpha 0.7), and the process-wide
// stack of open popups it stands behind. One background per scene, a sibling of its popups
// under their common parent; it keeps itself just behind the topmost popup and is switched off
// when the last one closes. A tap on it closes the top popup when that popup allows it (the flag
// of the popup opened last decides).
//
// Changes to the stack go through one queue, run in order:
//   AddPopupToStack  the popup to the front, the background on and just behind it
//   RemovePopup      the top popup hides (animated); 0.5 s later the new top comes to the front
//                    with the background behind it, or with none left the background goes
//
// The stack and the queue are process-wide, made afresh when a background is created. Handles
// throughout: a popup destroyed while open drops out. Main thread only.

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "game/minigames/framework/PopupUIComponent.h"

namespace framework {

class BackgroundPopup : public engine::Component {
public:
    static constexpr float BACKGROUND_ALPHA = 0.7f;
    static constexpr double FRONT_DELAY_SECONDS = 0.5;
    static constexpr double HIDE_ALL_GAP_SECONDS = 0.1;

    std::vector<engine::Handle<PopupUIComponent>> popupRefs;
    std::map<PopupType, engine::Handle<PopupUIComponent>> popupDics;

    static inline std::vector<engine::Handle<PopupUIComponent>> popups;
    static inline std::deque<std::function<void()>> actions;
    static inline engine::Handle<engine::GameObject> me;
    static inline std::size_t lastSiblingIndex = 0;
    static inline bool HideOnBackground = true;
    static inline bool isProcessing = false;

    static void AddPopupToStack(PopupUIComponent& popup);
    static void RemovePopup();
    static void PopAPopup();
    // Waits a frame, then closes every popup open at that moment, 0.1 s apart.
    static engine::Routine HideAllPopup();
    static std::size_t PopupCounter();
    static bool IsNullPopup() { return PopupCounter() == 0; }
    static void OverrideNewValueAlpha(float a);
    static void RestoreValueAlpha() { OverrideNewValueAlpha(BACKGROUND_ALPHA); }
    // The topmost open popup, or nullptr.
    static PopupUIComponent* Top();

    // Queued: switches the popup of that type on (it then joins the stack); nothing when the
    // type is not mapped.
    void ShowPopup(PopupType popupType);
    // At once; the type must be mapped (std::out_of_range otherwise).
    template <typename T>
    T& ShowPopup(PopupType popupType) {
        T& typed = GetPopup<T>(popupType);
        typed.gameObject().SetActive(true);
        return typed;
    }
    engine::GameObject* GetPopup(PopupType popupType) const;
    template <typename T>
    T& GetPopup(PopupType popupType) const {
        auto* typed = dynamic_cast<T*>(popupDics.at(popupType).Get());
        if (typed == nullptr) {
            throw std::out_of_range("no popup of that kind is mapped");
        }
        return *typed;
    }

protected:
    void Awake() override;
    void OnDestroy() override { tap_.Reset(); }

private:
    static void Enqueue(std::function<void()> action);
    static void Processing();
    static void SetBackgroundShown(bool shown);
    static void PlaceBehindTop();
    void OnBackgroundTap();

    engine::ScopedSubscription<> tap_;
};

}  // namespace framework
