#pragma once
// The board scene's popup templates, registered with the popup manager when the scene is
// built: "No More Dice" (with its countdown to the next free roll), the achievement tracker's
// "Achievement Title" and "Weekly Grand Prize", and the plain notices the screens ask for. A
// popup's labels, images and buttons are in the order the screens fill them.

#include <string>
#include <vector>

namespace engine::views {
class PopupManager;
}

namespace scenes {

struct PopupLook {
    std::string title;
    std::string body;
    // A third, highlighted label under the body ("" for none).
    std::string detail;
    std::vector<std::string> buttons;
    // A picture between the body and the buttons (the popup's first image).
    bool image = false;
    // The title (still the popup's first label) shown under the body, large and gold, as the
    // end of the body's sentence: "... earned the title of" / "Top Foodie".
    bool titleEndsBody = false;
};

// A popup with a title, a body, an optional detail line and a row of buttons that hide it.
void RegisterNoticePopup(engine::views::PopupManager& popups, const std::string& name,
                         PopupLook look, bool hideOnTapAnywhere = false);
// The same popup with a burst of confetti each time it shows, and `sound` from the "Effects"
// group as it starts ("" for none).
void RegisterCelebrationPopup(engine::views::PopupManager& popups, const std::string& name,
                              PopupLook look, bool hideOnTapAnywhere, const std::string& sound);
void RegisterBoardPopups(engine::views::PopupManager& popups);

}  // namespace scenes
