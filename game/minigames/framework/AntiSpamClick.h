#pragma once
// Guards a button against double taps: each click makes it non-interactable for half a second.
// The button is the one on its object unless set.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace framework {

class AntiSpamClick : public engine::Component {
public:
    static constexpr double LOCK_SECONDS = 0.5;

    engine::Handle<engine::ui::Button> button;

protected:
    void Start() override;
    // The button may go first (same object): the subscription ends while both still exist.
    void OnDestroy() override { click_.Reset(); }

private:
    engine::ScopedSubscription<> click_;
};

}  // namespace framework
