#pragma once
// Plays a named sound of a named group ("Effects" / "Ride_on_use") through the engine's audio
// (AudioSystem::Current()). A sound the bank does not have, or no audio at all, is a logged
// error naming the sound; nothing else happens. `enabled` false (the player's sound effects
// switch) plays nothing.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"

namespace engine::views {

class SoundPlayer {
public:
    // Returns whether the sound started.
    static bool Play(std::string_view group, std::string_view name);
    static bool enabled();
    static void SetEnabled(bool enabled);
};

// Plays a sound whenever the button on its object is clicked.
class ButtonSound : public Component {
public:
    std::string group = "Effects";
    std::string soundName = "click";

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ScopedSubscription<> subscription_;
};

}  // namespace engine::views
