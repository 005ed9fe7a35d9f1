/*
 * Switches a button off on each click and schedules its return after LOCK_SECONDS; without a
 * button it subscribes to nothing.
 */
#include "game/minigames/framework/AntiSpamClick.h"

#include "engine/core/GameObject.h"
#include "game/minigames/framework/CoroutineHandler.h"

namespace framework {

void AntiSpamClick::Start() {
    if (!button) {
        button = gameObject().GetComponent<engine::ui::Button>();
    }
    engine::ui::Button* target = button.Get();
    if (target == nullptr) {
        return;
    }
    click_ = engine::ScopedSubscription<>(target->onClick, [this] {
        // The delayed action captures this handle and not the component, so it can still switch
        // the button on if the component is destroyed within the half second.
        engine::Handle<engine::ui::Button> guarded = button;
        if (engine::ui::Button* b = guarded.Get()) {
            b->SetInteractable(false);
        }
        CoroutineUtils::PlayCoroutine(
            [guarded] {
                if (engine::ui::Button* b = guarded.Get()) {
                    b->SetInteractable(true);
                }
            },
            LOCK_SECONDS);
    });
}

}  // namespace framework
