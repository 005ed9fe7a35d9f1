#pragma once
// The resource changes an operator queued for the player, as the server function
// "PlayFabSendToFrontendSpecificPlayer" pushes them: a JSON object of whole-number changes
// ("quorvaleDollarChange", "diceRollChange", "rideChange"). Keys it does not know and zeros are
// left out; a value that is not a 32-bit whole number makes the whole result unappliable.

#include <string>

class PlayerInventory;

namespace BackendComms {

// Whether the function's result carries changes at all ("" and "null" carry none).
bool HasPushedChanges(const std::string& resultJson);

// Adds the changes to `inventory` (none when it is null) in the order above; balances saturate.
// Text that is not a JSON object, or a change that cannot apply, is logged, changes nothing and
// answers false: unapplied changes must not be reported done.
bool ApplyPushedChanges(const std::string& resultJson, PlayerInventory* inventory);

}  // namespace BackendComms
