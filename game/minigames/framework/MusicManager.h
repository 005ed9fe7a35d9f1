#pragma once
// The framework's music: a scene service that plays the tracks of its table by Music on its
// object's audio source (set to loop), cross-fades between them and glides the volume. It
// starts muted and stays silent until Turn(true); while the stored settings say music is off,
// Turn(true) keeps it muted. The tracks are sounds of the bank's `musicGroup`.
//
//   ChangeSound   down by 3 × the first frame's delta a frame to 0.02, the new track, then up
//                 by the same speed to 1
//   ChangeVolume  a twentieth of the way each frame (stops a running cross-fade too)

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "game/minigames/framework/DbService.h"
#include "game/minigames/framework/SoundTypes.h"

namespace framework {

class MusicManager : public DbSceneService {
public:
    static constexpr float FADE_FLOOR = 0.02f;

    std::string musicGroup = "KopiMusic";
    std::vector<MusicTable> musics;
    engine::Handle<engine::AudioSource> audioSource;
    std::map<Music, std::string> musicDics;

    void PlaySound(Music music);
    void ChangeSound(Music music);
    void ChangeVolume(float target);
    void SetVolume(float target);
    void Turn(bool isEnble);

protected:
    void OnAwake() override;
    void Start() override;

private:
    engine::Routine CrossFade(std::string clip);
    const std::string* ClipOf(Music music) const;

    engine::RoutineHandle corChangeVolume_;
    engine::RoutineHandle corChangeSound_;
};

}  // namespace framework
