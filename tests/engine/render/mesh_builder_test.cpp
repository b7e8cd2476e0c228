/*
 * Builds the mesh of each listed shape and checks its geometry on the CPU, with no renderer
 * involved. A table of cases feeds one parameterised test, which checks the index list first, then
 * the bounding box, then the normals and lastly the winding of the triangles. A separate plain
 * test fixes the absolute direction of the two open shapes, which the table's test leaves
 * unchecked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "engine/render/mesh_builder.h"

using namespace engine;

namespace {

struct ShapeCase {
    std::string name;
    // Called inside the test body, so a shape is built when its own test runs and not while the
    // cases are registered.
    std::function<MeshData()> build;
    glm::vec3 size;  // expected bounding box
    bool closed;     // a solid seen from every side
};

}  // namespace

class MeshShapes : public testing::TestWithParam<ShapeCase> {};

// Culling, lighting and the flat jewel facets all depend on these: normals of unit length that
// point outwards, and every triangle wound the same way around its outside.
TEST_P(MeshShapes, HaveOutwardUnitNormalsAndConsistentWinding) {
    const ShapeCase& shape = GetParam();
    const MeshData data = shape.build();
    // Without this stop an empty index list would skip the triangle loop, and the winding checks
    // would pass without testing anything.
    ASSERT_FALSE(data.indices.empty());
    ASSERT_EQ(data.indices.size() % 3, 0u);
    const Mesh mesh(data);
    const glm::vec3 center = mesh.GetBounds().Center();
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(mesh.GetBounds().Size()[axis], shape.size[axis], 1e-3f) << shape.name;
    for (const Vertex& vertex : data.vertices) {
        ASSERT_NEAR(glm::length(vertex.normal), 1.0f, 1e-3f) << shape.name;
    }
    for (size_t i = 0; i < data.indices.size(); i += 3) {
        ASSERT_LT(data.indices[i + 2], data.vertices.size());
        const Vertex& a = data.vertices[data.indices[i]];
        const Vertex& b = data.vertices[data.indices[i + 1]];
        const Vertex& c = data.vertices[data.indices[i + 2]];
        // The order of the corners decides which way this points: edges (0,1,0) and (1,0,0) give
        // (0,0,-1), and swapping them gives (0,0,1).
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle collapsed to a line or point has no direction; its dot product would be about
        // 0 and fail the strict check below.
        if (glm::length(face) < 1e-9f) continue;
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f)
            << shape.name << " triangle " << i / 3;
        if (shape.closed) {
            // Holds for convex solids, where the centre lies behind every face; a concave shape
            // could fail here although wound correctly.
            const glm::vec3 middle = (a.position + b.position + c.position) / 3.0f;
            EXPECT_GE(glm::dot(face, middle - center), -1e-6f)
                << shape.name << " triangle " << i / 3 << " faces inwards";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Builders, MeshShapes,
    testing::Values(ShapeCase{"box",
                              [] {
                                  return mesh_builder::Box({2, 1, 3});
                              },
                              {2, 1, 3},
                              true},
                    ShapeCase{"rounded_box",
                              [] {
                                  return mesh_builder::RoundedBox({1, 2, 1}, 0.2f, 4);
                              },
                              {1, 2, 1},
                              true},
                    ShapeCase{"rounded_box_full_radius",
                              [] {
                                  // The radius far exceeds half a side, yet the expected box stays
                                  // 1 wide: an oversized radius must not make the shape grow.
                                  return mesh_builder::RoundedBox({1, 1, 1}, 5.0f, 3);
                              },
                              {1, 1, 1},
                              true},
                    ShapeCase{"sphere", [] { return mesh_builder::Sphere(0.5f); }, {1, 1, 1}, true},
                    ShapeCase{"capsule", [] { return mesh_builder::Capsule(0.5f, 2.0f); }, {1, 2, 1}, true},
                    ShapeCase{"cylinder", [] { return mesh_builder::Cylinder(0.5f, 2.0f); }, {1, 2, 1}, true},
                    ShapeCase{"gem", [] { return mesh_builder::Gem(0.5f, 0.8f); }, {1, 0.8f, 1}, true},
                    ShapeCase{"plane",
                              [] {
                                  return mesh_builder::Plane({4, 2}, 3);
                              },
                              {4, 0, 2},
                              false},
                    ShapeCase{"quad", [] { return mesh_builder::Quad(); }, {1, 1, 0}, false}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// Winding and normals flipped together would still agree in the test above, and open shapes skip
// its outward check, so the direction is compared exactly here.
TEST(mesh_builder, QuadFacesTheCameraAndPlaneFacesUp) {
    for (const Vertex& vertex : mesh_builder::Quad().vertices) EXPECT_EQ(vertex.normal, glm::vec3(0, 0, -1));
    for (const Vertex& vertex : mesh_builder::Plane().vertices) EXPECT_EQ(vertex.normal, glm::vec3(0, 1, 0));
}
