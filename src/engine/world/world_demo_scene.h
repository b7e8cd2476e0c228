#pragma once

namespace engine {

class Scene;

// A small lit scene for looking at the world binding: a run of pastel track tiles with a corner,
// a few stacks of blocks, a capsule runner, a sun and a point light, sparkles and a main camera.
void BuildWorldDemoScene(Scene& scene);

}  // namespace engine
