#include "tools/editor/editor_tile.h"

#include "engine/canvas/ui_image.h"
#include "engine/scene/pointer_event.h"
#include "engine/scene/scene_object.h"

namespace tools {
namespace {

const glm::vec4 EMPTY_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 OBSTACLE_COLOR{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

void EditorTile::Init() {
    value = EMPTY;
    ShowValue();
}

void EditorTile::Mark() {
    value = OBSTACLE;
    ShowValue();
}

void EditorTile::OnPointerDown(engine::PointerEventData& event) {
    Mark();
    event.used = true;
}

void EditorTile::OnPointerEnter(engine::PointerEventData& event) {
    // Only a pointer that is held down paints; a hovering mouse leaves the tiles alone.
    if (event.pressed != 0) Mark();
}

void EditorTile::ShowValue() {
    if (auto* image = GetComponent<engine::UiImage>())
        image->SetColor(value == OBSTACLE ? OBSTACLE_COLOR : EMPTY_COLOR);
}

}  // namespace tools
