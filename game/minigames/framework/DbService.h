#pragma once
// The framework's managers are service components: each registers itself in Services when its
// object is created and leaves when it is destroyed, and is initialised by its scene's start
// (SceneInvocation) once every service of the scene exists.
//
//   created    Register(this), OnRegisterServices() (register under more types here), OnAwake()
//   scene start InitializeService() -> OnInit()
//   destroyed  Unregister(this), OnObjectDestroyed()
//
// A DbSceneService lives as long as its object. A DbSingletonService keeps the first instance
// of its type: a later one marks itself `duplicated` and destroys its object at creation, and
// the first survives scene changes (its object must be a root of its scene to move to the
// persistent scene).

#include "engine/core/Component.h"

namespace framework {

class DbService : public engine::Component {
public:
    void InitializeService() { OnInit(); }

protected:
    virtual void OnRegisterServices() {}
    virtual void OnAwake() {}
    virtual void OnInit() {}
    virtual void OnObjectDestroyed() {}

    void Awake() override;
    void OnDestroy() override;
};

class DbSceneService : public DbService {};

class DbSingletonService : public DbService {
public:
    bool duplicated = false;

protected:
    virtual void OnSetSingleton() {}

    void Awake() override;
    void OnDestroy() override;
};

// The scene's UI manager slot; nothing of its own yet.
class GameUIManager : public DbSceneService {
public:
    void OnInitialized() {}
};

}  // namespace framework
