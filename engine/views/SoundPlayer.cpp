/*
 * Plays sounds by group and name behind one switch shared by the whole program, and lets a button
 * component play one on each click while it is enabled.
 */
#include "engine/views/SoundPlayer.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::views {
namespace {
bool soundsEnabled = true;
}  // namespace

bool SoundPlayer::Play(std::string_view group, std::string_view name) {
    // Tested first, so with sounds off a missing sound or missing audio system is not logged
    // either.
    if (!soundsEnabled) {
        return false;
    }
    AudioSystem* audio = AudioSystem::Current();
    std::string what;
    what.append("\"").append(group).append("\" / \"").append(name).append("\"");
    if (audio == nullptr) {
        Log::Error("No audio to play the sound " + what);
        return false;
    }
    if (audio->bank().Find(group, name) == nullptr) {
        Log::Error("Sound not found: " + what);
        return false;
    }
    return audio->Play(group, name).valid();
}

bool SoundPlayer::enabled() {
    return soundsEnabled;
}

void SoundPlayer::SetEnabled(bool enabled) {
    soundsEnabled = enabled;
}

void ButtonSound::OnEnable() {
    if (auto* button = gameObject().GetComponent<ui::Button>()) {
        // The names are read at click time, so changing group or soundName takes effect on the
        // next click without enabling the component again.
        subscription_ =
            ScopedSubscription<>(button->onClick, [this] { SoundPlayer::Play(group, soundName); });
    }
}

void ButtonSound::OnDisable() {
    subscription_.Reset();
}

}  // namespace engine::views
