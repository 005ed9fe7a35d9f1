#pragma once
// The audio device through SDL2_mixer: each voice of the audio system plays on a mixer
// channel; clips become Mix_Chunks once (handed over as WAV data) and are kept while the
// output lives. Opening fails cleanly where there is no device (CI, containers), and the game
// then runs without an output. Owns the device and its chunks. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

struct Mix_Chunk;

namespace engine::sdl {

class SdlAudioOutput final : public AudioOutput {
public:
    // nullptr, with the reason in `error`, when no audio device can be opened.
    static std::unique_ptr<SdlAudioOutput> Open(std::string* error);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Start(std::uint64_t voice, const AudioClip& clip, bool loop, float gain) override;
    void Stop(std::uint64_t voice) override;
    void Pause(std::uint64_t voice) override;
    void Resume(std::uint64_t voice) override;
    void SetGain(std::uint64_t voice, float gain) override;

private:
    SdlAudioOutput() = default;
    // The channel still playing `voice`, or -1 (it finished and the channel was reused).
    int ChannelOf(std::uint64_t voice) const;

    std::map<const AudioClip*, Mix_Chunk*> chunks_;
    std::vector<std::uint64_t> channelVoice_;  // which voice each channel last started
};

}  // namespace engine::sdl
