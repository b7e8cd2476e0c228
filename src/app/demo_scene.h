#pragma once

namespace engine {
class Scene;
}

namespace app {

// The capability showcase of --scene demo: the world demo (lit track, blocks, a body, particles,
// lights) with a UI panel over it: a title label, a looping fill bar and a button that plays a
// sound when clicked.
void BuildDemoScene(engine::Scene& scene);

}  // namespace app
