#pragma once
// Which record the game plays when it loads: the backend's copy ("SaveData"), or the local
// copy this device last wrote ("pd"), or neither (a new game).
//
// The backend's copy wins, unless the local copy is of the same player and was written later.
// Without a usable backend copy (unreadable, or no save of a new game has reached it yet), a
// local copy of the signed-in player is kept rather than thrown away for a new game. A copy
// that does not unwrap is logged and left out of the choice.

#include <memory>
#include <string>

class PlayerData;

namespace BackendComms {

struct RecordCopies {
    const std::string* local = nullptr;    // the local copy's saved text, null when none
    const std::string* backend = nullptr;  // the backend's copy's saved text, null when none
    std::string signedInPlayer;            // "" when the player id is not known
};

// The record to play, or null for a new game.
std::unique_ptr<PlayerData> ChooseRecord(const RecordCopies& copies);

// Whether playing `chosen` (null: a new game) throws away the local copy's progress: the local
// copy is readable and is another player's record than the one played, or no record is
// played at all. An older local copy of the same player loses nothing.
bool DisplacesLocal(const RecordCopies& copies, const PlayerData* chosen);

}  // namespace BackendComms
