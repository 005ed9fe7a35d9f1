#pragma once
// The framework's sound effects: a scene service (also found as ISoundManager) that plays the
// clips of its table by Sound on two players of its object's scene, glides their volume, and
// keeps a growing pool of positioned one-shot players (children named "AudioSource").
//
//   PlayOnShotOnUpdate  for sounds asked every frame: while a clip it started is within its
//                       length (`busy`), further asks are dropped, whatever the sound
//   ChangeVolume        a twentieth of the way each frame, about 20 frames
//
// Both players are silent for the first two seconds after the manager starts (sounds asked then
// are lost), and muted while the stored settings say sound is off. A sound without a clip in the
// table plays nothing. The clips are sounds of the bank's `soundGroup`.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "game/minigames/framework/DbService.h"
#include "game/minigames/framework/Services.h"
#include "game/minigames/framework/SoundTypes.h"

namespace framework {

class Audio3D;

class SoundManager : public DbSceneService, public ISoundManager {
public:
    static constexpr double STARTUP_SILENCE_SECONDS = 2;

    std::string soundGroup = "Kopi";
    engine::Handle<engine::AudioSource> audioSourceNormal;
    engine::Handle<engine::AudioSource> audioSourceSpecial;
    std::vector<SoundTable> sounds;
    std::map<Sound, std::string> soundDics;
    std::deque<engine::Handle<Audio3D>> queue3d;
    bool busy = false;

    void PlayOnShot(Sound sound, float volume);
    void PlayOnShotOnUpdate(Sound sound);
    void Stop();
    void PlayOnShotClip(const std::string& clip, float volume);
    engine::Routine PlayOnShotCustom(Sound sound, float volume, float after, int numberPlay);
    engine::Routine PlayOnShotSpecial(Sound sound, float volume, float after, int numberPlay);
    void PlayLoopInfinity(Sound sound);
    void PlayLoopSpecial(Sound sound);
    void StopSpecial();
    void PlaySoundWithCounter(Sound sound, int counter);
    float GetSoundLength(Sound sound) const;
    void Turn(bool isEnable);
    void ChangeVolume(float target);

    // ISoundManager
    bool isEnable() const override { return true; }
    void SetIsEnable(bool value) override { Turn(value); }
    float DefaultVolume() const override;
    void SetDefaultVolume(float value) override { ChangeVolume(value); }
    void PlaySound(Sound id, float volumeMultiply) override { PlayOnShot(id, volumeMultiply); }
    void PlaySoundAtLocation(Sound id, engine::Vec3 worldPosition, float volumeMultiply) override;

    // The players made for the positioned pool so far.
    std::size_t Pool3DSize() const { return pool3d_.size(); }

protected:
    void OnRegisterServices() override { Services::RegisterAs<ISoundManager>(*this); }
    void OnAwake() override;
    void OnInit() override;
    void Start() override;

private:
    const std::string* ClipOf(Sound sound) const;
    engine::Routine ClearBusyAfter(double seconds);
    engine::Routine Silence();
    engine::Routine PlayRepeated(engine::Handle<engine::AudioSource> source, std::string clip,
                                 float volume, float after, int numberPlay);

    engine::RoutineHandle corChangeVolume_;
    std::vector<engine::Handle<Audio3D>> pool3d_;
};

}  // namespace framework
