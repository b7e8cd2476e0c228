#include "app/ui_pointer_target.h"

#include <vector>

#include "engine/canvas/rect_transform.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace app {

void UiPointerTarget::Send(const engine::PointerInput& sample) {
    input_.Feed(sample);
}

std::optional<glm::vec2> UiPointerTarget::CentreOf(std::string_view objectName) const {
    // Active rectangles in the scenes' search order: the first one of that name under a canvas.
    // The bot asks every frame between levels for buttons that are mostly not there, and a search
    // by name is far cheaper than one by component type over the whole level. The first active
    // object of that name answers unless it has no rectangle under a canvas; only then the full
    // search runs.
    const engine::SceneObject* first = engine_.Scenes().FindObject(objectName);
    if (first == nullptr) return std::nullopt;
    std::vector<engine::RectTransform*> rects;
    first->GetComponents(rects);
    for (const engine::RectTransform* rect : rects) {
        if (rect->GetCanvas() != nullptr) return rect->ScreenCenter();
    }
    rects.clear();
    engine_.Scenes().FindObjectsOfType<engine::RectTransform>(rects);
    for (const engine::RectTransform* rect : rects) {
        if (rect->Object().Name() == objectName && rect->GetCanvas() != nullptr) return rect->ScreenCenter();
    }
    return std::nullopt;
}

}  // namespace app
