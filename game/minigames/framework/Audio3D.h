#pragma once
// A positioned one-shot player of the sound manager's pool: moved to a world position, it plays
// a clip once, then runs its action (which hands it back to the pool) and switches its source
// off. Our audio is not spatial: the position places the player, the sound plays as any other.

#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace framework {

class Audio3D : public engine::Component {
public:
    engine::Handle<engine::AudioSource> sound;
    std::function<void()> c_Action;
    float timer = 0;

    void SpawnAudio3D(const std::string& group, const std::string& clip, engine::Vec3 worldPosition,
                      float volumeMultiply, std::function<void()> action);

private:
    engine::Routine FinishAfter(float seconds);
};

}  // namespace framework
