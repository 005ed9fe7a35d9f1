#pragma once
// What the game adds to the driver's `state` answer. The engine answers `scene` and the
// visible `popups` itself and every game field with null; a provider registered by the game
// returns a JSON object (as text) whose members replace those nulls (and may add more).
// The provider is not owned by the driver and must outlive its registration.

#include <string>
#include <string_view>
#include <vector>

namespace engine::driver {

class StateProvider {
public:
    virtual ~StateProvider() = default;
    // A JSON object, e.g. {"state":"IDLE","rolls":5}. Anything else is reported as an error
    // in the answer and the engine's fields are kept.
    virtual std::string StateJson() const = 0;
};

// The game fields of the snapshot, in answer order; null until a provider fills them.
inline const std::vector<std::string_view>& GameStateFields() {
    static const std::vector<std::string_view> fields = {
        "state",     "rolls",    "rides",      "money",
        "board",     "location", "inJail",     "activeToken",
        "tokens",    "titles",   "tiles",      "rewards",
        "viewStack", "screen",   "serverTime", "nextRollTimestamp",
        "playerId"};
    return fields;
}

}  // namespace engine::driver
