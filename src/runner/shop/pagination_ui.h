#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/tween_system.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class SceneObject;
}

namespace runner::shop {

// The strip of shop pages that follows the finger sideways and settles on a page, with its dots.
// Sits on the strip itself; the cells are its children, so drags that start on a cell move it.
class PaginationUI : public engine::Component {
public:
    static constexpr int maxPage = 1;

    float width = 1000.0f;
    std::vector<engine::Handle<engine::SceneObject>> icons;
    glm::vec4 iconActivedColor{1.0f, 0.62f, 0.1f, 1.0f};
    glm::vec4 iconDeactivedColor{1.0f, 1.0f, 1.0f, 0.45f};
    bool interactable = true;
    glm::vec2 originPos{0.0f};
    glm::vec2 lastTouched{0.0f};

    int page() const { return page_; }
    // Clamps, tints the dots and raises SET_PAGE (even when the page does not change, which is
    // how the shop refreshes its buttons).
    void SetPage(int page);

    void OnBeginDrag(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;
    void OnEndDrag(engine::PointerEventData& event) override;

private:
    bool dragging_ = false;
    int page_ = 0;
    engine::TweenHandle settle_;
};

}  // namespace runner::shop
