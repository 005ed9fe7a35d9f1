#pragma once
// A board scene reduced to what the data core needs: an engine on a manual clock, a backend
// interface with the economy loaded from the shipped title data, a game manager wired to a
// preference store in a fresh temporary folder and to a recording cloud save, and the save seal
// from the shipped key. Tests set `backend->serverUnixTime` to move the backend clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/backend/CloudSave.h"
#include "game/backend/FrontBackInterface.h"
#include "game/core/GameManager.h"

namespace gametest {

// A unique, empty folder that is removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void InstallShippedSeal();

class GameFixture : public ::testing::Test {
protected:
    GameFixture();
    ~GameFixture() override;

    // Builds a game manager object, inactive, wired like the board scene, then activates it.
    GameManager& AddGameManager(const std::string& contentText);
    // Loads economy variables from a JSON text (the shipped "mutables" when empty).
    void LoadVars(const std::string& json = {});
    // Gives the game manager a record holding this inventory.
    PlayerInventory& UseInventory(PlayerInventory inventory);
    void RunFrame() { engine.StepFrames(clock, 1); }

    engine::ScopedLogCapture log;
    TempFolder folder;
    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::Scene* scene = nullptr;
    std::unique_ptr<engine::PreferenceStore> prefs;
    BackendComms::RecordingCloudSave cloud;
    BackendComms::FrontBackInterface* backend = nullptr;
    GameManager* gm = nullptr;
};

}  // namespace gametest
