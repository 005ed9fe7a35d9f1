#pragma once
// The rides screen: the player picks one of the other boards and books a ride there, which
// spends one ride and moves the token. Five destination toggles, one per board, are named
// "UIToggle - " followed by the board's slug; the current board's toggle is hidden. The copy
// marked `isForJail` also takes the player out of jail before the ride.
//
// The screen is its own object, activated to show and deactivated to hide; the selection is
// cleared on every show. It does not own the toggles, labels or button it is wired to.
// Travelling is the game manager's (`goToNewBoardUsingRide`) and leaving jail the token
// movement's (`setInJail`); the scene fills both in.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/DrawList.h"

namespace engine::ui {
class Button;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine::ui

class RidesUIController : public engine::Component {
public:
    static constexpr const char* DEFAULT_DEST_TEXT = "Select Destination";
    static constexpr const char* TOGGLE_PREFIX = "UIToggle - ";

    engine::Handle<engine::GameObject> togglesLayout;
    engine::Handle<engine::ui::Text> locationText;
    engine::Handle<engine::ui::Text> destinationText;
    engine::Handle<engine::ui::Button> bookRideButton;
    engine::SpriteRef orig_btn_sprite;
    engine::SpriteRef alt_btn_sprite;
    bool isForJail = false;
    std::string currSelectedBoard;

    std::function<void(const std::string& board)> goToNewBoardUsingRide;
    std::function<void(bool inJail)> setInJail;
    // Hides the jail view after a ride out of jail.
    std::function<void()> hideJailView;

    void ShowRidesUI();
    void HideRidesUI();
    void UpdateButtonsAvailable();
    void SetSelectedBoard(const std::string& toggleName);
    void DeselectBoards();
    void BookRide();

    const std::vector<engine::Handle<engine::ui::Toggle>>& rideToZoneToggles() const {
        return toggles_;
    }

protected:
    void Awake() override;

private:
    void SetBookable(bool bookable);
    void CollectToggles();

    std::vector<engine::Handle<engine::ui::Toggle>> toggles_;
    bool collected_ = false;
};
