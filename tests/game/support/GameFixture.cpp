/*
 * Builds the data core in dependency order: the seal, the scene, the preference store and the
 * backend come before the game manager, which is handed all but the seal and scene. Teardown
 * destroys the scene's roots and runs one more frame while the engine, clock and stores are still
 * alive.
 */
#include "tests/game/support/GameFixture.h"

#include <unistd.h>
#include <atomic>

#include "game/player/SaveSeal.h"
#include "tests/game/support/AssetText.h"

namespace gametest {

TempFolder::TempFolder() {
    // The process id keeps parallel test processes apart and the counter keeps folders within one
    // process apart.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("quorvale-game-test-" + std::to_string(::getpid()) + "-" +
             std::to_string(counter.fetch_add(1)));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error_code overload reports a failed removal instead of throwing, which would end the
    // process from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void InstallShippedSeal() {
    SaveSeal::Install(SaveSeal::FromSetting(std::nullopt, AssetRoot()));
}

GameFixture::GameFixture() {
    engine::Log::SetStderrEnabled(false);
    InstallShippedSeal();
    scene = &engine.CreateScene("MainGameBoard");
    prefs = std::make_unique<engine::PreferenceStore>(folder.path());
    backend = &scene->CreateObject("netM").AddComponent<BackendComms::FrontBackInterface>();
    backend->serverUnixTime = clock.UtcMilliseconds() / 1000;
    gm = &AddGameManager(ReadAsset("content/gamedata.json"));
}

GameFixture::~GameFixture() {
    for (const auto& root : scene->roots()) {
        root->Destroy();
    }
    engine.StepFrames(clock, 1);
    engine::Log::SetStderrEnabled(true);
}

GameManager& GameFixture::AddGameManager(const std::string& contentText) {
    engine::GameObject& object = scene->CreateObject("GameManager");
    // The fields are filled in while the object is inactive, so activation finds them set. The
    // "netM" object must already exist.
    object.SetActive(false);
    auto& manager = object.AddComponent<GameManager>();
    manager.netM = scene->Find("netM");
    manager.jsonDataFile = contentText;
    manager.prefs = prefs.get();
    manager.cloudSave = &cloud;
    object.SetActive(true);
    return manager;
}

void GameFixture::LoadVars(const std::string& json) {
    // A failed ASSERT returns from this helper only, so the calling test carries on.
    ASSERT_TRUE(
        backend->LoadGameVarsFromText(json.empty() ? ReadAsset("title/mutables.json") : json));
}

PlayerInventory& GameFixture::UseInventory(PlayerInventory inventory) {
    gm->currentPD = std::make_unique<PlayerData>("player-1", std::move(inventory));
    return gm->currentPD->inventory();
}

}  // namespace gametest
