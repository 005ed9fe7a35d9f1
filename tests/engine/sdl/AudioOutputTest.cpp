// Clips reach SDL as WAV data it reads back, and the SDL_mixer output plays the audio
// system's voices on a device (SDL's "dummy" driver: a real device that outputs nowhere).

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/core/Clock.h"
#include "engine/sdl/SdlAudioOutput.h"

namespace engine::sdl {
namespace {

TEST(AudioOutputTest, WavDataReadsBackThroughSdl) {
    const AudioClip clip = *Synthesize("coin");
    const std::vector<std::uint8_t> wav = EncodeWav(clip);
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // SDL reads straight from the vector's memory, so wav must stay alive during the load. The
    // argument 1 makes SDL close the stream itself.
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &spec,
                             &buffer, &length),
              nullptr)
        << SDL_GetError();
    EXPECT_EQ(spec.freq, clip.sampleRate);
    EXPECT_EQ(spec.channels, 1);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    // Two bytes per 16-bit sample. The lengths must match before memcmp, which would otherwise
    // read past the shorter buffer.
    ASSERT_EQ(length, clip.samples.size() * 2);
    EXPECT_EQ(std::memcmp(buffer, clip.samples.data(), length), 0);
    SDL_FreeWAV(buffer);
}

TEST(AudioOutputTest, VoicesPlayOnTheDeviceAndStop) {
    // The variable is set only around Open, so the driver choice does not carry over to later
    // tests in the process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto output = SdlAudioOutput::Open(&error);
    unsetenv("SDL_AUDIODRIVER");
    if (output == nullptr) {
        GTEST_SKIP() << "no dummy audio driver in this SDL: " << error;
    }
    ManualClock clock;
    // Declared after the output it points to, so it is destroyed first.
    AudioSystem audio(clock,
                      SoundBank::FromJson(R"({"groups": {"BGM": {"Loop": {"recipe": "music_calm",
                                            "bus": "bgm", "loop": true}}}})"),
                      output.get());
    SoundController music = audio.Play("BGM", "Loop");
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio.mixer().SetFloat("bgm_volume", -80);
    int silent = -1;
    // Finds the playing channel; a volume of -1 only queries. The result starts at -1, so finding
    // no channel cannot pass for silence.
    for (int channel = 0; channel < 32; ++channel) {
        if (Mix_Playing(channel) != 0) {
            silent = Mix_Volume(channel, -1);
        }
    }
    EXPECT_EQ(silent, 0);
    music.Pause();
    EXPECT_EQ(Mix_Paused(-1), 1);
    // SDL_mixer counts a paused channel as playing, so only the stop brings the count to zero.
    music.Stop();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

}  // namespace
}  // namespace engine::sdl
