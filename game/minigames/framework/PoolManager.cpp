#include "game/minigames/framework/PoolManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/minigames/framework/PrefabResources.h"

namespace framework {

void PoolManager::OnAwake() {
    pools.clear();
    poolNameAndNamePrefab = cafePool;
    poolNameAndNamePrefab.insert(poolNameAndNamePrefab.end(), otherPool.begin(), otherPool.end());
    if (!objPool) {
        objPool = gameObject().scene().CreateObject("ObjectPooling");
    }
}

engine::GameObject* PoolManager::PopPool(PoolName poolName, engine::Vec3 pos, engine::Vec3 rotate) {
    return PopPool(poolName, nullptr, pos, rotate);
}

engine::GameObject* PoolManager::PopPool(PoolName poolName, engine::GameObject* parent,
                                         engine::Vec3 pos, engine::Vec3 rotate) {
    auto& queue = pools[poolName];
    while (!queue.empty()) {
        engine::GameObject* waiting = queue.front().Get();
        queue.pop_front();
        if (waiting != nullptr && !waiting->pendingDestroy()) {
            waiting->SetActive(true);
            waiting->transform().SetPosition(pos);
            waiting->transform().SetEulerAngles(rotate);
            return waiting;
        }
    }
    const Prefab* prefab = GetPrefabByName(GetStringNameByPoolName(poolName));
    if (prefab == nullptr) {
        return nullptr;
    }
    return &prefab->Instantiate(gameObject().scene(), parent, pos, rotate);
}

void PoolManager::PushPool(engine::GameObject* obj, PoolName poolName) {
    if (obj == nullptr) {
        return;
    }
    auto& queue = pools[poolName];
    if (obj->activeSelf()) {
        engine::KillTweens(obj->transform());
        for (engine::Animator* animator : obj->GetComponents<engine::Animator>()) {
            animator->Stop();
        }
        obj->SetActive(false);
    }
    queue.emplace_back(obj);
}

void PoolManager::RemoveObjectAfter(engine::GameObject* obj, PoolName poolname, double time) {
    StartRoutine(PushAfter(engine::Handle<engine::GameObject>(obj), poolname, time));
}

engine::Routine PoolManager::PushAfter(engine::Handle<engine::GameObject> obj, PoolName poolName,
                                       double time) {
    co_await engine::WaitSeconds(time);
    PushPool(obj.Get(), poolName);
}

const Prefab* PoolManager::GetPrefabByName(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    const auto it = PrefabOnResources.find(name);
    if (it != PrefabOnResources.end()) {
        return it->second;
    }
    const Prefab* prefab = PrefabResources::Load(name);
    if (prefab != nullptr) {
        PrefabOnResources.emplace(name, prefab);
    }
    return prefab;
}

std::string PoolManager::GetStringNameByPoolName(PoolName name) const {
    for (auto it = poolNameAndNamePrefab.rbegin(); it != poolNameAndNamePrefab.rend(); ++it) {
        if (it->poolName == name) {
            return it->nameRef;
        }
    }
    return {};
}

engine::GameObject* PoolByID::FirstSwitchedOff(const Prefab& obj) {
    auto& list = pools[&obj];
    std::erase_if(list, [](const engine::Handle<engine::GameObject>& o) { return !o; });
    for (const auto& handle : list) {
        if (!handle->activeSelf() && !handle->pendingDestroy()) {
            return handle.Get();
        }
    }
    return nullptr;
}

engine::GameObject& PoolByID::GetPrefab(const Prefab& obj) {
    if (engine::GameObject* reused = FirstSwitchedOff(obj)) {
        reused->SetActive(true);
        return *reused;
    }
    engine::GameObject& made = obj.Instantiate(gameObject().scene(), nullptr, {}, {});
    pools[&obj].emplace_back(made);
    return made;
}

engine::GameObject& PoolByID::GetPrefab(const Prefab& obj, engine::Vec3 pos,
                                        engine::Vec3 quaternion) {
    if (engine::GameObject* reused = FirstSwitchedOff(obj)) {
        reused->transform().SetPosition(pos);
        reused->transform().SetEulerAngles(quaternion);
        reused->SetActive(true);
        return *reused;
    }
    engine::GameObject& made = obj.Instantiate(gameObject().scene(), nullptr, pos, quaternion);
    pools[&obj].emplace_back(made);
    return made;
}

}  // namespace framework
