#pragma once
// Where GameManager::WriteAndSaveToPP sends the player record after writing it locally: the
// backend's "SaveData" and the balances. The backend client implements it; RecordingCloudSave
// keeps what it was asked to save, for tests and benchmarks that run without a backend.

#include <cstdint>
#include <string>
#include <vector>

class PlayerData;

namespace BackendComms {

class CloudSave {
public:
    virtual ~CloudSave() = default;
    virtual void SaveGameToCloud(const PlayerData& record) = 0;
};

class RecordingCloudSave final : public CloudSave {
public:
    struct Save {
        std::string saveData;  // the record's saved text
        std::int32_t money = 0;
        std::int32_t rolls = 0;
        std::int32_t rides = 0;
    };

    void SaveGameToCloud(const PlayerData& record) override;
    const std::vector<Save>& saves() const { return saves_; }
    void Clear() { saves_.clear(); }

private:
    std::vector<Save> saves_;
};

}  // namespace BackendComms
