#pragma once
// A scene's start for the framework: once every component of the scene has been created, it
// initialises every registered service in order of registration and then announces
// AllServiceLoaded on the event bus. One subclass per scene of the framework's flow.

#include "engine/core/Component.h"

namespace framework {

class SceneInvocation : public engine::Component {
protected:
    virtual void OnSceneInitialize() = 0;
    virtual void StartScene() = 0;

    void Awake() override { OnSceneInitialize(); }
    void Start() override { StartScene(); }

    // What every scene's start does.
    static void InitializeAllServices();
};

class InitSceneInvocation : public SceneInvocation {
protected:
    void OnSceneInitialize() override {}
    void StartScene() override { InitializeAllServices(); }
};

class MainSceneInvocation : public SceneInvocation {
protected:
    void OnSceneInitialize() override {}
    void StartScene() override { InitializeAllServices(); }
};

class GameSceneInvocation : public SceneInvocation {
protected:
    void OnSceneInitialize() override {}
    void StartScene() override { InitializeAllServices(); }
};

}  // namespace framework
