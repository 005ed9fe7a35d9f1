#pragma once
// A sound's samples: mono, 16-bit, at one sample rate. Clips are made once (synthesised at
// start-up) and shared read-only between the bank, the voices and the audio device.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;  // the recipe it was made from, for logs
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;

    double LengthSeconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

// The clip as a RIFF/WAVE file in memory (PCM, mono, 16-bit), the form SDL_mixer loads.
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip);

}  // namespace engine
