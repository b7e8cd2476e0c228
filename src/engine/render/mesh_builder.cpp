/*
 * Generates vertex and index lists for simple solids and flat panels from formulas, with no state
 * kept between calls. Curved and boxy shapes describe a surface as a grid: a lambda turns a column
 * and row into one vertex, and PushGrid stores the vertices and joins them into quads. The gem and
 * the cylinder's caps append triangles directly instead. SettleWinding has to run last, once
 * positions, normals and indices are final, because it reorders indices by comparing them with the
 * normals. Make then wraps finished data in a shared Mesh.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine::mesh_builder {

namespace {

constexpr float PI = glm::pi<float>();

// Builders only have to get positions and normals right; this settles every triangle's winding
// against its vertex normals so that back-face culling works for all shapes alike.
void SettleWinding(MeshData& data) {
    for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
        const Vertex& a = data.vertices[data.indices[i]];
        const Vertex& b = data.vertices[data.indices[i + 1]];
        const Vertex& c = data.vertices[data.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f)
            std::swap(data.indices[i + 1], data.indices[i + 2]);
    }
}

uint32_t Push(MeshData& data, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    data.vertices.push_back({position, normal, uv});
    return static_cast<uint32_t>(data.vertices.size() - 1);
}

// Takes the corners in order around the quad and splits it along the a-c diagonal.
void PushQuad(MeshData& data, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    data.indices.insert(data.indices.end(), {a, b, c, a, c, d});
}

// A grid of (cols + 1) x (rows + 1) vertices placed by `place(i, j)`; rows share their edges.
template <class Place>
void PushGrid(MeshData& data, int cols, int rows, Place place) {
    // Read before anything is appended, so that a grid can join data that already holds other
    // geometry, as the six faces of a box do.
    const uint32_t base = static_cast<uint32_t>(data.vertices.size());
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= cols; ++i) {
            Vertex vertex = place(i, j);
            data.vertices.push_back(vertex);
        }
    }
    const uint32_t stride = static_cast<uint32_t>(cols + 1);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            // Vertices lie row by row, so the one a row further on is `stride` away. With cols = 2
            // the stride is 3, and the cell at i = 1, j = 1 uses base + 4, 5, 8 and 7.
            const uint32_t a = base + j * stride + i;
            PushQuad(data, a, a + 1, a + stride + 1, a + stride);
        }
    }
}

// Gives the triangle three vertices of its own, since sharing them with a neighbour would force
// one normal on both and lose the hard facet edge. The normal follows the order of a, b and c, so
// it may point inwards until the caller corrects it. A zero-area triangle gets an upward normal
// instead of a division by zero. The texture coordinates project x and y straight onto the
// picture.
void PushFlatTriangle(MeshData& data, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    glm::vec3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    normal = length > 0.0f ? normal / length : glm::vec3(0, 1, 0);
    const uint32_t ia = Push(data, a, normal, {0.5f + a.x, 0.5f - a.y});
    const uint32_t ib = Push(data, b, normal, {0.5f + b.x, 0.5f - b.y});
    const uint32_t ic = Push(data, c, normal, {0.5f + c.x, 0.5f - c.y});
    data.indices.insert(data.indices.end(), {ia, ib, ic});
}

// The outward normal of a cube face and the directions in which its grid columns (u) and rows (v)
// run. In the table below cross(u, v) is the opposite of the normal for all six faces, so the
// grids start out wound inwards and rely on SettleWinding to turn them.
struct FaceAxes {
    glm::vec3 normal, u, v;
};
constexpr FaceAxes CUBE_FACES[6] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

}  // namespace

MeshData Box(glm::vec3 size) {
    MeshData data;
    const glm::vec3 half = size * 0.5f;
    for (const FaceAxes& face : CUBE_FACES) {
        PushGrid(data, 1, 1, [&](int i, int j) {
            // Maps i and j from 0 or 1 to -1 or +1, giving a corner of the cube that spans -1 to
            // 1, which `half` then scales per axis. Faces don't share corners, so each keeps its
            // own flat normal.
            const glm::vec3 p = face.normal + face.u * (i * 2.0f - 1.0f) + face.v * (j * 2.0f - 1.0f);
            return Vertex{p * half, face.normal, {static_cast<float>(i), 1.0f - j}};
        });
    }
    SettleWinding(data);
    return data;
}

// Lays a grid on each face of the sharp box, then pulls every point onto the rounded surface: the
// nearest point of the inner box plus `radius` along the direction away from it. For a unit cube
// with radius 0.1, the edge point (0.5, 0.5, 0) has its core at (0.4, 0.4, 0) and lands at about
// (0.471, 0.471, 0).
MeshData RoundedBox(glm::vec3 size, float radius, int segments) {
    const glm::vec3 half = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    // Past this line the radius and all half sizes are above zero, which the normalize and the uv
    // divisions below depend on.
    if (radius <= 0.0f) return Box(size);
    segments = std::max(segments, 1);
    const glm::vec3 inner = half - glm::vec3(radius);
    // Grid stops across one face in units of the face's own axis: the rounded zone is sampled at
    // even angles (0..45 degrees on this face; the neighbour face draws the other half of the arc).
    auto stops = [&](float innerHalf) {
        std::vector<float> values;
        for (int k = segments; k >= 1; --k)
            values.push_back(-innerHalf - radius * std::tan(PI / 4 * k / segments));
        values.push_back(-innerHalf);
        // When the radius takes up the whole half side, both inner stops fall on 0, and a second
        // one would add a column of zero-width quads.
        if (innerHalf > 1e-6f) values.push_back(innerHalf);
        for (int k = 1; k <= segments; ++k)
            values.push_back(innerHalf + radius * std::tan(PI / 4 * k / segments));
        return values;
    };
    MeshData data;
    for (const FaceAxes& face : CUBE_FACES) {
        const glm::vec3 absU = glm::abs(face.u), absV = glm::abs(face.v), absN = glm::abs(face.normal);
        const std::vector<float> us = stops(glm::dot(inner, absU));
        const std::vector<float> vs = stops(glm::dot(inner, absV));
        const float faceHalf = glm::dot(half, absN);
        const float uHalf = glm::dot(half, absU), vHalf = glm::dot(half, absV);
        PushGrid(data, static_cast<int>(us.size()) - 1, static_cast<int>(vs.size()) - 1, [&](int i, int j) {
            const glm::vec3 onCube = face.normal * faceHalf + face.u * us[i] + face.v * vs[j];
            const glm::vec3 core = glm::clamp(onCube, -inner, inner);
            // Never a zero vector: along the face normal the point lies `radius` beyond the inner
            // box.
            const glm::vec3 normal = glm::normalize(onCube - core);
            const glm::vec2 uv(0.5f + 0.5f * us[i] / uHalf, 0.5f - 0.5f * vs[j] / vHalf);
            return Vertex{core + normal * radius, normal, uv};
        });
    }
    SettleWinding(data);
    return data;
}

MeshData Sphere(float radius, int slices, int stacks) {
    MeshData data;
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 2);
    // The first and last columns coincide in space but carry u = 0 and u = 1, so the texture wraps
    // without running backwards across the last slice. At the poles a whole row gathers in one
    // spot, which leaves slivers there.
    PushGrid(data, slices, stacks, [&](int i, int j) {
        const float theta = 2.0f * PI * i / slices;
        const float phi = PI * j / stacks;
        const glm::vec3 normal(std::sin(phi) * std::cos(theta), std::cos(phi),
                               std::sin(phi) * std::sin(theta));
        return Vertex{
            normal * radius, normal, {static_cast<float>(i) / slices, static_cast<float>(j) / stacks}};
    });
    SettleWinding(data);
    return data;
}

MeshData Capsule(float radius, float height, int slices, int capStacks) {
    MeshData data;
    slices = std::max(slices, 3);
    capStacks = std::max(capStacks, 1);
    // Distance from the origin to each cap's centre: 2.0 high with radius 0.5 gives 0.5. A height
    // below two radii gives 0, so the result is a full sphere, taller than `height`.
    const float offset = std::max(height * 0.5f - radius, 0.0f);
    // The equator is placed twice, once per cap, and the band between the two rows is the straight
    // wall. With capStacks = 8, rows 8 and 9 both have phi at 90 degrees, at +offset and -offset.
    const int rings = capStacks * 2 + 1;
    PushGrid(data, slices, rings, [&](int i, int j) {
        const bool top = j <= capStacks;
        const float phi =
            top ? PI * 0.5f * j / capStacks : PI * 0.5f * (1.0f + float(j - capStacks - 1) / capStacks);
        const float theta = 2.0f * PI * i / slices;
        const glm::vec3 normal(std::sin(phi) * std::cos(theta), std::cos(phi),
                               std::sin(phi) * std::sin(theta));
        const glm::vec3 position = normal * radius + glm::vec3(0, top ? offset : -offset, 0);
        const float v = 0.5f - position.y / std::max(height, 1e-6f);
        return Vertex{position, normal, {static_cast<float>(i) / slices, v}};
    });
    SettleWinding(data);
    return data;
}

MeshData Cylinder(float radius, float height, int slices) {
    MeshData data;
    slices = std::max(slices, 3);
    const float half = height * 0.5f;
    PushGrid(data, slices, 1, [&](int i, int j) {
        const float theta = 2.0f * PI * i / slices;
        const glm::vec3 normal(std::cos(theta), 0, std::sin(theta));
        return Vertex{normal * radius + glm::vec3(0, j == 0 ? half : -half, 0),
                      normal,
                      {static_cast<float>(i) / slices, static_cast<float>(j)}};
    });
    // The caps repeat the rim vertices because their normals point along y while the wall's point
    // sideways. Both fans use the same index order, which suits the bottom one, and SettleWinding
    // turns the top one.
    for (float side : {1.0f, -1.0f}) {
        const glm::vec3 normal(0, side, 0);
        const uint32_t center = Push(data, {0, half * side, 0}, normal, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(data.vertices.size());
        for (int i = 0; i <= slices; ++i) {
            const float theta = 2.0f * PI * i / slices;
            Push(data, {std::cos(theta) * radius, half * side, std::sin(theta) * radius}, normal,
                 {0.5f + 0.5f * std::cos(theta), 0.5f - 0.5f * std::sin(theta)});
        }
        for (int i = 0; i < slices; ++i)
            data.indices.insert(data.indices.end(), {center, first + i, first + i + 1});
    }
    SettleWinding(data);
    return data;
}

// Builds the jewel in equal wedges of ten triangles, so 8 sides make 80 triangles and 240
// vertices. The height fractions run from 0.32 down to -0.68, which adds up to exactly `height`.
MeshData Gem(float radius, float height, int sides) {
    MeshData data;
    sides = std::max(sides, 3);
    const float tableY = height * 0.32f, girdleY = height * 0.1f, girdleLowY = height * 0.04f;
    const float pointY = -height * 0.68f;
    const float tableRadius = radius * 0.58f;
    const float step = 2.0f * PI / sides;
    auto ring = [&](float r, float y, float angle) {
        return glm::vec3(std::cos(angle) * r, y, std::sin(angle) * r);
    };
    const glm::vec3 tableCenter(0, tableY, 0);
    const glm::vec3 point(0, pointY, 0);
    for (int k = 0; k < sides; ++k) {
        const float a0 = k * step, a1 = (k + 1) * step, mid = (k + 0.5f) * step;
        const glm::vec3 g0 = ring(radius, girdleY, a0), g1 = ring(radius, girdleY, a1);
        const glm::vec3 l0 = ring(radius, girdleLowY, a0), l1 = ring(radius, girdleLowY, a1);
        // The table's corners sit half a step away from the girdle's. This wedge's t1 is the next
        // one's t0, so neighbouring wedges meet without gaps.
        const glm::vec3 t0 = ring(tableRadius, tableY, mid - step), t1 = ring(tableRadius, tableY, mid);
        const glm::vec3 crownMid = ring(radius * 0.86f, (tableY + girdleY) * 0.5f, mid);
        PushFlatTriangle(data, tableCenter, t0, t1);
        // Crown: a kite between the table and the girdle, split so the light catches two facets.
        PushFlatTriangle(data, t0, g0, crownMid);
        PushFlatTriangle(data, t0, crownMid, t1);
        PushFlatTriangle(data, crownMid, g0, g1);
        PushFlatTriangle(data, t1, crownMid, g1);
        // Girdle band, then the pavilion in two tiers down to the point.
        PushFlatTriangle(data, g0, l0, l1);
        PushFlatTriangle(data, g0, l1, g1);
        // A radius of 0.45 at 55% of the way down lies on the cone from girdle to point, slightly
        // outside the flat plane through l0, l1 and the point, so the three triangles below catch
        // light differently.
        const glm::vec3 pavilion = ring(radius * 0.45f, girdleLowY + (pointY - girdleLowY) * 0.55f, mid);
        PushFlatTriangle(data, l0, pavilion, l1);
        PushFlatTriangle(data, l0, point, pavilion);
        PushFlatTriangle(data, pavilion, point, l1);
    }
    // Flat triangles carry their own face normal, which the pavilion may have pointed inwards.
    const glm::vec3 centre(0, (tableY + pointY) * 0.5f, 0);
    // SettleWinding can't find these by itself, as a flat triangle's normal always agrees with its
    // own index order. Normals facing the centre are reversed here first, and then the winding
    // follows them. Testing one corner is enough because all three lie in the same plane.
    for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
        Vertex& a = data.vertices[data.indices[i]];
        if (glm::dot(a.normal, a.position - centre) < 0.0f) {
            for (int k = 0; k < 3; ++k) data.vertices[data.indices[i + k]].normal *= -1.0f;
        }
    }
    SettleWinding(data);
    return data;
}

MeshData Plane(glm::vec2 size, int divisions) {
    MeshData data;
    divisions = std::max(divisions, 1);
    PushGrid(data, divisions, divisions, [&](int i, int j) {
        const float u = static_cast<float>(i) / divisions, v = static_cast<float>(j) / divisions;
        // The far edge (+z) gets texture row 0, so a picture's top points forward.
        return Vertex{{(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, 1.0f - v}};
    });
    SettleWinding(data);
    return data;
}

MeshData Quad(glm::vec2 size) {
    MeshData data;
    PushGrid(data, 1, 1, [&](int i, int j) {
        return Vertex{{(i - 0.5f) * size.x, (j - 0.5f) * size.y, 0},
                      {0, 0, -1},
                      {static_cast<float>(i), 1.0f - static_cast<float>(j)}};
    });
    SettleWinding(data);
    return data;
}

// Takes over the vertex and index buffers without copying them when the caller passes a temporary.
// `name` must not be null, since it becomes a std::string.
std::shared_ptr<Mesh> Make(MeshData data, const char* name) {
    return std::make_shared<Mesh>(std::move(data), name);
}

}  // namespace engine::mesh_builder
