#pragma once
// The resource changes an operator queued for the player, as the server function
// "PlayFabSendToFrontendSpecificPlayer" pushes them: a JSON object of whole-number changes
// ("quorvaleDollarChange", "diceRollChange", "rideChange"). Keys it does not know, values that
// are not whole numbers, zeros and values beyond 32 bits are left out.

#include <string>

class PlayerInventory;

namespace BackendComms {

// Whether the function's result carries changes at all ("" and "null" carry none).
bool HasPushedChanges(const std::string& resultJson);

// Adds the changes to `inventory` (none when it is null) in the order above. Text that is not a
// JSON object is logged, changes nothing and answers false: unapplied changes must not be reported
// done.
bool ApplyPushedChanges(const std::string& resultJson, PlayerInventory* inventory);

}  // namespace BackendComms
