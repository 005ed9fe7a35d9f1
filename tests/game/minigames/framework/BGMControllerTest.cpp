// The board's background music on the engine's audio without a device: the "BGM" setting sets
// the music bus when it starts, and the content screens' pause, resume and restart reach the
// playing music.
#include "game/minigames/framework/BGMController.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "tests/game/support/GameFixture.h"

namespace framework {
namespace {

// Both tracks name the "bgm" bus, so one level governs them, and both loop, so they are still
// playing after a test has let seconds pass. The click has no bus of its own.
engine::SoundBank MusicBank() {
    return engine::SoundBank::FromJson(R"({"groups": {
        "Effects": {"click": {"recipe": "click"}},
        "BGM": {"MainGameBoard": {"recipe": "music_main", "bus": "bgm", "loop": true},
                "LandingScene": {"recipe": "music_calm", "bus": "bgm", "loop": true}}}})");
}

class BGMControllerTest : public ::testing::Test {
protected:
    // The log switch is static and outlives the fixture, so the destructor turns it on again for
    // later tests.
    BGMControllerTest() { engine::Log::SetStderrEnabled(false); }
    ~BGMControllerTest() override { engine::Log::SetStderrEnabled(true); }

    // Name and store are filled in before the first frame, because the controller reads them when
    // it starts. The reference is good until the object is destroyed.
    BGMController& Place(const char* music) {
        auto& bgm =
            engine.CreateScene("Board").CreateObject("GameManager").AddComponent<BGMController>();
        bgm.currentSceneBGMName = music;
        bgm.prefs = &prefs;
        engine.StepFrames(clock, 1);
        return bgm;
    }
    float BgmDecibels() {
        // 99 is a level no case expects, so a failed lookup can't pass for a real one.
        float value = 99;
        EXPECT_TRUE(audio.mixer().GetFloat("bgm_volume", &value));
        return value;
    }

    // Members are built from top to bottom: the clock has to come before the audio and the engine
    // that take it, and the folder before the preferences kept in it.
    gametest::TempFolder folder;
    engine::ManualClock clock;
    engine::AudioSystem audio{clock, MusicBank()};
    engine::Engine engine{clock};
    engine::PreferenceStore prefs{folder.path()};
};

TEST_F(BGMControllerTest, SettingDecidesTheMusicLevelAtStart) {
    struct Case {
        // Empty means never stored, which must act differently from a stored false.
        std::optional<bool> setting;
        float decibels;
    };
    for (const Case& c : {Case{true, -7.0f}, Case{false, -80.0f}, Case{std::nullopt, -3.0f}}) {
        SCOPED_TRACE(c.setting ? (*c.setting ? "on" : "off") : "no setting");
        // Without this the false stored in the second round would still be there in the third, the
        // one without a setting.
        prefs.DeleteAll();
        if (c.setting) {
            prefs.SetBool("BGM", *c.setting);
        }
        // Without a setting the level someone else set stays.
        audio.mixer().SetFloat("bgm_volume", -3.0f);
        // The bus stands at -3 beforehand. On moves it to -7, off to -80, and no setting leaves
        // -3. The music plays in all three cases; only its level differs.
        BGMController& bgm = Place("MainGameBoard");
        EXPECT_FLOAT_EQ(BgmDecibels(), c.decibels);
        ASSERT_TRUE(bgm.currController.IsPlaying());
        EXPECT_EQ(bgm.currController.name(), "MainGameBoard");
        EXPECT_EQ(audio.events().back().bus, "bgm");
        // The event holds the bus level at the moment of playing, so this also proves that the
        // setting was applied before the music began.
        EXPECT_FLOAT_EQ(audio.events().back().busDecibels, c.decibels);
        bgm.gameObject().Destroy();
        // The destruction is followed by a frame so that the controller's switching off has run.
        engine.StepFrames(clock, 1);
        EXPECT_TRUE(audio.Playing().empty()) << "switched off, it stops every sound";
    }
}

TEST_F(BGMControllerTest, PauseResumeAndRestartReachTheMusic) {
    BGMController& bgm = Place("MainGameBoard");
    engine.Advance(clock, 2.0);
    bgm.PauseCurrBGM();
    EXPECT_TRUE(bgm.currController.IsPaused());
    engine.Advance(clock, 5.0);
    bgm.ResumeCurrBgm();
    EXPECT_TRUE(bgm.currController.IsPlaying());
    bgm.PauseCurrBGM();
    bgm.PlayFromBegining();  // a minigame's closing starts the music over, even from a pause
    EXPECT_TRUE(bgm.currController.IsPlaying());
    std::vector<std::string> actions;
    for (const auto& e : audio.events()) {
        actions.push_back(e.action);
    }
    // The whole list is compared, so a restart has to be one event of its own and not a stop
    // followed by a new play.
    EXPECT_EQ(actions, (std::vector<std::string>{"play", "pause", "resume", "pause", "restart"}));
}

TEST_F(BGMControllerTest, SwitchStopsTheCurrentMusicAndEmptyNamePlaysNothing) {
    BGMController& silent = Place("");
    EXPECT_FALSE(silent.currController.valid());
    EXPECT_TRUE(audio.Playing().empty());
    silent.SwitchBGM("MainGameBoard");
    // A copy of the handle, since the next switch replaces currController and the old sound has to
    // be asked afterwards.
    engine::SoundController first = silent.currController;
    silent.SwitchBGM("LandingScene");
    EXPECT_FALSE(first.IsPlaying());
    ASSERT_EQ(audio.Playing().size(), 1u);
    EXPECT_EQ(audio.Playing()[0].name(), "LandingScene");
}

}  // namespace
}  // namespace framework
