#pragma once
// The engine's audio: plays sounds of the bank by group and name on the mixer's buses, with a
// controller per playing sound (stop, pause, resume, play from the beginning), and keeps a log
// of everything it was asked to play, which tests and the automation driver read. Music is a
// looping sound on the "bgm" bus, controlled the same way.
//
// Whether a sound is still playing is reckoned from the engine's clock and the clip's length,
// so it is exact under the manual clock and needs no device. With an output (the SDL_mixer
// device) the same voices also sound; with none (headless, CI, no device) everything else
// works the same. Mixer changes apply to playing voices at once.
//
// Owns the mixer and the bank; the clock and the output (optional) must outlive it.
// `AudioSystem::Current()` is the one running, for code with no other way in (the UI kit's
// sound player). Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Clock.h"

namespace engine {

class AudioSystem;

// One entry of the log.
struct AudioEvent {
    double time = 0;     // the clock's monotonic seconds
    std::string action;  // "play", "stop", "pause", "resume", "restart", "missing"
    std::string group;
    std::string name;
    std::string bus;
    float volume = 1;       // the sound's own linear volume
    float busDecibels = 0;  // its bus's level when it happened
};

// A handle to one playing sound. Cheap to copy; does nothing once the sound has ended or the
// system is gone (a default-made controller does nothing at all).
class SoundController {
public:
    SoundController() = default;

    void Stop();
    void Pause();
    void Resume();
    // Starts the same sound again from its first sample. A sound that had ended plays again as
    // a new voice with the bank's bus, loop and volume.
    void PlayFromBeginning();
    bool IsPlaying() const;  // started, not stopped or finished, and not paused
    // The sound's own linear volume (0..1, times the bank's), applied at once; the bus level
    // still multiplies it. 0 when the sound has ended.
    void SetVolume(float volume);
    float volume() const;
    bool IsPaused() const;
    bool valid() const { return live() != nullptr; }
    const std::string& group() const { return group_; }
    const std::string& name() const { return name_; }

private:
    friend class AudioSystem;
    SoundController(std::shared_ptr<AudioSystem*> system, std::uint64_t voice, std::string group,
                    std::string name)
        : system_(std::move(system)),
          voice_(voice),
          group_(std::move(group)),
          name_(std::move(name)) {}
    AudioSystem* live() const { return system_ ? *system_ : nullptr; }

    // Shared with the system, which empties it when it goes.
    std::shared_ptr<AudioSystem*> system_;
    std::uint64_t voice_ = 0;
    std::string group_;
    std::string name_;
};

class AudioSystem {
public:
    AudioSystem(const Clock& clock, SoundBank bank, AudioOutput* output = nullptr);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();

    struct PlayOptions {
        float volume = 1;                // times the sound's own volume
        std::optional<bool> loop;        // default: as the bank says
        std::optional<std::string> bus;  // default: as the bank says
    };
    // Starts the sound. An unknown sound plays nothing, is logged once as a warning and
    // recorded as "missing"; its controller is not valid.
    SoundController Play(std::string_view group, std::string_view name, PlayOptions options);
    SoundController Play(std::string_view group, std::string_view name) {
        return Play(group, name, PlayOptions{});
    }
    void StopAll();
    // Stops every voice of the group ("BGM": all music).
    void StopGroup(std::string_view group);

    // Length of a sound's clip in seconds; 0 when unknown.
    double SoundLength(std::string_view group, std::string_view name) const;
    // Voices playing now (not paused, not finished).
    std::vector<SoundController> Playing();

    AudioMixer& mixer() { return mixer_; }
    const SoundBank& bank() const { return bank_; }
    bool hasOutput() const { return output_ != nullptr; }

    // The log's most recent entries (at most LOG_LIMIT; older ones are dropped in halves).
    const std::vector<AudioEvent>& events() const { return events_; }
    // Entries from index `since` on (indices count from the first entry ever logged; entries
    // already dropped are skipped), and the index to ask for next time.
    static constexpr std::size_t LOG_LIMIT = 2000;
    std::vector<AudioEvent> EventsSince(std::size_t since, std::size_t* next) const;

private:
    friend class SoundController;

    struct Voice {
        std::uint64_t id;
        std::string group;
        std::string name;
        const SoundDefinition* sound;
        std::string bus;
        bool loop;
        float volume;
        double startedAt;  // clock time the current run began, minus time already played
        double pausedAt;
        bool paused;
    };

    Voice* FindLive(std::uint64_t id);
    const Voice* FindLive(std::uint64_t id) const;
    bool Finished(const Voice& voice) const;
    void Retire();
    void Record(const Voice& voice, const char* action);
    float GainOf(const Voice& voice) const;
    void OnMixerChanged();
    void StopVoice(std::uint64_t id);
    void PauseVoice(std::uint64_t id);
    void ResumeVoice(std::uint64_t id);
    void SetVoiceVolume(std::uint64_t id, float volume);
    std::uint64_t RestartVoice(std::uint64_t id, const std::string& group, const std::string& name);
    double Now() const { return clock_.MonotonicSeconds(); }

    const Clock& clock_;
    SoundBank bank_;
    AudioOutput* output_;
    AudioMixer mixer_;
    EventToken mixerToken_ = kNoEventToken;
    std::vector<Voice> voices_;
    void Append(AudioEvent event);

    std::vector<AudioEvent> events_;
    std::size_t droppedEvents_ = 0;  // the index of events_[0]
    std::vector<std::string> warned_;
    std::uint64_t nextVoice_ = 1;
    std::shared_ptr<AudioSystem*> self_;
    AudioSystem* previousCurrent_ = nullptr;
};

}  // namespace engine
