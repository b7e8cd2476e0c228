#pragma once

namespace engine {
class Canvas;
class Engine;
class SceneObject;
}  // namespace engine

namespace canvas_test {

struct SampleUi {
    engine::Canvas* hud = nullptr;
    engine::Canvas* popups = nullptr;
    engine::SceneObject* popup = nullptr;
};

// The in-game HUD (jewel counter, level progress, pause) and a reward popup over a blurred
// backdrop, built the way game code builds its UI; for looking at and for pixel checks.
SampleUi BuildSampleUi(engine::Engine& engine);

}  // namespace canvas_test
