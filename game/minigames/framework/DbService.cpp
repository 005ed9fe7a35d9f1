#include "game/minigames/framework/DbService.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/minigames/framework/Services.h"

namespace framework {

void DbService::Awake() {
    Services::Register(*this);
    OnRegisterServices();
    OnAwake();
}

void DbService::OnDestroy() {
    Services::Unregister(*this);
    OnObjectDestroyed();
}

void DbSingletonService::Awake() {
    if (Services::ContainsService(typeid(*this))) {
        duplicated = true;
        gameObject().Destroy();
        return;
    }
    Services::Register(*this);
    OnRegisterServices();
    OnAwake();
    if (gameObject().parent() == nullptr) {
        gameObject().DontDestroyOnLoad();
    } else {
        engine::Log::Warning("singleton service on \"" + gameObject().Path() +
                             "\" is not a root object: it goes with its scene");
    }
    OnSetSingleton();
}

void DbSingletonService::OnDestroy() {
    if (duplicated) {
        return;
    }
    Services::Unregister(*this);
    OnObjectDestroyed();
}

}  // namespace framework
