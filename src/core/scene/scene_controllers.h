#pragma once

#include "core/scene/scene_class.h"

namespace core {

// The controller of the app's first scene: frame rate, configuration, then on to "FirstLoad".
class SceneFirstLoadTemplate : public SceneClass {
protected:
    void OnFirstActive() override;
};

// The controller of "FirstLoad": frame rate and configuration again, then on to "Game".
class SceneFirstLoad : public SceneClass {
protected:
    void OnFirstActive() override;
};

// The controller of "Game", loaded anew for every attempt: asks for the banner and counts a game
// started (every third start shows an interstitial).
class GameScene : public SceneClass {
protected:
    void OnFirstActive() override;
};

// The first controller of the title branch of the loader: on to "Title".
class FirstLoadScene : public SceneClass {
protected:
    void OnFirstActive() override;
};

// The controller of "Title": on to "Game".
class LobbyScene : public SceneClass {
protected:
    void OnFirstActive() override;
};

// The controller of "Lobby"; it does nothing of its own.
class SceneLobby : public SceneClass {
public:
    void OnSceneHideStart() override {}
};

}  // namespace core
