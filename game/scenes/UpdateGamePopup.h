#pragma once
// The "Update Game" popup the update check offers: a notice whose first button opens the
// game's page in the app store through the URL opener (headless and driven runs record it).

#include <string>

#include "engine/core/Component.h"
#include "game/backend/UpdateCheck.h"

namespace engine {
class UrlOpener;
}
namespace engine::views {
class PopupManager;
}

namespace scenes {

inline constexpr const char* UPDATE_GAME_POPUP = "Update Game";

void RegisterUpdateGamePopup(engine::views::PopupManager& popups);

// Lives on the object of the backend interface it serves, so it goes with the scene.
class UpdateGamePrompt final : public engine::Component, public BackendComms::UpdatePrompt {
public:
    // Not owned.
    engine::views::PopupManager* popups = nullptr;
    engine::UrlOpener* urlOpener = nullptr;

    void ShowUpdateGame(const std::string& storePage) override;
};

}  // namespace scenes
