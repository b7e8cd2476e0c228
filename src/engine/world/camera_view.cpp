/*
 * Keeps the active cameras in the world context's list and turns an object's world pose and lens
 * fields into what drawing, culling and picking need. Main searches that list, while the two
 * projections build a new Camera through ToCamera on every call, so a changed pose or lens counts
 * at once.
 */
#include "engine/world/camera_view.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace engine {

CameraView* CameraView::Main() {
    return Engine::HasCurrent() ? Main(Engine::Current()) : nullptr;
}

CameraView* CameraView::Main(Engine& engine) {
    WorldContext* context = WorldContext::Find(engine);
    if (context == nullptr) return nullptr;
    CameraView* first = nullptr;
    for (CameraView* camera : context->Cameras().Items()) {
        // The tag wins wherever the camera stands in the list; the first camera seen is only kept
        // as a fallback.
        if (camera->Object().CompareTag("MainCamera")) return camera;
        if (first == nullptr) first = camera;
    }
    return first;
}

Camera CameraView::ToCamera() const {
    const Transform& transform = GetTransform();
    Camera camera;
    camera.position = transform.WorldPosition();
    camera.rotation = transform.WorldRotation();
    camera.fieldOfView = fieldOfView;
    camera.nearClip = nearClip;
    camera.farClip = farClip;
    return camera;
}

Viewpoint CameraView::Sight() const {
    const Transform& transform = GetTransform();
    Viewpoint sight;
    sight.position = transform.WorldPosition();
    sight.forward = transform.Forward();
    sight.reach = farClip;
    const WorldContext* context = world_.Get();
    // Fog can only shorten the reach: with farClip 1000, a fogEnd of 80 gives 80, but a fogEnd of
    // 2000 still gives 1000.
    if (background && context != nullptr && context->Lighting().fog)
        sight.reach = std::min(farClip, context->Lighting().fogEnd);
    return sight;
}

glm::vec2 CameraView::ViewportSize() const {
    const WorldContext* context = world_.Get();
    // Without a world context there is no rendered size to ask for, so a fixed portrait size
    // stands in.
    return context != nullptr ? glm::vec2(context->ViewportSize()) : glm::vec2(540.0f, 960.0f);
}

Ray CameraView::ScreenPointToRay(glm::vec2 screenPixelYDown) const {
    return ScreenPointToRay(screenPixelYDown, ViewportSize());
}

Ray CameraView::ScreenPointToRay(glm::vec2 screenPixelYDown, glm::vec2 viewport) const {
    // The render camera counts y from the bottom: in a viewport 960 high, y 100 from the top
    // becomes 860.
    const glm::vec2 pixelYUp(screenPixelYDown.x, viewport.y - screenPixelYDown.y);
    return ToCamera().ScreenPointToRay(pixelYUp, viewport);
}

glm::vec3 CameraView::WorldToScreenPoint(glm::vec3 world) const {
    return ToCamera().WorldToScreen(world, ViewportSize());
}

void CameraView::OnActivated() {
    world_.Join(GetEngine()).Cameras().Add(*this, slot_);
}

void CameraView::OnDeactivated() {
    if (WorldContext* context = world_.Get()) context->Cameras().Remove(slot_);
}

}  // namespace engine
