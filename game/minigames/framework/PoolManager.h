#pragma once
// The framework's pools of reusable scene objects, both scene services.
//
// PoolManager: pools by PoolName, each with a template loaded by resource path from its table
// (`cafePool` then `otherPool`; for a name listed twice the later entry wins). Switched-off
// objects wait in a first-in first-out queue and are handed out oldest first; with none
// waiting, a new one is made from the template. Pushing switches an object off (stopping its
// tweens and animator) and queues it; an object pushed twice waits twice.
//
// PoolByID: pools by template; hands out the first switched-off object made from it, in
// creation order, or a new copy. An object returns to its pool simply by being switched off.
//
// Neither destroys anything: the pools only grow. They hold handles, so an object destroyed by
// someone else simply drops out.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/minigames/framework/DbService.h"

namespace framework {

struct Prefab;

enum class PoolName { NULL_ = 0, STEP_01_CUP = 1, STEP_01_CUP_CAFE = 2 };

struct PoolNameAndNamePrefab {
    PoolName poolName = PoolName::NULL_;
    std::string nameRef;  // the resource path of the pool's template
    PoolNameAndNamePrefab() = default;
    PoolNameAndNamePrefab(PoolName _poolName, std::string _nameRef)
        : poolName(_poolName), nameRef(std::move(_nameRef)) {}
};

class PoolManager : public DbSceneService {
public:
    std::vector<PoolNameAndNamePrefab> cafePool;
    std::vector<PoolNameAndNamePrefab> otherPool;
    std::vector<PoolNameAndNamePrefab> poolNameAndNamePrefab;
    std::map<PoolName, std::deque<engine::Handle<engine::GameObject>>> pools;
    engine::Handle<engine::GameObject> objPool;
    std::map<std::string, const Prefab*> PrefabOnResources;

    // nullptr when the pool has no template.
    engine::GameObject* PopPool(PoolName poolName, engine::Vec3 pos, engine::Vec3 rotate);
    engine::GameObject* PopPool(PoolName poolName, engine::GameObject* parent, engine::Vec3 pos,
                                engine::Vec3 rotate);
    template <engine::ComponentType T>
    T* PopPoolWithComponent(PoolName poolName, engine::Vec3 pos, engine::Vec3 rotate) {
        engine::GameObject* o = PopPool(poolName, pos, rotate);
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    }
    template <engine::ComponentType T>
    T* PopPoolWithComponent(PoolName poolName, engine::GameObject* parent, engine::Vec3 pos,
                            engine::Vec3 rotate) {
        engine::GameObject* o = PopPool(poolName, parent, pos, rotate);
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    }
    engine::GameObject* SpawnObject(PoolName poolName, engine::Vec3 pos, engine::Vec3 rotate) {
        return PopPool(poolName, pos, rotate);
    }
    engine::GameObject* SpawnObjectOnParent(PoolName poolName, engine::Vec3 pos,
                                            engine::Vec3 rotate) {
        return PopPool(poolName, objPool.Get(), pos, rotate);
    }
    template <engine::ComponentType T>
    T* SpawnObjectWithComponent(PoolName poolName, engine::Vec3 pos, engine::Vec3 rotate) {
        return PopPoolWithComponent<T>(poolName, pos, rotate);
    }
    template <engine::ComponentType T>
    T* SpawnObjectWithComponetOnParent(PoolName poolName, engine::Vec3 pos, engine::Vec3 rotate) {
        return PopPoolWithComponent<T>(poolName, objPool.Get(), pos, rotate);
    }

    void PushPool(engine::GameObject* obj, PoolName poolName);
    void RemoveObject(engine::GameObject* obj, PoolName poolName) { PushPool(obj, poolName); }
    void RemoveObjectAfter(engine::GameObject* obj, PoolName poolname, double time);
    void PushToPushAfter(engine::GameObject* obj, PoolName poolname, double time) {
        RemoveObjectAfter(obj, poolname, time);
    }
    const Prefab* GetPrefabByName(const std::string& name);
    std::string GetStringNameByPoolName(PoolName name) const;
    void UnloadAllResource() {}

protected:
    void OnAwake() override;
    void OnEnable() override { PrefabOnResources.clear(); }

private:
    engine::Routine PushAfter(engine::Handle<engine::GameObject> obj, PoolName poolName,
                              double time);
};

class PoolByID : public DbSceneService {
public:
    std::map<const Prefab*, std::vector<engine::Handle<engine::GameObject>>> pools;

    engine::GameObject& GetPrefab(const Prefab& obj);
    engine::GameObject& GetPrefab(const Prefab& obj, engine::Vec3 pos, engine::Vec3 quaternion);
    template <engine::ComponentType T>
    T* GetPrefab(const Prefab& obj) {
        return GetPrefab(obj).GetComponent<T>();
    }
    template <engine::ComponentType T>
    T* GetPrefab(const Prefab& obj, engine::Vec3 pos, engine::Vec3 quaternion) {
        return GetPrefab(obj, pos, quaternion).GetComponent<T>();
    }
    void PushToPool(engine::GameObject* obj) {
        if (obj != nullptr) {
            obj->SetActive(false);
        }
    }

private:
    engine::GameObject* FirstSwitchedOff(const Prefab& obj);
};

}  // namespace framework
