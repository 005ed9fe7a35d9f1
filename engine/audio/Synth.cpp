/*
 * Renders sound effects and music loops by arithmetic alone. A recipe makes a Track of its
 * duration, mixes tones and filtered noise into it, sometimes bends the result with a gain curve,
 * and calls Finish last, which scales the loudest sample to a chosen peak and converts to 16-bit.
 * Because of that scaling, amplitudes inside a recipe set only the balance between its layers.
 * Synthesize finds the recipe by name in one static table and runs it afresh on each call;
 * SynthRecipes lists the same table's keys. Irregular parts come from fixed seeds, so a clip
 * depends only on its recipe and sample rate.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;

enum class Wave { Sine, Triangle, Square, Saw };

// A float buffer being written; samples are mixed (added) in.
class Track {
public:
    // The extra sample makes up for the truncating cast and keeps the buffer from being empty: 0.5
    // s at 22050 Hz gives 11025 + 1 samples. The duration must not be negative, since it is cast
    // to an unsigned size.
    Track(double seconds, int rate)
        : rate_(rate), samples_(static_cast<std::size_t>(seconds * rate) + 1, 0.0f) {}

    int rate() const { return rate_; }
    std::size_t size() const { return samples_.size(); }

    // A tone gliding from `f0` to `f1` Hz, `attack` seconds up, then decaying with time
    // constant `decay` (0: held flat to the end of `length`).
    void Tone(double start, double length, float f0, float f1, Wave wave, float amp, float attack,
              float decay) {
        // Phase is counted in cycles and summed sample by sample, because the frequency changes
        // during a glide. Working it out as frequency times time would bend the pitch wrongly once
        // f moves. At 22050 Hz a 440 Hz tone adds about 0.02 per sample.
        float phase = 0;
        ForRange(start, length, [&](std::size_t i, float t, float progress) {
            const float f = f0 + (f1 - f0) * progress;
            phase += f / static_cast<float>(rate_);
            // Keeps phase in 0..1, which the triangle and saw formulas below rely on, and stops
            // the float from losing precision as a long tone runs on.
            phase -= std::floor(phase);
            float v = 0;
            switch (wave) {
                case Wave::Sine:
                    v = std::sin(2 * PI * phase);
                    break;
                case Wave::Triangle:
                    // Starts at +1 for phase 0, reaches -1 at phase 0.5 and climbs back, so a
                    // triangle begins at its crest and needs the attack ramp to enter softly.
                    v = 4 * std::fabs(phase - 0.5f) - 1;
                    break;
                case Wave::Square:  // softened: the first two odd harmonics
                    v = std::sin(2 * PI * phase) + std::sin(6 * PI * phase) / 3;
                    break;
                case Wave::Saw:
                    v = 2 * phase - 1;
                    break;
            }
            samples_[i] += v * amp * Envelope(t, static_cast<float>(length), attack, decay);
        });
    }

    // Noise through a one-pole low-pass whose cutoff goes from `c0` to `c1` (0..1 per sample).
    void Noise(double start, double length, float amp, float c0, float c1, float attack,
               float decay, std::uint32_t seed, bool highPass = false) {
        float low = 0;
        // The multiplication spreads neighbouring seeds such as 60, 61 and 62 far apart, so their
        // bursts do not begin alike. Unsigned arithmetic wraps, which makes the sequence the same
        // on every platform.
        std::uint32_t state = seed * 2654435761u + 1;
        ForRange(start, length, [&](std::size_t i, float t, float progress) {
            state = state * 1664525u + 1013904223u;
            // The top 24 bits fit a float exactly. Dividing by 2^23 and subtracting 1 maps them to
            // -1 up to just under 1.
            const float white = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
            const float c = c0 + (c1 - c0) * progress;
            // Moves the filter a fraction c of the way towards the new noise value: c = 1 passes
            // the noise unchanged, and a small c follows it slowly and leaves only the rumble. The
            // high-pass variant keeps what this filter removes, so there a larger c means a
            // thinner sound.
            low += c * (white - low);
            const float v = highPass ? white - low : low;
            samples_[i] += v * amp * Envelope(t, static_cast<float>(length), attack, decay);
        });
    }

    // Multiplies a span by `gain(t)`.
    void Shape(double start, double length, const std::function<float(float)>& gain) {
        // Multiplies whatever is already in the span, so it must come after the layers it should
        // affect; anything mixed in later keeps its own level. The gain receives seconds from the
        // start of the span, not of the track.
        ForRange(start, length, [&](std::size_t i, float t, float) { samples_[i] *= gain(t); });
    }

    // Normalises the track: if the loudest sample is 1.4 and peak is 0.7, that sample becomes
    // 22937 and one of 0.35 becomes 5734. Layers may therefore add up past 1 while mixing. Peak
    // must stay within 0..1, or the result no longer fits 16 bits.
    AudioClip Finish(std::string name, float peak) const {
        // A tiny floor instead of zero, so a silent track divides by something and comes out as
        // zeros.
        float max = 1e-6f;
        for (float s : samples_) {
            max = std::max(max, std::fabs(s));
        }
        AudioClip clip;
        clip.name = std::move(name);
        clip.sampleRate = rate_;
        clip.samples.reserve(samples_.size());
        for (float s : samples_) {
            clip.samples.push_back(static_cast<std::int16_t>(std::lround(s / max * peak * 32767)));
        }
        return clip;
    }

private:
    // Gain at t seconds into a sound: a linear rise over attack, an exponential fall after it, and
    // a short closing ramp. An attack of 0 starts at full level without dividing by zero, and a
    // decay of 0 skips the fall.
    static float Envelope(float t, float length, float attack, float decay) {
        float e = attack > 0 && t < attack ? t / attack : 1.0f;
        // The fall is timed from the end of the attack, so the two meet at full level. With a
        // decay of 0.12 the gain is down to about 37% at 0.12 s after the attack.
        if (decay > 0) {
            e *= std::exp(-std::max(0.0f, t - attack) / decay);
        }
        // A few milliseconds of release, so nothing ends with a click.
        const float release = std::min(0.004f, length * 0.25f);
        if (t > length - release) {
            e *= std::max(0.0f, (length - t) / release);
        }
        return e;
    }

    // Calls f with the sample index, the seconds since the span began, and a progress from 0 on
    // the first sample to 1 on the last. Tone, Noise and Shape all go through here, so this is
    // where writes are kept inside the buffer: a span running past the end is cut off. A negative
    // start is moved to 0 with its length unchanged, and length itself must not be negative.
    template <typename F>
    void ForRange(double start, double length, F f) {
        const auto first = static_cast<std::size_t>(std::max(0.0, start) * rate_);
        const auto count = static_cast<std::size_t>(length * rate_);
        for (std::size_t k = 0; k < count && first + k < samples_.size(); ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(rate_);
            f(first + k, t,
              count > 1 ? static_cast<float>(k) / static_cast<float>(count - 1) : 0.0f);
        }
    }

    int rate_;
    std::vector<float> samples_;
};

// Equal temperament around note 69 at 440 Hz, with 12 steps to the octave: 81 gives 880 Hz and 57
// gives 220 Hz.
float Note(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// A small deterministic sequence for the irregular timing of dice and sparkles.
float Jitter(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    // 24 bits over 2^24 give a value from 0 up to, but not including, 1. The caller's state moves
    // on with each call, so the order of the calls is part of the result.
    return static_cast<float>(state >> 8) / 16777216.0f;
}

// The amp parameter scales both layers equally, which Finish cancels out, so it is heard only
// through the peak: click_soft with 0.6 ends at 0.42 of full scale against 0.7 for click.
AudioClip Click(int rate, float freq, float amp, const char* name) {
    Track t(0.06, rate);
    t.Tone(0, 0.06, freq, freq * 0.8f, Wave::Sine, amp, 0.001f, 0.010f);
    t.Noise(0, 0.02, amp * 0.6f, 0.6f, 0.6f, 0.0005f, 0.003f, 7, true);
    return t.Finish(name, 0.7f * amp);
}

AudioClip DiceRoll(int rate) {
    Track t(0.8, rate);
    std::uint32_t seed = 12345;
    double at = 0;
    for (int hit = 0; hit < 9; ++hit) {
        // Falls from 1.0 on the first hit to 0.36 on the ninth, so the dice lose energy as they
        // settle.
        const float strength = 1.0f - static_cast<float>(hit) * 0.08f;
        t.Noise(at, 0.05, 0.7f * strength, 0.5f, 0.2f, 0.0005f, 0.008f, 100 + hit, true);
        t.Tone(at, 0.06, 700 + 500 * Jitter(seed), 600, Wave::Triangle, 0.5f * strength, 0.001f,
               0.015f);
        // The growing 0.01 * hit term spaces the later bounces wider on average. The ninth hit
        // starts at 0.64 s or later depending on the jitter, and whatever passes the 0.8 s track
        // is dropped by ForRange.
        at += 0.045 + 0.07 * Jitter(seed) + 0.01 * hit;
    }
    return t.Finish("dice_roll", 0.8f);
}

AudioClip Coin(int rate, int count, const char* name) {
    // Fits the last coin exactly: its second note starts 0.07 s after the first and lasts 0.38 s,
    // which makes 0.45 s. Three coins give 0.69 s.
    Track t(0.45 + 0.12 * (count - 1), rate);
    for (int i = 0; i < count; ++i) {
        const double at = 0.12 * i;
        t.Tone(at, 0.08, Note(83), Note(83), Wave::Square, 0.5f, 0.002f, 0);
        t.Tone(at + 0.07, 0.38, Note(88), Note(88), Wave::Square, 0.5f, 0.002f, 0.12f);
    }
    return t.Finish(name, 0.7f);
}

AudioClip Whoosh(int rate) {
    Track t(0.5, rate);
    // Attack and decay are 0, leaving the level flat so that the half sine below shapes the swell,
    // loudest at 0.25 s, while the opening filter brightens the noise.
    t.Noise(0, 0.5, 1.0f, 0.02f, 0.35f, 0, 0, 3);
    t.Shape(0, 0.5, [](float s) { return std::sin(PI * s / 0.5f); });
    return t.Finish("whoosh", 0.6f);
}

// Plays the notes one step apart, each with a quieter sine an octave above. The list must not be
// empty, because notes.size() - 1 is unsigned and would wrap round to a huge duration.
AudioClip Arpeggio(int rate, const std::vector<int>& notes, double step, double last, Wave wave,
                   const char* name) {
    Track t(step * static_cast<double>(notes.size() - 1) + last + 0.05, rate);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool end = i + 1 == notes.size();
        // Notes before the last ring for 1.6 steps and so overlap the next one; with a step of
        // 0.09 s each lasts 0.144 s. The last note uses its own length and a slower decay.
        const double length = end ? last : step * 1.6;
        t.Tone(step * static_cast<double>(i), length, Note(notes[i]), Note(notes[i]), wave, 0.6f,
               0.005f, end ? 0.18f : 0.06f);
        t.Tone(step * static_cast<double>(i), length, Note(notes[i] + 12), Note(notes[i] + 12),
               Wave::Sine, 0.15f, 0.005f, 0.05f);
    }
    return t.Finish(name, 0.75f);
}

AudioClip Fail(int rate) {
    Track t(0.5, rate);
    t.Tone(0, 0.2, Note(67), Note(66), Wave::Saw, 0.35f, 0.005f, 0.12f);
    // Starts 0.02 s before the first tone ends, so the two slides join without a gap. The sine
    // below doubles it an octave down.
    t.Tone(0.18, 0.3, Note(62), Note(59), Wave::Saw, 0.35f, 0.005f, 0.15f);
    t.Tone(0.18, 0.3, Note(50), Note(47), Wave::Sine, 0.4f, 0.005f, 0.15f);
    return t.Finish("fail", 0.65f);
}

AudioClip Thud(int rate) {
    Track t(0.5, rate);
    t.Tone(0, 0.5, 110, 45, Wave::Sine, 1.0f, 0.002f, 0.12f);
    t.Noise(0, 0.15, 0.5f, 0.05f, 0.02f, 0.001f, 0.03f, 11);
    t.Tone(0.06, 0.4, Note(57), Note(57), Wave::Square, 0.12f, 0.002f, 0.1f);  // a clank of bars
    return t.Finish("thud", 0.8f);
}

AudioClip Sparkle(int rate) {
    Track t(0.8, rate);
    std::uint32_t seed = 99;
    for (int i = 0; i < 10; ++i) {
        const float f = 1800 + 2600 * Jitter(seed);
        t.Tone(0.06 * i, 0.2, f, f, Wave::Sine, 0.35f, 0.002f, 0.05f);
    }
    return t.Finish("sparkle", 0.6f);
}

AudioClip Spin(int rate) {
    // A prize wheel's pointer ticking past the pegs: faster, then slowing to a stop.
    Track t(1.8, rate);
    double at = 0;
    for (int i = 0; i < 22; ++i) {
        // A parabola with its shortest gap at tick 8: about 0.093 s at first, 0.035 s at tick 8
        // and 0.187 s at tick 21. The 22 gaps add up to about 1.69 s.
        const double gap = 0.035 + 0.0009 * (i - 8) * (i - 8);
        t.Tone(at, 0.03, 2400, 2000, Wave::Triangle, 0.5f, 0.0005f, 0.006f);
        at += gap;
        if (at > 1.75) {
            break;
        }
    }
    return t.Finish("spin", 0.7f);
}

AudioClip Pour(int rate) {
    Track t(1.2, rate);
    t.Noise(0, 1.2, 1.0f, 0.15f, 0.1f, 0.08f, 0, 21);
    // Gurgles seven times a second between 0.4 and 1.0 of the level, so the stream never drops to
    // silence.
    t.Shape(0, 1.2, [](float s) { return 0.7f + 0.3f * std::sin(2 * PI * 7 * s); });
    return t.Finish("pour", 0.55f);
}

AudioClip Scoop(int rate) {
    Track t(0.3, rate);
    t.Noise(0, 0.25, 1.0f, 0.4f, 0.1f, 0.01f, 0.06f, 31, true);
    t.Tone(0, 0.12, 180, 120, Wave::Sine, 0.6f, 0.002f, 0.04f);
    return t.Finish("scoop", 0.6f);
}

AudioClip Stir(int rate) {
    Track t(1.0, rate);
    t.Noise(0, 1.0, 1.0f, 0.3f, 0.3f, 0, 0, 41, true);
    t.Shape(0, 1.0, [](float s) {
        const float swish = std::sin(2 * PI * 3 * s);
        // Squaring makes both halves of each sine cycle positive, so three cycles give six
        // swishes, with silence between them and at both ends.
        return swish * swish;
    });
    return t.Finish("stir", 0.45f);
}

AudioClip Horn(int rate) {
    Track t(0.45, rate);
    t.Tone(0, 0.4, 440, 440, Wave::Square, 0.4f, 0.01f, 0);
    t.Tone(0, 0.4, 554, 554, Wave::Square, 0.4f, 0.01f, 0);
    return t.Finish("horn", 0.6f);
}

// A bicycle's freewheel and tyres: a soft ratchet over road noise, seamless as a loop.
AudioClip BikeRide(int rate) {
    Track t(1.0, rate);
    t.Noise(0, 1.0, 0.5f, 0.05f, 0.05f, 0, 0, 51);
    for (int i = 0; i < 16; ++i) {
        t.Noise(i / 16.0, 0.012, 0.6f, 0.8f, 0.8f, 0.001f, 0.004f,
                static_cast<std::uint32_t>(60 + i), true);
    }
    return t.Finish("bike_ride", 0.4f);
}

// A car idling past: a low pulsing engine, seamless as a loop.
AudioClip EngineHum(int rate) {
    Track t(1.0, rate);
    t.Tone(0, 1.0, 55, 55, Wave::Saw, 0.5f, 0, 0);
    t.Tone(0, 1.0, 110, 110, Wave::Square, 0.2f, 0, 0);
    t.Noise(0, 1.0, 0.3f, 0.08f, 0.08f, 0, 0, 71);
    // The 8 Hz pulse and the 55 and 110 Hz tones each complete whole cycles in one second, so none
    // of them is caught in mid-cycle when the clip comes round.
    t.Shape(0, 1.0, [](float s) { return 0.75f + 0.25f * std::sin(2 * PI * 8 * s); });
    return t.Finish("engine_hum", 0.45f);
}

// A clock's ticking, four ticks a second, as a loop.
AudioClip Ticking(int rate) {
    Track t(1.0, rate);
    for (int i = 0; i < 4; ++i) {
        t.Tone(i * 0.25, 0.03, i % 2 == 0 ? 2400.0f : 2000.0f, 1800, Wave::Sine, 0.8f, 0.001f,
               0.008f);
    }
    return t.Finish("ticking", 0.5f);
}

// Paper being folded round a parcel, as a loop.
AudioClip Rustle(int rate) {
    Track t(1.0, rate);
    for (int i = 0; i < 6; ++i) {
        t.Noise(i / 6.0, 0.12, 0.8f, 0.6f, 0.3f, 0.01f, 0.05f, static_cast<std::uint32_t>(81 + i),
                true);
    }
    return t.Finish("rustle", 0.4f);
}

// Two bright notes: something new to do.
AudioClip Chime(int rate) {
    Track t(0.6, rate);
    t.Tone(0, 0.5, Note(79), Note(79), Wave::Sine, 0.7f, 0.003f, 0.2f);
    t.Tone(0.12, 0.45, Note(84), Note(84), Wave::Sine, 0.7f, 0.003f, 0.2f);
    return t.Finish("chime", 0.6f);
}

// A bicycle bell: two quick rings of a metallic partial pair.
AudioClip Bell(int rate) {
    Track t(0.5, rate);
    for (int i = 0; i < 2; ++i) {
        t.Tone(i * 0.12, 0.35, 2600, 2600, Wave::Sine, 0.6f, 0.001f, 0.12f);
        t.Tone(i * 0.12, 0.35, 3900, 3900, Wave::Sine, 0.3f, 0.001f, 0.08f);
    }
    return t.Finish("bell", 0.55f);
}

// Four chords, `bars` bars each of four beats: bass on the beats, an arpeggio in eighths, a
// soft hat on the off-beats.
AudioClip Music(int rate, const char* name, float bpm, const std::vector<std::vector<int>>& chords,
                bool bright) {
    const double beat = 60.0 / bpm;
    const double bar = beat * 4;
    // One bar per chord: at 120 bpm a beat is 0.5 s and a bar 2 s, so four chords last 8 s. No
    // chord may be empty, as its first note is the bass and its size is used as a divisor.
    const double length = bar * static_cast<double>(chords.size());
    Track t(length, rate);
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const auto& chord = chords[c];
        const double barStart = bar * static_cast<double>(c);
        for (int b = 0; b < 4; ++b) {
            const double at = barStart + beat * b;
            t.Tone(at, beat * 0.9, Note(chord[0] - 24), Note(chord[0] - 24), Wave::Triangle,
                   bright ? 0.5f : 0.35f, 0.01f, 0.25f);
        }
        if (!bright) {
            for (int note : chord) {
                t.Tone(barStart, bar, Note(note), Note(note), Wave::Sine, 0.12f, 0.4f, 0);
            }
        }
        const int steps = bright ? 8 : 4;
        const double step = bar / steps;
        // Order in which the chord's notes are picked. The bright style uses all eight entries as
        // eighths, the calm one only the first four as quarters. The modulo below folds an index
        // back into range for chords of fewer than three notes.
        static constexpr int PATTERN[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int s = 0; s < steps; ++s) {
            const int note = chord[static_cast<std::size_t>(PATTERN[s]) % chord.size()] + 12;
            t.Tone(barStart + step * s, step * 0.95, Note(note), Note(note),
                   bright ? Wave::Square : Wave::Sine, bright ? 0.18f : 0.2f, 0.004f,
                   bright ? 0.09f : 0.3f);
            if (bright && s % 2 == 1) {
                t.Noise(barStart + step * s, 0.04, 0.12f, 0.7f, 0.7f, 0.001f, 0.01f,
                        static_cast<std::uint32_t>(1000 + c * 8 + static_cast<std::size_t>(s)),
                        true);
            }
        }
    }
    return t.Finish(name, 0.6f);
}

using Recipe = std::function<AudioClip(int)>;

// Built on first use and shared from then on. The transparent std::less<> lets Synthesize search
// with a string_view without making a std::string. Where a lambda passes a clip name, it repeats
// the table key, and the two need to stay in step.
const std::map<std::string, Recipe, std::less<>>& Recipes() {
    static const std::map<std::string, Recipe, std::less<>> recipes = {
        {"click", [](int r) { return Click(r, 1800, 1.0f, "click"); }},
        {"click_soft", [](int r) { return Click(r, 1100, 0.6f, "click_soft"); }},
        {"pop",
         [](int r) {
             Track t(0.12, r);
             t.Tone(0, 0.1, 380, 900, Wave::Sine, 1.0f, 0.002f, 0.03f);
             return t.Finish("pop", 0.7f);
         }},
        {"step",
         [](int r) {
             Track t(0.1, r);
             t.Tone(0, 0.08, 320, 260, Wave::Triangle, 0.8f, 0.001f, 0.02f);
             t.Noise(0, 0.03, 0.3f, 0.3f, 0.3f, 0.001f, 0.005f, 5);
             return t.Finish("step", 0.6f);
         }},
        {"dice_roll", DiceRoll},
        {"coin", [](int r) { return Coin(r, 1, "coin"); }},
        {"coins", [](int r) { return Coin(r, 3, "coins"); }},
        {"whoosh", Whoosh},
        {"success",
         [](int r) {
             return Arpeggio(r, {72, 76, 79, 84}, 0.09, 0.45, Wave::Triangle, "success");
         }},
        {"fail", Fail},
        {"thud", Thud},
        {"sparkle", Sparkle},
        {"spin", Spin},
        {"pour", Pour},
        {"scoop", Scoop},
        {"stir", Stir},
        {"horn", Horn},
        {"bike_ride", BikeRide},
        {"engine_hum", EngineHum},
        {"ticking", Ticking},
        {"rustle", Rustle},
        {"chime", Chime},
        {"bell", Bell},
        {"music_delivery",
         [](int r) {
             return Music(r, "music_delivery", 132,
                          {{62, 66, 69}, {67, 71, 74}, {64, 67, 71}, {69, 73, 76}}, true);
         }},
        {"music_main",
         [](int r) {
             return Music(r, "music_main", 120,
                          {{60, 64, 67}, {67, 71, 74}, {69, 72, 76}, {65, 69, 72}}, true);
         }},
        {"music_calm",
         [](int r) {
             return Music(r, "music_calm", 84,
                          {{69, 72, 76}, {65, 69, 72}, {60, 64, 67}, {67, 71, 74}}, false);
         }},
    };
    return recipes;
}

}  // namespace

// Renders the whole clip before returning and caches nothing, so callers that replay a sound
// should keep the result. The rate goes unchecked into the sample counts and must be positive.
std::optional<AudioClip> Synthesize(std::string_view recipe, int sampleRate) {
    const auto& recipes = Recipes();
    const auto it = recipes.find(recipe);
    if (it == recipes.end()) {
        return std::nullopt;
    }
    return it->second(sampleRate);
}

// Names come out in alphabetical order, because the map is sorted by key.
std::vector<std::string> SynthRecipes() {
    std::vector<std::string> names;
    for (const auto& entry : Recipes()) {
        names.push_back(entry.first);
    }
    return names;
}

}  // namespace engine
