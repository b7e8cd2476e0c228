#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/core_fixture.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "support/label_contrast.h"
#include "tools/editor/editor_layout.h"
#include "tools/service_panel/service_panel.h"

namespace {

using ToolScreens = CoreFixture;

// Every text of the obstacle-map editor (a new map) and of the service panel
// reads at 4.5:1 against what is behind it.
TEST_F(ToolScreens, EveryTextReadsAgainstWhatIsBehindIt) {
    const struct {
        const char* canvas;
        // The full-screen image the screen draws first, behind its texts; the editor has the 3D
        // wall preview there, so its texts have backings or rims of their own.
        const char* backdrop;
        void (*build)(engine::SceneManager&);
    } screens[] = {
        {"EditorCanvas", nullptr,
         [](engine::SceneManager& scenes) {
             tools::RegisterEditorScene(scenes, {});
             scenes.Load(tools::EDITOR_SCENE, engine::LoadMode::Immediate);
         }},
        {"ServicePanelCanvas", "Background",
         [](engine::SceneManager& scenes) {
             scenes.Register(tools::SERVICES_SCENE, tools::BuildServicePanelScene);
             scenes.Load(tools::SERVICES_SCENE, engine::LoadMode::Immediate);
         }},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.canvas);
        screen.build(engine->Scenes());
        engine->RunFrames(3);
        const engine::SceneObject* canvas = engine->Scenes().FindObject(screen.canvas);
        ASSERT_NE(canvas, nullptr);
        std::optional<glm::vec4> backdrop;
        if (screen.backdrop != nullptr) {
            const engine::SceneObject* image = engine->Scenes().FindObject(screen.backdrop);
            ASSERT_NE(image, nullptr);
            backdrop = image->GetComponent<engine::UiImage>()->color;
        }
        std::vector<engine::UiLabel*> labels;
        canvas->GetComponentsInChildren(labels);
        EXPECT_GE(labels.size(), 6u);
        for (const engine::UiLabel* label : labels) {
            if (label->Text().empty()) continue;
            EXPECT_GE(test_support::ContrastBehind(*label, backdrop), 4.5f)
                << label->Object().Name() << " \"" << label->Text() << "\"";
        }
    }
}

}  // namespace
