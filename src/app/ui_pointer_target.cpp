#include "app/ui_pointer_target.h"

#include <vector>

#include "engine/canvas/rect_transform.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene_manager.h"

namespace app {

void UiPointerTarget::Send(const PointerSample& sample) {
    engine::PointerAction action = engine::PointerAction::Move;
    if (sample.action == PointerAction::Down) action = engine::PointerAction::Down;
    if (sample.action == PointerAction::Up) action = engine::PointerAction::Up;
    input_.Feed(engine::PointerInput{action, sample.pointerId, sample.position});
}

std::optional<glm::vec2> UiPointerTarget::CentreOf(std::string_view objectName) const {
    // Active rectangles in the scenes' search order: the first one of that name under a canvas.
    std::vector<engine::RectTransform*> rects;
    engine_.Scenes().FindObjectsOfType<engine::RectTransform>(rects);
    for (const engine::RectTransform* rect : rects) {
        if (rect->Object().Name() == objectName && rect->GetCanvas() != nullptr) return rect->ScreenCenter();
    }
    return std::nullopt;
}

}  // namespace app
