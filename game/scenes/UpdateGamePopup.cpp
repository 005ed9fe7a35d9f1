/*
 * Registers a two-button notice and, when asked to show it, ties its first button to the store
 * page it is given. RegisterUpdateGamePopup has to run first, on the same manager, because
 * ShowUpdateGame finds the popup by its name.
 */
#include "game/scenes/UpdateGamePopup.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/views/Popup.h"
#include "engine/views/PopupManager.h"
#include "game/scenes/BoardPopups.h"

namespace scenes {

void RegisterUpdateGamePopup(engine::views::PopupManager& popups) {
    RegisterNoticePopup(popups, UPDATE_GAME_POPUP,
                        {"Update Game",
                         "A newer version of Quorvale is out. Update to keep playing with "
                         "the latest boards and prizes.",
                         "",
                         {"Update", "Later"}});
}

void UpdateGamePrompt::ShowUpdateGame(const std::string& storePage) {
    engine::views::Popup* popup = popups != nullptr ? popups->Show(UPDATE_GAME_POPUP) : nullptr;
    if (popup == nullptr || popup->buttons.empty()) {
        return;
    }
    if (engine::ui::Button* update = popup->buttons.front().Get()) {
        engine::UrlOpener* opener = urlOpener;
        // The handler copies the opener and the page instead of keeping `this`, so a click does
        // not depend on the prompt still being there. The opener is a plain pointer and must
        // outlive the popup.
        update->onClick.Subscribe([opener, storePage] {
            if (opener == nullptr || !opener->Open(storePage)) {
                engine::Log::Error("Cannot open the store page " + storePage);
            }
        });
    }
}

}  // namespace scenes
