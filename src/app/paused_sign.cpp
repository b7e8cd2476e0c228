/*
 * Builds a canvas that carries the component and, below it, a stretched dimming rectangle that
 * holds the caption. The component keeps a handle to that rectangle and switches it alone, so the
 * caption comes and goes with the dimming while the canvas itself is left as it is.
 */
#include "app/paused_sign.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_building.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace app {

void PausedSign::OnApplicationPause(bool paused) {
    // A handle that yields null turns the call into a no-op.
    if (engine::SceneObject* shown = sign.Get()) shown->SetActive(paused);
}

PausedSign& CreatePausedSign(engine::Engine& engine) {
    engine::Canvas& canvas = engine::CreateCanvas(engine, "PausedSign", PausedSign::SORT_ORDER);
    PausedSign& component = canvas.Object().AddComponent<PausedSign>();
    engine::SceneObject& dim = engine::CreateStretchedUiObject(canvas.Object(), "PausedDim");
    // Black at 0.6 over any frame leaves white text at least 7:1 against the dimmed picture.
    engine::AddImage(dim, glm::vec4(0.0f, 0.0f, 0.0f, 0.6f), 0.0f, false);
    engine::AddLabel(dim, {"PausedCaption", {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 200.0f}}, "PAUSED",
                     {.fontSize = 120.0f, .color = glm::vec4(1.0f), .bold = true, .shrinkToFit = false});
    component.sign = dim.GetHandle();
    // Hidden from the start, so nothing shows until the first pause.
    dim.SetActive(false);
    return component;
}

}  // namespace app
