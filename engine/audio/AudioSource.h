#pragma once
// A player of sounds on an object, the way a scene's objects carry them: one clip of the bank
// (group and name) that Play starts and Stop ends, one-shots played over it, and a volume and a
// mute switch that apply at once to everything it plays. Sounds go through the running
// AudioSystem (AudioSystem::Current()); with none, nothing plays. Being switched off stops what
// it plays, and a switched-off source plays nothing. It owns no audio; the bank owns the clips.
//
// Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    std::string group;  // the bank group of `clip`
    std::string clip;   // the sound Play starts; empty for none
    bool loop = false;

    float volume() const { return volume_; }
    // Clamped to [0, 1].
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    // Starts `clip` from its beginning, replacing what Play started before.
    void Play();
    // Ends the clip and every one-shot.
    void Stop();
    // Plays a sound once over whatever plays, at `volumeScale` times the source's volume.
    void PlayOneShot(std::string_view soundGroup, std::string_view name, float volumeScale = 1);
    // Whether the clip Play started is still playing (one-shots do not count).
    bool isPlaying() const;
    // The length of a sound of the bank in seconds; 0 when unknown or without audio.
    static double Length(std::string_view soundGroup, std::string_view name);

protected:
    void OnDisable() override;

private:
    struct Voice {
        SoundController controller;
        float scale;
    };
    void Apply(Voice& voice) const;
    void Prune();

    float volume_ = 1;
    bool mute_ = false;
    Voice main_{};
    std::vector<Voice> oneShots_;
};

}  // namespace engine
