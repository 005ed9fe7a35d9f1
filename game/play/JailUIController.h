#pragma once
// The jail screen (the view "In Jail" of the group "UIDump"), shown while the player's token
// is in jail: it offers to leave by ride ("Ride Now", while the player has a ride), to go to
// the store ("Go Store") or to escape ("Escape"). It shows how many rides are left each time
// it starts to show.
//
// It lives on the view's object and does not own the buttons or the label. What riding out
// and escaping do are the jail rules' (`rideNow`, `escape`), filled in by the scene.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/screens/ViewNames.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class JailUIController : public engine::Component {
public:
    static constexpr const char* VIEW_GROUP = view_names::DUMP;
    static constexpr const char* VIEW_NAME = view_names::IN_JAIL;

    engine::Handle<engine::ui::Button> RideNowButton;
    engine::Handle<engine::ui::Button> GoStoreButton;
    engine::Handle<engine::ui::Button> EscapeButton;
    engine::Handle<engine::ui::Text> RidesRemanining;

    std::function<void()> rideNow;
    std::function<void()> escape;

    void UpdateRidesRemaining();
    void GoStore();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::ScopedSubscription<> showToken_;
};
