// The audio system without a device: what plays is recorded, timed by the manual clock, with
// the mixer's levels in decibels.

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/render/AssetFolder.h"

namespace engine {
namespace {

// Dice_Roll names neither bus nor volume and so exercises the defaults, Soft overrides both, and
// MainGameBoard is the only entry that loops.
SoundBank SmallBank() {
    return SoundBank::FromJson(R"({"groups": {
        "Effects": {"Dice_Roll": {"recipe": "dice_roll"},
                    "Soft": {"recipe": "click", "bus": "sfx2", "volume": 0.5}},
        "BGM": {"MainGameBoard": {"recipe": "music_main", "bus": "bgm", "loop": true}}}})");
}

class AudioSystemTest : public ::testing::Test {
protected:
    // Must stay declared before audio_, which is constructed from it: members are built in
    // declaration order and destroyed in reverse, so the clock outlives the system.
    ManualClock clock_;
    AudioSystem audio_{clock_, SmallBank()};
};

TEST_F(AudioSystemTest, PlayedSoundIsRecordedAndEndsWithItsClip) {
    // Moves off zero first, so that the recorded time of 3 can only come from the clock.
    clock_.Advance(3);
    SoundController dice = audio_.Play("Effects", "Dice_Roll");
    ASSERT_TRUE(dice.valid());
    EXPECT_TRUE(dice.IsPlaying());
    ASSERT_EQ(audio_.events().size(), 1u);
    const AudioEvent& played = audio_.events()[0];
    EXPECT_EQ(played.action, "play");
    EXPECT_EQ(played.group, "Effects");
    EXPECT_EQ(played.name, "Dice_Roll");
    // The bank entry gives no bus, so this is the default.
    EXPECT_EQ(played.bus, "sfx1");
    EXPECT_DOUBLE_EQ(played.time, 3);

    const double length = audio_.SoundLength("Effects", "Dice_Roll");
    // Keeps length - 0.01 positive. The two advances below then land 0.01 s before and 0.01 s
    // after the end of the clip.
    ASSERT_GT(length, 0.3);
    clock_.Advance(length - 0.01);
    EXPECT_TRUE(dice.IsPlaying());
    clock_.Advance(0.02);
    EXPECT_FALSE(dice.IsPlaying());
    // The end is noticed from the clock alone: no update call is made between the advance and
    // these checks.
    EXPECT_TRUE(audio_.Playing().empty());
    dice.Stop();  // ended already: nothing more to record
    EXPECT_EQ(audio_.events().size(), 1u);
}

TEST_F(AudioSystemTest, MixerParametersAreDecibelsReadBackAsSet) {
    for (const char* name : {"bgm_volume", "sfx1_volume", "sfx2_volume"}) {
        // Starts at a value the mixer would not report, so reading 0 proves that GetFloat wrote to
        // it.
        float value = 99;
        ASSERT_TRUE(audio_.mixer().GetFloat(name, &value)) << name;
        EXPECT_EQ(value, 0) << name;
    }
    EXPECT_TRUE(audio_.mixer().SetFloat("bgm_volume", -7));
    EXPECT_TRUE(audio_.mixer().SetFloat("sfx2_volume", -200));  // kept at silence
    float bgm = 0;
    float sfx2 = 0;
    audio_.mixer().GetFloat("bgm_volume", &bgm);
    audio_.mixer().GetFloat("sfx2_volume", &sfx2);
    EXPECT_EQ(bgm, -7);
    // SetFloat accepted -200 and returned true, but the stored level stops at the floor of -80 dB.
    EXPECT_EQ(sfx2, -80);

    audio_.Play("BGM", "MainGameBoard");
    audio_.Play("Effects", "Soft");
    // An event carries the level its bus had when the sound was played. The sound's own volume is
    // a separate field, so Soft still reports 0.5 on a silent bus.
    EXPECT_EQ(audio_.events()[0].busDecibels, -7);
    EXPECT_EQ(audio_.events()[1].bus, "sfx2");
    EXPECT_EQ(audio_.events()[1].busDecibels, -80);
    EXPECT_FLOAT_EQ(audio_.events()[1].volume, 0.5f);
}

TEST_F(AudioSystemTest, UnknownParameterIsRefusedWithAWarning) {
    ScopedLogCapture capture;
    float value = 12;
    EXPECT_FALSE(audio_.mixer().SetFloat("master_volume", -3));
    EXPECT_FALSE(audio_.mixer().GetFloat("master_volume", &value));
    // A refused read leaves the caller's variable as it was.
    EXPECT_EQ(value, 12);
    EXPECT_TRUE(capture.Sink().Contains("master_volume", LogLevel::Warning));
}

// Gain is 10^(dB/20): -20 dB gives 0.1 and -7 dB gives about 0.4467. At -80 the formula would give
// 0.0001, but the floor counts as silence and must be exactly 0.
TEST(AudioMixerTest, DecibelsBecomeGains) {
    EXPECT_FLOAT_EQ(AudioMixer::DecibelsToGain(0), 1);
    EXPECT_NEAR(AudioMixer::DecibelsToGain(-20), 0.1f, 1e-6);
    EXPECT_NEAR(AudioMixer::DecibelsToGain(-7), 0.4467f, 1e-4);
    EXPECT_EQ(AudioMixer::DecibelsToGain(-80), 0);
    AudioMixer mixer;
    std::vector<std::pair<std::string, float>> changes;
    mixer.onChanged.Subscribe([&](const std::string& name, float v) {
        changes.push_back({name, v});
    });
    // A tween drives a parameter through the setter, frame by frame.
    for (float v : {0.0f, -20.0f, -40.0f, -80.0f}) {
        mixer.SetFloat("sfx1_volume", v);
    }
    // The mixer starts at 0 dB, so the first of the four values is no change and only -20, -40 and
    // -80 are reported.
    ASSERT_EQ(changes.size(), 3u);  // setting the value it has changes nothing
    EXPECT_EQ(changes.back(), (std::pair<std::string, float>{"sfx1_volume", -80}));
    EXPECT_EQ(mixer.BusGain("sfx1"), 0);
    EXPECT_EQ(mixer.BusGain("bgm"), 1);
}

TEST_F(AudioSystemTest, MusicLoopsPausesResumesAndRestarts) {
    SoundController music = audio_.Play("BGM", "MainGameBoard");
    // Ten minutes pass; the music still plays because its bank entry sets loop.
    clock_.Advance(600);
    EXPECT_TRUE(music.IsPlaying());
    music.Pause();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_TRUE(music.IsPaused());
    music.Pause();  // already paused: not recorded twice
    clock_.Advance(5);
    music.Resume();
    EXPECT_TRUE(music.IsPlaying());
    // The music is playing at this point, and starting it over is recorded as "restart" rather
    // than as a second "play".
    music.PlayFromBeginning();
    // Stopping by group ends the sound that the controller refers to and records one "stop" for
    // it.
    audio_.StopGroup("BGM");
    EXPECT_FALSE(music.IsPlaying());
    std::vector<std::string> actions;
    for (const AudioEvent& e : audio_.events()) {
        actions.push_back(e.action);
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"play", "pause", "resume", "restart", "stop"}));
}

// The clip gets half its length before the pause and the other half, less 0.01 s, after it. It
// must still be playing then and end with the next 0.02 s; the 30 s in between add nothing.
TEST_F(AudioSystemTest, PausedTimeDoesNotCountTowardsTheEnd) {
    SoundController dice = audio_.Play("Effects", "Dice_Roll");
    const double length = audio_.SoundLength("Effects", "Dice_Roll");
    clock_.Advance(length / 2);
    dice.Pause();
    clock_.Advance(30);
    EXPECT_TRUE(dice.IsPaused());
    dice.Resume();
    clock_.Advance(length / 2 - 0.01);
    EXPECT_TRUE(dice.IsPlaying());
    clock_.Advance(0.02);
    EXPECT_FALSE(dice.IsPlaying());
}

TEST_F(AudioSystemTest, EndedSoundPlaysAgainFromTheBeginning) {
    SoundController dice = audio_.Play("Effects", "Dice_Roll");
    clock_.Advance(10);
    EXPECT_FALSE(dice.IsPlaying());
    // A controller stays usable after its sound has run out: the same one starts it again, without
    // another Play.
    dice.PlayFromBeginning();
    EXPECT_TRUE(dice.IsPlaying());
    EXPECT_EQ(audio_.events().back().action, "restart");
}

TEST_F(AudioSystemTest, UnknownSoundPlaysNothingAndWarnsOnce) {
    ScopedLogCapture capture;
    SoundController none = audio_.Play("Effects", "No_Such_Sound");
    audio_.Play("Effects", "No_Such_Sound");
    EXPECT_FALSE(none.valid());
    // Stop on a controller without a sound records nothing, so the log below holds just the two
    // failed plays.
    none.Stop();
    EXPECT_TRUE(audio_.Playing().empty());
    // Every failed Play leaves a "missing" event, although the warning is logged only for the
    // first.
    ASSERT_EQ(audio_.events().size(), 2u);
    EXPECT_EQ(audio_.events()[0].action, "missing");
    std::size_t warnings = 0;
    for (const LogLine& line : capture.Sink().Lines()) {
        // The condition adds 1 for each warning that names the sound, as group/name, and 0 for
        // other lines.
        warnings += line.level == LogLevel::Warning &&
                    line.text.find("Effects/No_Such_Sound") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1u);
}

TEST_F(AudioSystemTest, EventsSinceReadsOnFromAnIndex) {
    audio_.Play("Effects", "Dice_Roll");
    std::size_t next = 0;
    EXPECT_EQ(audio_.EventsSince(0, &next).size(), 1u);
    EXPECT_EQ(next, 1u);
    audio_.Play("Effects", "Soft");
    // The index from the previous read is both the starting point and the place for the new one,
    // so a reader needs just one variable to avoid seeing an event twice.
    const auto later = audio_.EventsSince(next, &next);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].name, "Soft");
    EXPECT_EQ(next, 2u);
}

TEST(AudioSystemLifetimeTest, ControllerOutlivingTheSystemDoesNothing) {
    ManualClock clock;
    // Declared outside the inner block so that it outlives the audio system created there.
    SoundController music;
    {
        AudioSystem audio(clock, SmallBank());
        EXPECT_EQ(AudioSystem::Current(), &audio);
        music = audio.Play("BGM", "MainGameBoard");
        EXPECT_TRUE(music.valid());
    }
    // The controller notices that its system is gone. The calls after this must return quietly
    // instead of reaching into the destroyed object.
    EXPECT_FALSE(music.valid());
    EXPECT_FALSE(music.IsPlaying());
    music.Pause();
    music.PlayFromBeginning();
}

TEST(SoundBankTest, BuiltInBankHasTheGameGroupsAndEveryRecipeResolves) {
    // Must exist before the bank is loaded, since the warnings it looks for are logged during
    // FromFile.
    ScopedLogCapture capture;
    const SoundBank bank = SoundBank::FromFile(BuiltinAssetFolder() / "sounds" / "bank.json");
    EXPECT_FALSE(capture.Sink().Contains("Sound ", LogLevel::Warning));
    for (const char* name : {"Dice_Roll", "Token_Movement", "Collecting_Rent", "Ride_on_use",
                             "Landing_in_Jail", "Chance_Lucky_Draw_Roll", "Reward_on_claim"}) {
        EXPECT_NE(bank.Find("Effects", name), nullptr) << name;
    }
    const SoundDefinition* music = bank.Find("BGM", "MainGameBoard");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->bus, "bgm");
    EXPECT_GT(music->clip->LengthSeconds(), 4);
    // Sounds of one recipe share their clip.
    EXPECT_EQ(bank.Find("Effects", "Reward_on_claim")->clip,
              bank.Find("Effects", "Escaping_from_Jail")->clip);
}

// An unknown recipe or bus costs only its own entry and logs a warning with the offending word.
// Text that is cut short, or a recipe of the wrong JSON type, throws and yields no bank.
TEST(SoundBankTest, BadEntriesAreLeftOutAndBadTextThrows) {
    ScopedLogCapture capture;
    const SoundBank bank = SoundBank::FromJson(R"({"groups": {"Effects": {
        "Good": {"recipe": "coin"}, "Odd": {"recipe": "kazoo"},
        "Lost": {"recipe": "coin", "bus": "radio"}}}})");
    EXPECT_NE(bank.Find("Effects", "Good"), nullptr);
    EXPECT_EQ(bank.Find("Effects", "Odd"), nullptr);
    EXPECT_EQ(bank.Find("Effects", "Lost"), nullptr);
    EXPECT_TRUE(capture.Sink().Contains("kazoo", LogLevel::Warning));
    EXPECT_TRUE(capture.Sink().Contains("radio", LogLevel::Warning));
    EXPECT_THROW(SoundBank::FromJson("{\"groups\": ["), std::runtime_error);
    EXPECT_THROW(SoundBank::FromJson(R"({"groups": {"Effects": {"X": {"recipe": 3}}}})"),
                 std::runtime_error);
}

TEST(SynthTest, EveryRecipeMakesAnAudibleClipThatStaysInRange) {
    for (const std::string& recipe : SynthRecipes()) {
        const auto clip = Synthesize(recipe);
        ASSERT_TRUE(clip.has_value()) << recipe;
        EXPECT_GT(clip->LengthSeconds(), 0.03) << recipe;
        int peak = 0;
        for (std::int16_t s : clip->samples) {
            // Widened to int so that the magnitude of -32768 is 32768, which fails the upper limit
            // below like any other sample at the rails.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        EXPECT_GT(peak, 8000) << recipe;   // audible
        EXPECT_LT(peak, 32767) << recipe;  // no clipping at the rails
        // A second synthesis must match sample for sample, so a recipe may not depend on unseeded
        // randomness or on state left by an earlier call.
        EXPECT_EQ(clip->samples, Synthesize(recipe)->samples) << recipe << " is not repeatable";
    }
    EXPECT_FALSE(Synthesize("kazoo").has_value());
}

// With a limit of L the loop makes 2L + 10 plays, or 4L + 20 entries, so old ones are dropped
// several times over. Reading every L/8 plays means about L/4 new entries per read, well inside
// what is kept.
TEST(AudioSystemLogTest, LongSessionsKeepTheLogBoundedAndIndicesStable) {
    ManualClock clock;
    AudioSystem audio(clock, SmallBank());
    std::size_t next = 0;
    std::size_t read = 0;
    const std::size_t total = AudioSystem::LOG_LIMIT * 2 + 10;
    for (std::size_t i = 0; i < total; ++i) {
        audio.Play("Effects", "Dice_Roll").Stop();    // two entries each
        if (i % (AudioSystem::LOG_LIMIT / 8) == 0) {  // a quarter of the log between reads
            read += audio.EventsSince(next, &next).size();
        }
    }
    // Collects the entries written since the last read in the loop.
    read += audio.EventsSince(next, &next).size();
    // Indices count everything ever recorded, not what is still held, so they run on past the
    // limit.
    EXPECT_EQ(next, total * 2);
    EXPECT_EQ(read, total * 2);  // read often enough, nothing is lost
    EXPECT_LE(audio.events().size(), AudioSystem::LOG_LIMIT);
    EXPECT_EQ(audio.events().back().action, "stop");
    // Asking from before what is kept gives what is kept.
    EXPECT_EQ(audio.EventsSince(0, &next).size(), audio.events().size());
}

}  // namespace
}  // namespace engine
