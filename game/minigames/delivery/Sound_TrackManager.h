#pragma once
// One track of the delivery game's sound: the audio source on its object, playing one clip of
// the "Delivery" sound group at a time, with a cool-down during which it refuses to start
// another, and volume ramps for the looping ride and warning sounds. The engine's audio has
// no pitch control: `pitch` follows the ramps as the game reckons it and is not heard.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace delivery {

inline constexpr const char* SOUND_GROUP = "Delivery";

class Sound_TrackManager : public engine::Component {
public:
    engine::Handle<engine::AudioSource> mSource;
    float coolingDownTime = 0;
    float pitch = 1;

    // Takes the audio source of its object (adding one when missing), set to the game's
    // sound group.
    void ready();
    void PlayAudio_Normal(const std::string& clip, bool loop);
    void PlayAudio_Normal(const std::string& clip, bool loop, float volume);
    // Starts `clip` looped from silence, or raises its volume towards 1 over about `duration`
    // seconds (twice as fast from 0.7 on); called every frame while it should sound.
    void PlayAudio_VolumeUp(const std::string& clip, float duration);
    // Lowers the volume towards 0 over `duration` seconds; called every frame.
    void PlayAudio_VolumeDown(float duration);
    void stopAudio();
    void setCoolDown(float seconds) { coolingDownTime = seconds; }
    void SetMute(bool mute);
    bool isPlaying() const;
    // The clip it plays or played last; empty before.
    std::string clip() const;
    float volume() const;

protected:
    void Awake() override { ready(); }
    void Update() override;
};

}  // namespace delivery
