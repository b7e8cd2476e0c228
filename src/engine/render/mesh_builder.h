#pragma once

#include <memory>

#include "engine/render/mesh.h"

namespace engine {

// Builds the game's primitive shapes in code, centred on the origin, in the world's axes (x right,
// y up, z forward). Sizes are full extents, so Box({1,1,1}) spans -0.5 .. 0.5 like a unit cube.
namespace mesh_builder {

MeshData Box(glm::vec3 size = glm::vec3(1.0f));
// A box whose edges and corners are rounded by `radius` (clamped to half the smallest side).
MeshData RoundedBox(glm::vec3 size, float radius, int segments = 4);
MeshData Sphere(float radius = 0.5f, int slices = 32, int stacks = 16);
// Upright along y; `height` includes both caps (as a standard capsule of height 2, radius 0.5).
MeshData Capsule(float radius = 0.5f, float height = 2.0f, int slices = 32, int capStacks = 8);
MeshData Cylinder(float radius = 0.5f, float height = 2.0f, int slices = 32);
// A brilliant-cut jewel standing on its point: flat facets, table on top, about 1 unit across.
MeshData Gem(float radius = 0.5f, float height = 0.8f, int sides = 8);
// Lies in the xz plane facing up, `size` across, `divisions` squares per side.
MeshData Plane(glm::vec2 size = glm::vec2(1.0f), int divisions = 1);
// Stands in the xy plane facing -z (towards a camera that looks along +z), 1 unit square.
MeshData Quad(glm::vec2 size = glm::vec2(1.0f));

std::shared_ptr<Mesh> Make(MeshData data, const char* name);

}  // namespace mesh_builder

}  // namespace engine
