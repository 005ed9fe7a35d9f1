/*
 * Decides which saved copy of the player's record to load. ChooseRecord unwraps both texts and
 * compares player and time of writing; DisplacesLocal then takes its result and tells whether the
 * local copy belongs to someone else. Neither changes the texts it is given.
 */
#include "game/backend/RecordChoice.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "game/player/PDataWrapper.h"
#include "game/player/PlayerData.h"

namespace BackendComms {
namespace {

// The record and the time it was written, or null when the text does not unwrap.
std::unique_ptr<PlayerData> Unwrap(const std::string& text, const char* which,
                                   std::int64_t* written) {
    // Only SaveFormatError counts as an unreadable copy; other exceptions pass to the caller.
    // `written` is set after a successful load, so a failure leaves it as it was.
    try {
        auto record = std::make_unique<PlayerData>();
        *written = record->UnwrapAndLoadFromJson(text);
        return record;
    } catch (const SaveFormatError& e) {
        engine::Log::Error(std::string("The ") + which +
                           " copy of the record is unreadable: " + e.what());
        return nullptr;
    }
}

}  // namespace

std::unique_ptr<PlayerData> ChooseRecord(const RecordCopies& copies) {
    std::unique_ptr<PlayerData> local;
    std::int64_t localWritten = 0;
    if (copies.local != nullptr) {
        engine::Log::Info("local pref exists");
        local = Unwrap(*copies.local, "local", &localWritten);
    }
    std::unique_ptr<PlayerData> backendCopy;
    std::int64_t backendWritten = 0;
    if (copies.backend != nullptr) {
        backendCopy = Unwrap(*copies.backend, "backend", &backendWritten);
    }

    if (backendCopy) {
        // The comparison is strict: with the same player, a backend time of 100 loses to a local
        // 150, while 100 against 100 keeps the backend's copy.
        if (local && backendWritten < localWritten &&
            local->playerId() == backendCopy->playerId()) {
            return local;
        }
        return backendCopy;
    }
    // An unknown signed-in player is ruled out first, so a record with an empty id cannot match
    // it.
    if (local && !copies.signedInPlayer.empty() && local->playerId() == copies.signedInPlayer) {
        return local;
    }
    return nullptr;
}

bool DisplacesLocal(const RecordCopies& copies, const PlayerData* chosen) {
    if (copies.local == nullptr) {
        return false;
    }
    // The local text is unwrapped again because ChooseRecord hands back just the winner. A failure
    // is not logged here.
    PlayerData local;
    try {
        local.UnwrapAndLoadFromJson(*copies.local);
    } catch (const SaveFormatError&) {
        return false;  // nothing readable to keep
    }
    return chosen == nullptr || chosen->playerId() != local.playerId();
}

}  // namespace BackendComms
