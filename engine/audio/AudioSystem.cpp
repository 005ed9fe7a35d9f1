/*
 * Keeps a list of voices and works out from the clock, not the device, whether each has ended.
 * Controllers hold a voice number and a shared pointer to the system, so their calls come back
 * here and look the voice up; of these, only PlayFromBeginning acts on a voice that has ended.
 * Starting, pausing and resuming change the voice first, then write the log, and last tell the
 * output if there is one. Finished voices stay listed until a later call removes them, so lookups
 * test for that themselves.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

AudioSystem* currentSystem = nullptr;

}  // namespace

void SoundController::Stop() {
    if (AudioSystem* system = live()) {
        system->StopVoice(voice_);
    }
}

void SoundController::Pause() {
    if (AudioSystem* system = live()) {
        system->PauseVoice(voice_);
    }
}

void SoundController::Resume() {
    if (AudioSystem* system = live()) {
        system->ResumeVoice(voice_);
    }
}

void SoundController::PlayFromBeginning() {
    if (AudioSystem* system = live()) {
        // A sound that had ended comes back under a new number, which must be stored or later
        // calls through this controller would miss it. Copies of the controller keep the old
        // number.
        voice_ = system->RestartVoice(voice_, group_, name_);
    }
}

void SoundController::SetVolume(float volume) {
    if (AudioSystem* system = live()) {
        system->SetVoiceVolume(voice_, volume);
    }
}

float SoundController::volume() const {
    const AudioSystem* system = live();
    const auto* voice = system != nullptr ? system->FindLive(voice_) : nullptr;
    if (voice == nullptr) {
        return 0;
    }
    const float own = voice->sound->volume;
    // Divides the bank's volume back out: with a bank volume of 0.5, SetVolume(0.8) stores 0.4,
    // and 0.4 / 0.5 gives 0.8 again. A bank volume of 0 can't be divided by, so the stored value
    // is returned as it is.
    return own > 0 ? voice->volume / own : voice->volume;
}

bool SoundController::IsPlaying() const {
    const AudioSystem* system = live();
    const auto* voice = system != nullptr ? system->FindLive(voice_) : nullptr;
    return voice != nullptr && !voice->paused;
}

bool SoundController::IsPaused() const {
    const AudioSystem* system = live();
    const auto* voice = system != nullptr ? system->FindLive(voice_) : nullptr;
    return voice != nullptr && voice->paused;
}

AudioSystem::AudioSystem(const Clock& clock, SoundBank bank, AudioOutput* output)
    : clock_(clock),
      bank_(std::move(bank)),
      output_(output),
      self_(std::make_shared<AudioSystem*>(this)),
      previousCurrent_(currentSystem) {
    mixerToken_ =
        mixer_.onChanged.Subscribe([this](const std::string&, float) { OnMixerChanged(); });
    currentSystem = this;
}

AudioSystem::~AudioSystem() {
    // Silences the voices on the output, which outlives the system; emptying self_ then turns
    // controllers still held elsewhere into no-ops.
    StopAll();
    *self_ = nullptr;
    if (currentSystem == this) {
        currentSystem = previousCurrent_;
    }
}

AudioSystem* AudioSystem::Current() {
    return currentSystem;
}

SoundController AudioSystem::Play(std::string_view group, std::string_view name,
                                  PlayOptions options) {
    // No regular update clears the list, so each new sound drops the finished ones; otherwise
    // one-shots would pile up.
    Retire();
    const SoundDefinition* sound = bank_.Find(group, name);
    if (sound == nullptr) {
        std::string key = std::string(group) + "/" + std::string(name);
        if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
            Log::Warning("No sound \"" + key + "\" in the sound bank");
            warned_.push_back(std::move(key));
        }
        Append({Now(), "missing", std::string(group), std::string(name), {}, 0, 0});
        return {};
    }
    Voice voice{nextVoice_++,
                std::string(group),
                std::string(name),
                sound,
                options.bus.value_or(sound->bus),
                options.loop.value_or(sound->loop),
                sound->volume * options.volume,
                Now(),
                0,
                false};
    voices_.push_back(voice);
    Record(voice, "play");
    if (output_ != nullptr) {
        output_->Start(voice.id, *sound->clip, voice.loop, GainOf(voice));
    }
    return SoundController(self_, voice.id, voice.group, voice.name);
}

void AudioSystem::StopAll() {
    while (!voices_.empty()) {
        StopVoice(voices_.back().id);
    }
}

void AudioSystem::StopGroup(std::string_view group) {
    // StopVoice erases from voices_, which would invalidate a loop running over it, so the numbers
    // are gathered first.
    std::vector<std::uint64_t> ids;
    for (const Voice& voice : voices_) {
        if (voice.group == group) {
            ids.push_back(voice.id);
        }
    }
    for (std::uint64_t id : ids) {
        StopVoice(id);
    }
}

double AudioSystem::SoundLength(std::string_view group, std::string_view name) const {
    const SoundDefinition* sound = bank_.Find(group, name);
    return sound != nullptr ? sound->clip->LengthSeconds() : 0.0;
}

std::vector<SoundController> AudioSystem::Playing() {
    Retire();
    std::vector<SoundController> playing;
    for (const Voice& voice : voices_) {
        if (!voice.paused) {
            playing.push_back(SoundController(self_, voice.id, voice.group, voice.name));
        }
    }
    return playing;
}

std::vector<AudioEvent> AudioSystem::EventsSince(std::size_t since, std::size_t* next) const {
    std::vector<AudioEvent> out;
    // Turns an index counted from the first entry ever logged into a position in events_: with
    // 1000 dropped, 1200 becomes 200, while 300 becomes 0, the oldest entry kept. An index past
    // the end yields nothing.
    for (std::size_t i = std::max(since, droppedEvents_) - droppedEvents_; i < events_.size();
         ++i) {
        out.push_back(events_[i]);
    }
    if (next != nullptr) {
        *next = droppedEvents_ + events_.size();
    }
    return out;
}

// A finished voice counts as gone even while it is still listed. The pointer must not be kept
// across calls that add or erase voices.
AudioSystem::Voice* AudioSystem::FindLive(std::uint64_t id) {
    for (Voice& voice : voices_) {
        if (voice.id == id) {
            return Finished(voice) ? nullptr : &voice;
        }
    }
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::FindLive(std::uint64_t id) const {
    return const_cast<AudioSystem*>(this)->FindLive(id);
}

bool AudioSystem::Finished(const Voice& voice) const {
    if (voice.loop) {
        return false;
    }
    // A paused voice is measured at pausedAt, so its position stands still and it can't finish
    // while paused.
    const double position = (voice.paused ? voice.pausedAt : Now()) - voice.startedAt;
    return position >= voice.sound->clip->LengthSeconds();
}

void AudioSystem::Retire() {
    // A finished one-shot has already gone quiet on the device; only the books change.
    std::erase_if(voices_, [this](const Voice& voice) { return Finished(voice); });
}

void AudioSystem::Record(const Voice& voice, const char* action) {
    float decibels = 0;
    // A bus without a parameter leaves decibels at 0, matching the full level such a bus plays at.
    mixer_.GetFloat(AudioMixer::ParameterOf(voice.bus), &decibels);
    Append({Now(), action, voice.group, voice.name, voice.bus, voice.volume, decibels});
}

void AudioSystem::Append(AudioEvent event) {
    // At 2000 entries the oldest 1000 go at once, so the cost of shifting the rest is paid rarely.
    // Counting them in droppedEvents_ keeps indices handed out by EventsSince valid.
    if (events_.size() >= LOG_LIMIT) {
        const std::size_t drop = LOG_LIMIT / 2;
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(drop));
        droppedEvents_ += drop;
    }
    events_.push_back(std::move(event));
}

float AudioSystem::GainOf(const Voice& voice) const {
    // Only the voice's own part is limited to 0..1; the bus gain multiplies afterwards and isn't
    // capped here.
    return std::clamp(voice.volume, 0.0f, 1.0f) * mixer_.BusGain(voice.bus);
}

void AudioSystem::OnMixerChanged() {
    if (output_ == nullptr) {
        return;
    }
    for (const Voice& voice : voices_) {
        output_->SetGain(voice.id, GainOf(voice));
    }
}

void AudioSystem::StopVoice(std::uint64_t id) {
    const auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) {
        return;
    }
    // A finished voice is removed without a "stop" entry or a call to the output, as it has
    // already ended by itself.
    if (!Finished(*it)) {
        Record(*it, "stop");
        if (output_ != nullptr) {
            output_->Stop(id);
        }
    }
    voices_.erase(it);
}

void AudioSystem::PauseVoice(std::uint64_t id) {
    Voice* voice = FindLive(id);
    if (voice == nullptr || voice->paused) {
        return;
    }
    voice->paused = true;
    voice->pausedAt = Now();
    Record(*voice, "pause");
    if (output_ != nullptr) {
        output_->Pause(id);
    }
}

void AudioSystem::ResumeVoice(std::uint64_t id) {
    Voice* voice = FindLive(id);
    if (voice == nullptr || !voice->paused) {
        return;
    }
    // Moves the start forward by the length of the pause: started at 10, paused at 12 and resumed
    // at 15 gives 13, so the position is still 2 seconds.
    voice->startedAt += Now() - voice->pausedAt;
    voice->paused = false;
    Record(*voice, "resume");
    if (output_ != nullptr) {
        output_->Resume(id);
    }
}

void AudioSystem::SetVoiceVolume(std::uint64_t id, float volume) {
    Voice* voice = FindLive(id);
    if (voice == nullptr) {
        return;
    }
    voice->volume = voice->sound->volume * std::max(volume, 0.0f);
    if (output_ != nullptr) {
        output_->SetGain(id, GainOf(*voice));
    }
}

std::uint64_t AudioSystem::RestartVoice(std::uint64_t id, const std::string& group,
                                        const std::string& name) {
    Voice* voice = FindLive(id);
    if (voice == nullptr) {
        // It had ended: play it again as a new voice.
        Retire();
        const SoundDefinition* sound = bank_.Find(group, name);
        if (sound == nullptr) {
            return id;
        }
        Voice again{nextVoice_++, group,         name,  sound, sound->bus,
                    sound->loop,  sound->volume, Now(), 0,     false};
        voices_.push_back(again);
        Record(again, "restart");
        if (output_ != nullptr) {
            output_->Start(again.id, *sound->clip, again.loop, GainOf(again));
        }
        return again.id;
    }
    // A live voice keeps its number, bus, loop and volume, and a paused one starts playing again.
    voice->startedAt = Now();
    voice->paused = false;
    Record(*voice, "restart");
    if (output_ != nullptr) {
        // The same number is started again, so its current run has to be ended on the output
        // first.
        output_->Stop(id);
        output_->Start(id, *voice->sound->clip, voice->loop, GainOf(*voice));
    }
    return id;
}

}  // namespace engine
