#pragma once
// The framework's popup manager, a scene service: opens the popups of its background's stack by
// type.

#include "engine/core/Handle.h"
#include "game/minigames/framework/BackgroundPopup.h"
#include "game/minigames/framework/DbService.h"

namespace framework {

class PopupManager : public DbSceneService {
public:
    engine::Handle<BackgroundPopup> Popup;

    template <typename T>
    T& ShowPopup(PopupType popupType) {
        return Popup->ShowPopup<T>(popupType);
    }
    void OnInitialized() {}
};

}  // namespace framework
