#pragma once
// Two helpers of the board's screens: PopupCaller opens a popup of the UI kit by name (nothing
// when none is registered under it); InteractiveUI shows an information panel.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/views/PopupManager.h"

namespace framework {

class PopupCaller : public engine::Component {
public:
    // Not owned; the UI kit's popups.
    engine::views::PopupManager* popups = nullptr;

    void ShowPopup(const std::string& name) {
        if (popups != nullptr && popups->HasTemplate(name)) {
            popups->Show(name);
        }
    }
};

class InteractiveUI : public engine::Component {
public:
    engine::Handle<engine::GameObject> InfoPanel;
    engine::Handle<engine::GameObject> MainUI;

    void OnClickInfoUI() {
        if (engine::GameObject* panel = InfoPanel.Get()) {
            panel->SetActive(true);
        }
    }
};

}  // namespace framework
