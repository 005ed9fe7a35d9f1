#pragma once
// One track of the delivery game's sound: an audio source on its object that plays one clip
// of the "Delivery" sound group at a time, with a cool-down during which it refuses to start
// another, and volume ramps for the looping rides and warnings.
//
// DeliveryAudioSource is the source itself: the clip, its loop flag, volume, mute and pitch,
// and the voice it plays on through the engine's audio system. Mute holds the volume at zero
// without forgetting it. The audio system has no pitch control: `pitch` is kept for the
// ramps' bookkeeping and not heard.

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace delivery {

inline constexpr const char* SOUND_GROUP = "Delivery";

class DeliveryAudioSource {
public:
    std::string clip;
    bool loop = false;
    bool playOnAwake = false;
    float pitch = 1;

    void Play();
    void Stop();
    bool isPlaying() const;
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);

private:
    void Apply();
    engine::SoundController voice_;
    float volume_ = 1;
    bool mute_ = false;
};

class Sound_TrackManager : public engine::Component {
public:
    DeliveryAudioSource mSource;
    float coolingDownTime = 0;

    // Makes the source ready for use: it never plays by itself.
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

protected:
    void Awake() override { ready(); }
    void Update() override;
};

}  // namespace delivery
