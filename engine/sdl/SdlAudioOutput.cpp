/*
 * Plays the engine's voices on SDL_mixer channels. Start encodes a clip to WAV the first time it
 * is heard, keeps the resulting chunk, and records which voice took the channel; the other calls
 * search that record and do nothing when the voice is no longer in it. Id 0 marks a channel with
 * no voice, so real voices need other ids.
 */
#include "engine/sdl/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::sdl {
namespace {

constexpr int CHANNELS = 32;

// Clamps the gain to 0 to 1 and scales it to SDL_mixer's 0 to 128: 0.5 gives 64, and 1.7 gives
// 128.
int MixVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        *error = Mix_GetError();
        // No output object exists yet whose destructor could undo the audio start above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    Mix_AllocateChannels(CHANNELS);
    output->channelVoice_.assign(CHANNELS, 0);
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_) {
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioOutput::ChannelOf(std::uint64_t voice) const {
    for (std::size_t channel = 0; channel < channelVoice_.size(); ++channel) {
        if (channelVoice_[channel] == voice) {
            return static_cast<int>(channel);
        }
    }
    return -1;
}

void SdlAudioOutput::Start(std::uint64_t voice, const AudioClip& clip, bool loop, float gain) {
    // The reference adds a null entry for a new clip, so a failed load has to erase it again. The
    // key is the clip's address, not its content.
    Mix_Chunk*& chunk = chunks_[&clip];
    if (chunk == nullptr) {
        const std::vector<std::uint8_t> wav = EncodeWav(clip);
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (chunk == nullptr) {
            Log::Warning("Audio device cannot take the clip " + clip.name + ": " + Mix_GetError());
            chunks_.erase(&clip);
            return;
        }
    }
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        return;  // every channel busy: this sound is dropped on the device only
    }
    // Overwriting the old id makes later calls for the voice that finished here find no channel.
    channelVoice_[static_cast<std::size_t>(channel)] = voice;
    Mix_Volume(channel, MixVolume(gain));
}

void SdlAudioOutput::Stop(std::uint64_t voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        channelVoice_[static_cast<std::size_t>(channel)] = 0;
    }
}

void SdlAudioOutput::Pause(std::uint64_t voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_Pause(channel);
    }
}

void SdlAudioOutput::Resume(std::uint64_t voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_Resume(channel);
    }
}

void SdlAudioOutput::SetGain(std::uint64_t voice, float gain) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_Volume(channel, MixVolume(gain));
    }
}

}  // namespace engine::sdl
