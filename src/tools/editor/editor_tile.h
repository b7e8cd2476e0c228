#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace tools {

// One cell of the editor's grid, on its tile image. A press marks it as an obstacle cell (black,
// value 1); pressing again keeps it marked, only Init empties it. Dragging a held pointer over
// tiles marks each one it enters, so a designer can paint a row in one stroke.
class EditorTile : public engine::Component {
public:
    static constexpr int32_t EMPTY = 0;
    static constexpr int32_t OBSTACLE = 1;

    int32_t index = 0;
    int32_t value = EMPTY;

    // Empty and white.
    void Init();
    void Mark();

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerEnter(engine::PointerEventData& event) override;

private:
    void ShowValue();
};

}  // namespace tools
