#pragma once
// The board scene "MainGameBoard" as the game builds it, for scene tests: an engine on the
// manual clock, the UI platform with the fixed-width test fonts (540x960), the screens' front
// end and the tile screens, and the scene's settings with the shipped assets. A test fills in
// the rest of `settings` (preferences, a backend client or a cloud save, the platform
// services) and calls `LoadBoardScene()`, which registers the scene unless
// `RegisterBoardScene()` did.
//
// The UI platform outlives the engine: the scene's last frames (its teardown) still run the
// platform's systems. A fixture that owns what the scene uses (preferences, a client, a
// server) calls `CloseBoardScene()` in its own destructor, before those go; closing twice
// does nothing more.
//
// `OfflineBoardSceneTest` is the scene of a new game offline, in a temporary folder, with the
// cloud save, the browser, the clipboard and the player events recorded.

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/driver/EventLog.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/UrlOpener.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/views/UiPlatform.h"
#include "game/backend/CloudSave.h"
#include "game/board/BoardLinks.h"
#include "game/content/Enumerations.h"
#include "game/content/EventData.h"
#include "game/core/GameManager.h"
#include "game/scenes/BoardScreensScene.h"
#include "game/scenes/ScreensFrontEnd.h"
#include "game/scenes/TileScreensBuilder.h"
#include "tests/engine/ui/FixedFonts.h"
#include "tests/game/support/GameFixture.h"

class PlayerData;
namespace engine {
class SpriteLibrary;
}

namespace gametest {

// The player events the game sends, by name.
class RecordingReports final : public GameReports {
public:
    std::vector<std::pair<Enumerations::CustomEventEnum, EventData>> sent;
    void TrackCustomEvent(Enumerations::CustomEventEnum, const EventData&) override {}
    void TrackCustomPFEvent(Enumerations::CustomEventEnum ev, const EventData& data) override {
        sent.emplace_back(ev, data);
    }
};

class BoardSceneRun {
public:
    // With `withAudio` the shipped sound bank plays without a device (`audio`); `fonts`, when
    // given, lays the UI out in place of the fixed-width test fonts (it must outlive the run).
    explicit BoardSceneRun(bool withAudio = false, const engine::FontMetrics* fonts = nullptr);
    ~BoardSceneRun();
    BoardSceneRun(const BoardSceneRun&) = delete;
    BoardSceneRun& operator=(const BoardSceneRun&) = delete;

    // Registers the board scene with `settings` (once), and loads it at once.
    void RegisterBoardScene();
    void LoadBoardScene();
    // Turns the scene's objects off and runs the frame that tears them down; with
    // `waitForWorkers`, once every answer asked for is in, as a driven run has them.
    void CloseBoardScene(bool waitForWorkers = false);
    const testing_fonts::FixedFonts& fonts() const { return fonts_; }

private:
    testing_fonts::FixedFonts fonts_;
    std::optional<engine::views::UiPlatform> platformSlot_;
    bool registered_ = false;
    bool closed_ = false;

public:
    engine::ManualClock clock;
    std::optional<engine::AudioSystem> audio;
    engine::Engine engine{clock};
    engine::views::UiPlatform& platform;
    ScreensFrontEnd front;
    TileJourneyScreens tileScreens;
    scenes::BoardSceneSettings settings;
};

class OfflineBoardSceneTest : public ::testing::Test, public BoardSceneRun {
protected:
    // Loads the scene and runs frames until the new game's record is there; with `sprites`,
    // the screens fit their pictures to the sizes these sprites have.
    explicit OfflineBoardSceneTest(engine::SpriteLibrary* sprites = nullptr);
    ~OfflineBoardSceneTest() override;

    static PlayerData* Record() {
        GameManager* manager = GameManager::instance.Get();
        return manager != nullptr ? manager->currentPD.get() : nullptr;
    }

    engine::ScopedLogCapture log;
    TempFolder folder;
    engine::PreferenceStore prefs{folder.path()};
    BackendComms::RecordingCloudSave cloud;
    engine::driver::EventLog events;
    engine::RecordingUrlOpener urlOpener{&events};
    engine::MemoryClipboard clipboard{&events};
    RecordingReports reports;
};

}  // namespace gametest
