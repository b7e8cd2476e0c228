#pragma once

#include "engine/loop/sequence.h"
#include "engine/scene/component.h"

namespace core {

// Base of every scene's controller: registers itself as the scene in front when created, and takes
// part in scene changes through the show and hide steps.
class SceneClass : public engine::Component {
public:
    // When the scene is left, deactivate the controller's object instead of destroying it, so that a
    // later change to the same type re-activates it instead of loading the scene again.
    bool DontDestroyAtSceneChange = false;

    // The scene in front is shown; the change waits for this sequence to end. The base waits a frame.
    virtual engine::Sequence OnSceneShow();
    // The scene is being left: before and after the fade, while its objects still stand.
    virtual void OnSceneHideStart() {}
    virtual void OnSceneHideEnd() {}

protected:
    // Subclasses that override the creation hook call this first.
    void OnCreated() override;
};

}  // namespace core
