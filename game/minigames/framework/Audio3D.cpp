/*
 * Plays one clip through a source that is enabled only for the time it is needed. SpawnAudio3D
 * takes the clip's length as the waiting time, and FinishAfter then runs the caller's action and
 * disables the source.
 */
#include "game/minigames/framework/Audio3D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace framework {

void Audio3D::SpawnAudio3D(const std::string& group, const std::string& clip,
                           engine::Vec3 worldPosition, float volumeMultiply,
                           std::function<void()> action) {
    if (!sound) {
        sound = gameObject().GetComponent<engine::AudioSource>();
    }
    c_Action = std::move(action);
    timer = static_cast<float>(engine::AudioSource::Length(group, clip));
    engine::AudioSource* source = sound.Get();
    if (source != nullptr) {
        // The previous run left the source disabled, so it must be on before the clip is played.
        source->SetEnabled(true);
    }
    transform().SetPosition(worldPosition);
    if (source != nullptr) {
        source->PlayOneShot(group, clip, volumeMultiply);
    }
    StartRoutine(FinishAfter(timer));
}

engine::Routine Audio3D::FinishAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    // Moved out and cleared before the call, so the action may store a new one without destroying
    // the function being run.
    auto done = std::move(c_Action);
    c_Action = nullptr;
    if (done) {
        done();
    }
    if (engine::AudioSource* source = sound.Get()) {
        source->SetEnabled(false);
    }
}

}  // namespace framework
