/*
 * Keeps each save it is handed in call order: the record's text with its three balances at that
 * moment.
 */
#include "game/backend/CloudSave.h"

#include "game/player/PlayerData.h"

namespace BackendComms {

void RecordingCloudSave::SaveGameToCloud(const PlayerData& record) {
    const PlayerInventory& inv = record.inventory();
    saves_.push_back(
        Save{record.WrapAndToJson(), inv.moneyBalance(), inv.rollsBalance(), inv.ridesBalance()});
}

}  // namespace BackendComms
