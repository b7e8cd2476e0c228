/*
 * Makes each new controller the loader's current scene, and supplies the default one-frame show
 * step.
 */
#include "core/scene/scene_class.h"

#include "core/scene/scene_control_manager.h"

namespace core {

void SceneClass::OnCreated() {
    SceneControlManager::Instance()->CurrentScene = engine::Handle<SceneClass>(*this);
}

engine::Sequence SceneClass::OnSceneShow() {
    co_await engine::NextFrame();
}

}  // namespace core
