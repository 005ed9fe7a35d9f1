#pragma once
// Where voices actually sound: the audio device (engine/sdl's SDL_mixer output). The audio
// system tells it which voice starts, stops, pauses or changes level; without a device there
// is no output and the system only keeps its books. Voices are numbered by the system and
// never reused.

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // `clip` stays alive as long as the bank that holds it, which outlives the output's use.
    virtual void Start(std::uint64_t voice, const AudioClip& clip, bool loop, float gain) = 0;
    virtual void Stop(std::uint64_t voice) = 0;
    virtual void Pause(std::uint64_t voice) = 0;
    virtual void Resume(std::uint64_t voice) = 0;
    virtual void SetGain(std::uint64_t voice, float gain) = 0;
};

}  // namespace engine
