// The framework's sound and music managers on the engine's audio without a device, on the manual
// clock: the busy rule of sounds asked every frame, the 20-frame volume glide, the pool of
// positioned players, the start-up silence, the stored settings, and the music's cross-fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/minigames/framework/Audio3D.h"
#include "game/minigames/framework/MusicManager.h"
#include "game/minigames/framework/RuntimeStorageData.h"
#include "game/minigames/framework/SceneInvocation.h"
#include "game/minigames/framework/Services.h"
#include "game/minigames/framework/SoundManager.h"

namespace framework {
namespace {

// Drives SoundManager and MusicManager through an AudioSystem and judges them by its event log and
// its list of playing sounds. The bank built here supplies clips under the same names that the
// fixture gives the managers. Audio and engine share one manual clock, so time moves only when a
// test steps frames or advances it, which makes clip lengths, fades and the start-up silence
// repeatable. Sound tests pass that silence first, because a sound asked for during it leaves no
// event at all.
engine::SoundBank KopiBank() {
    return engine::SoundBank::FromJson(R"({"groups": {
        "Kopi": {"PULLING_KOPI": {"recipe": "pour"}, "STIRRING_MIXTURE": {"recipe": "stir"},
                 "BUTTON_POSITIVE": {"recipe": "click"}},
        "KopiMusic": {"MAIN1": {"recipe": "music_calm", "bus": "bgm", "loop": true},
                      "MAIN2": {"recipe": "music_main", "bus": "bgm", "loop": true}}}})");
}

class SoundAndMusicTest : public ::testing::Test {
protected:
    SoundAndMusicTest() {
        engine::Log::SetStderrEnabled(false);
        Services::Reset();
        // An empty value means no stored settings, so a manager is not affected by what an earlier
        // test stored.
        RuntimeStorageData::Sound.reset();
        scene = &engine.CreateScene("Kopi");
    }
    ~SoundAndMusicTest() override {
        RuntimeStorageData::Sound.reset();
        engine::Log::SetStderrEnabled(true);
    }

    SoundManager& MakeSounds() {
        // Fields are set before the object wakes, as a scene's builder does.
        engine::GameObject& object = scene->CreateObject("SoundManager");
        object.SetActive(false);
        object.AddComponent<engine::AudioSource>();
        auto& special = scene->CreateObject("Special").AddComponent<engine::AudioSource>();
        auto& sounds = object.AddComponent<SoundManager>();
        sounds.audioSourceSpecial = special;
        sounds.sounds = {{Sound::PULLING_KOPI, "PULLING_KOPI"},
                         {Sound::STIRRING_MIXTURE, "STIRRING_MIXTURE"},
                         {Sound::BUTTON_POSITIVE, "BUTTON_POSITIVE"}};
        object.SetActive(true);
        return sounds;
    }
    MusicManager& MakeMusic() {
        engine::GameObject& object = scene->CreateObject("MusicManager");
        object.SetActive(false);
        object.AddComponent<engine::AudioSource>().loop = true;
        auto& music = object.AddComponent<MusicManager>();
        music.musics = {{Music::MAIN1, "MAIN1"}, {Music::MAIN2, "MAIN2"}};
        object.SetActive(true);
        return music;
    }
    // The extra 0.05 s puts the clock clearly past the two seconds in which sounds are dropped.
    void PastTheStartupSilence() { engine.Advance(clock, 2.05); }
    // What played: "name" for each "play" of the log, from `since` on.
    std::vector<std::string> Played(std::size_t since = 0) const {
        std::vector<std::string> names;
        for (std::size_t i = since; i < audio.events().size(); ++i) {
            // A muted sound still counts, since its play is logged with volume 0; a dropped one
            // leaves no entry.
            if (audio.events()[i].action == "play") {
                names.push_back(audio.events()[i].name);
            }
        }
        return names;
    }

    engine::ManualClock clock;
    // Declared before the engine and so destroyed after it: the sources in the engine's scenes go
    // while the audio system still exists.
    engine::AudioSystem audio{clock, KopiBank()};
    engine::Engine engine{clock};
    engine::Scene* scene = nullptr;
};

TEST_F(SoundAndMusicTest, SoundAskedEveryFramePlaysOncePerClipLengthAndDropsOthersMeanwhile) {
    SoundManager& sounds = MakeSounds();
    PastTheStartupSilence();
    const double length = sounds.GetSoundLength(Sound::PULLING_KOPI);
    ASSERT_GT(length, 0.2);
    // Two and a half clip lengths at 60 frames a second: plays begin at 0, 1 and 2 lengths, hence
    // three. Frame 5 comes at about 0.08 s, within a first clip of more than 0.2 s, so the button
    // sound asked for there is dropped and not queued.
    const int frames = static_cast<int>(length * 60 * 2.5);
    for (int i = 0; i < frames; ++i) {
        sounds.PlayOnShotOnUpdate(i == 5 ? Sound::BUTTON_POSITIVE : Sound::PULLING_KOPI);
        engine.StepFrames(clock, 1);
    }
    EXPECT_EQ(Played(), (std::vector<std::string>{"PULLING_KOPI", "PULLING_KOPI", "PULLING_KOPI"}));
}

TEST_F(SoundAndMusicTest, StopSilencesTheClipButTheBusyRuleHoldsUntilItsLengthHasPassed) {
    SoundManager& sounds = MakeSounds();
    PastTheStartupSilence();
    sounds.PlayOnShotOnUpdate(Sound::PULLING_KOPI);
    sounds.Stop();
    EXPECT_TRUE(audio.Playing().empty());
    const double length = sounds.GetSoundLength(Sound::PULLING_KOPI);
    // At 0.05 s before the clip would have ended, the manager still counts as busy although
    // nothing sounds. The 0.1 s below takes the clock 0.05 s past the end, and the next request
    // plays.
    engine.Advance(clock, length - 0.05);
    sounds.PlayOnShotOnUpdate(Sound::STIRRING_MIXTURE);
    EXPECT_TRUE(audio.Playing().empty());
    engine.Advance(clock, 0.1);
    sounds.PlayOnShotOnUpdate(Sound::STIRRING_MIXTURE);
    EXPECT_EQ(Played(), (std::vector<std::string>{"PULLING_KOPI", "STIRRING_MIXTURE"}));
}

TEST_F(SoundAndMusicTest, SoundsOfTheFirstTwoSecondsAreLostAndStoredSettingsMute) {
    // The fields are sound, music and vibration in that order, so only sound is off.
    RuntimeStorageData::Sound = SoundSerializable{false, true, true};
    SoundManager& sounds = MakeSounds();
    scene->CreateObject("Start").AddComponent<GameSceneInvocation>();
    engine.StepFrames(clock, 1);
    sounds.PlayOnShot(Sound::BUTTON_POSITIVE, 1);
    EXPECT_TRUE(Played().empty());
    PastTheStartupSilence();
    sounds.PlayOnShot(Sound::BUTTON_POSITIVE, 1);
    ASSERT_EQ(Played(), std::vector<std::string>{"BUTTON_POSITIVE"});
    // This click is logged as played but silent, unlike the earlier one, which was lost.
    // Turn(true) then raises the volume of the clip already playing.
    EXPECT_EQ(audio.events().back().volume, 0.0f) << "sound is off in the stored settings";
    sounds.Turn(true);
    EXPECT_GT(audio.Playing().at(0).volume(), 0.99f);
}

TEST_F(SoundAndMusicTest, VolumeGlidesInTwentyFramesAndToItselfAtOnce) {
    SoundManager& sounds = MakeSounds();
    PastTheStartupSilence();
    ASSERT_EQ(sounds.DefaultVolume(), 1.0f);
    sounds.ChangeVolume(1.0f);
    EXPECT_EQ(sounds.DefaultVolume(), 1.0f);
    sounds.SetDefaultVolume(0.0f);
    // Each step is a twentieth of the distance: from 1 to 0 that is 0.05, so the volume is 0.95
    // after the call and needs 19 more frames.
    EXPECT_NEAR(sounds.DefaultVolume(), 0.95f, 1e-6f) << "the first step is taken at once";
    int frames = 0;
    while (sounds.DefaultVolume() > 0.0f && frames < 100) {
        engine.StepFrames(clock, 1);
        ++frames;
    }
    EXPECT_EQ(frames, 19) << "twenty steps in all";
    EXPECT_EQ(sounds.DefaultVolume(), 0.0f);
}

TEST_F(SoundAndMusicTest, PositionedPlayersGrowWhenAllAreBusyAndAreReusedAfterwards) {
    SoundManager& sounds = MakeSounds();
    PastTheStartupSilence();
    // No frame passes between the calls, so each finds the earlier players busy and adds one as a
    // child of the manager's object.
    for (float x : {1.0f, 2.0f, 3.0f}) {
        sounds.PlaySoundAtLocation(Sound::BUTTON_POSITIVE, {x, 0, 0}, 1);
    }
    EXPECT_EQ(sounds.Pool3DSize(), 3u);
    EXPECT_EQ(Played().size(), 3u);
    const auto& players = sounds.gameObject().children();
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[2]->name(), "AudioSource");
    EXPECT_EQ(players[2]->transform().position().x, 3.0f);
    engine.Advance(clock, sounds.GetSoundLength(Sound::BUTTON_POSITIVE) + 0.05);
    // Once the clip's length has passed, the players are back in queue3d. The two further sounds
    // reuse them: five plays, still three players.
    EXPECT_EQ(sounds.queue3d.size(), 3u);
    sounds.PlaySoundAtLocation(Sound::BUTTON_POSITIVE, {9, 0, 0}, 1);
    sounds.PlaySoundAtLocation(Sound::BUTTON_POSITIVE, {9, 0, 0}, 1);
    EXPECT_EQ(sounds.Pool3DSize(), 3u);
    EXPECT_EQ(Played().size(), 5u);
}

TEST_F(SoundAndMusicTest, MusicStaysMutedUntilTurnedOnAndCrossFadesToTheNewTrack) {
    MusicManager& music = MakeMusic();
    engine.StepFrames(clock, 1);
    music.PlaySound(Music::MAIN1);
    ASSERT_EQ(Played(), std::vector<std::string>{"MAIN1"});
    EXPECT_EQ(audio.events().back().volume, 0.0f);
    music.Turn(true);
    EXPECT_GT(audio.Playing().at(0).volume(), 0.99f);

    music.ChangeSound(Music::MAIN2);
    // Down at 3/60 a frame from 1 to the floor (20 frames), then up again to 1.
    bool switched = false;
    // Twenty frames down and about as many up make some 40, so 60 leave room for the fade to
    // finish. Both tracks use one source, so MAIN2 starts only after MAIN1 has faded out.
    for (int i = 0; i < 60; ++i) {
        engine.StepFrames(clock, 1);
        switched = switched || music.audioSource->clip == "MAIN2";
        if (!switched) {
            EXPECT_EQ(Played().size(), 1u) << "the new track waits for the fade-out";
        }
    }
    EXPECT_TRUE(switched);
    for (const engine::AudioEvent& e : audio.events()) {
        if (e.action == "play" && e.name == "MAIN2") {
            EXPECT_NEAR(e.volume, MusicManager::FADE_FLOOR, 1e-6f) << "it comes in from the floor";
        }
    }
    EXPECT_EQ(music.audioSource->volume(), 1.0f);
    EXPECT_EQ(Played(), (std::vector<std::string>{"MAIN1", "MAIN2"}));
    ASSERT_EQ(audio.Playing().size(), 1u);
    EXPECT_EQ(audio.Playing()[0].name(), "MAIN2");
}

TEST_F(SoundAndMusicTest, MusicSwitchedOffInTheStoredSettingsStaysMuted) {
    RuntimeStorageData::Sound = SoundSerializable{true, false, true};
    MusicManager& music = MakeMusic();
    engine.StepFrames(clock, 1);
    music.PlaySound(Music::MAIN1);
    // The stored setting wins over Turn(true) here, whereas the sound manager's Turn(true) is
    // heard even with sound stored as off.
    music.Turn(true);
    EXPECT_EQ(audio.Playing().at(0).volume(), 0.0f);
}

}  // namespace
}  // namespace framework
