/*
 * Builds the real board scene on a manual clock and takes it down in a fixed order: registration,
 * load, then one closing frame after the root objects are switched off. Two flags make
 * registration and closing happen once, so derived fixtures and the base destructor can both ask
 * for them. The offline fixture adds recorded services and steps frames until a player record
 * exists.
 */
#include "tests/game/support/BoardSceneFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/net/WorkerThread.h"
#include "tests/game/support/AssetText.h"

namespace gametest {

// The slot is declared before the engine but filled here, once the engine exists; destruction in
// reverse order then removes the engine first.
BoardSceneRun::BoardSceneRun(bool withAudio, const engine::FontMetrics* fonts)
    : platform(platformSlot_.emplace(engine, fonts != nullptr ? *fonts : fonts_)) {
    if (withAudio) {
        // Declared before the engine, the sound system outlives it.
        audio.emplace(clock, engine::SoundBank::FromFile(AssetRoot() / "sounds" / "bank.json"));
    }
    settings.assetFolder = AssetRoot();
    settings.front = &front;
    settings.tileScreens = &tileScreens;
}

BoardSceneRun::~BoardSceneRun() {
    CloseBoardScene();
}

void BoardSceneRun::RegisterBoardScene() {
    if (!registered_) {
        registered_ = true;
        scenes::RegisterBoardScreensScene(engine.scenes(), platform.popups, settings);
    }
}

void BoardSceneRun::LoadBoardScene() {
    RegisterBoardScene();
    engine.LoadSceneNow(scenes::BOARD_SCENE_NAME);
}

void BoardSceneRun::CloseBoardScene(bool waitForWorkers) {
    if (closed_) {
        return;
    }
    closed_ = true;
    if (engine::Scene* scene = engine.activeScene()) {
        for (const auto& root : scene->roots()) {
            root->SetActive(false);
        }
    }
    // Waiting comes before the last frame, so that frame runs with the workers already idle.
    if (waitForWorkers) {
        EXPECT_TRUE(engine::WorkerThread::WaitUntilAllIdle());
    }
    engine.StepFrames(clock, 1);
}

OfflineBoardSceneTest::OfflineBoardSceneTest(engine::SpriteLibrary* sprites) : BoardSceneRun(true) {
    engine::Log::SetStderrEnabled(false);
    InstallShippedSeal();
    settings.prefs = &prefs;
    settings.cloudSave = &cloud;
    settings.urlOpener = &urlOpener;
    settings.clipboard = &clipboard;
    settings.reports = &reports;
    settings.sprites = sprites;
    LoadBoardScene();
    // At most 600 frames, so a record that does not come cannot hang the test; Record() is then
    // still null.
    for (int i = 0; i < 600 && Record() == nullptr; ++i) {
        engine.StepFrames(clock, 1);
    }
}

OfflineBoardSceneTest::~OfflineBoardSceneTest() {
    CloseBoardScene();
    engine::Log::SetStderrEnabled(true);
}

}  // namespace gametest
