/*
 * Builds the meshes and materials that characters are made of and assembles them into node trees.
 * CharacterKit creates its meshes once, in the constructor, using the engine's mesh builders plus
 * the cone and torus generated here. LookBuilder then hangs parts under a body node, taking plain
 * colours from the kit's paint cache. Pivots made through Accessory are also listed in the
 * Character, whose sequences shrink them for the run and grow them back at the goal.
 */
#include "runner/character_kit.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/math/rotation.h"
#include "engine/render/color.h"
#include "engine/render/mesh_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/world/mesh_renderer.h"
#include "runner/character.h"

namespace runner {
namespace {

constexpr float PI = glm::pi<float>();

void Translate(engine::MeshData& data, glm::vec3 offset) {
    for (engine::Vertex& vertex : data.vertices) vertex.position += offset;
}

// Puts each triangle's winding in line with its vertex normals (outside faces counter-clockwise).
void SettleWinding(engine::MeshData& data) {
    for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
        const engine::Vertex& a = data.vertices[data.indices[i]];
        const engine::Vertex& b = data.vertices[data.indices[i + 1]];
        const engine::Vertex& c = data.vertices[data.indices[i + 2]];
        // The cross product gives the side the triangle faces by its index order. When it points
        // against the summed vertex normals, swapping two indices flips it, so the generators
        // below may emit corners in either order. A triangle without area gives zero and is left
        // alone.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f)
            std::swap(data.indices[i + 1], data.indices[i + 2]);
    }
}

uint32_t Push(engine::MeshData& data, glm::vec3 position, glm::vec3 normal) {
    data.vertices.push_back({position, normal, {0.0f, 0.0f}});
    return static_cast<uint32_t>(data.vertices.size() - 1);
}

// Point up at y = 0.5, base disc at y = -0.5; flat-shaded sides so few slices read as facets.
engine::MeshData Cone(int slices) {
    engine::MeshData data;
    const glm::vec3 apex{0.0f, 0.5f, 0.0f};
    // The side falls 1 while moving out 0.5, so its normal leans up by 0.5 for every 1 outwards.
    // After normalising, its y is about 0.447.
    const float slope = 0.5f;  // radius over height
    for (int i = 0; i < slices; ++i) {
        const float a0 = 2.0f * PI * static_cast<float>(i) / static_cast<float>(slices);
        const float a1 = 2.0f * PI * static_cast<float>(i + 1) / static_cast<float>(slices);
        // The first corner lies on +z. With four slices the corners therefore sit on the x and z
        // axes, and the pyramid's base is a square standing on its corner, with a diagonal of 1
        // and sides of about 0.71.
        const glm::vec3 p0{0.5f * std::sin(a0), -0.5f, 0.5f * std::cos(a0)};
        const glm::vec3 p1{0.5f * std::sin(a1), -0.5f, 0.5f * std::cos(a1)};
        const auto sideNormal = [&](float angle) {
            return glm::normalize(glm::vec3(std::sin(angle), slope, std::cos(angle)));
        };
        // Above eight slices the rim vertices take the normal of their own angle, so neighbouring
        // slices shade as one round surface. With fewer, the whole slice shares its middle normal
        // and shows as a flat face.
        const bool smooth = slices > 8;
        const float mid = (a0 + a1) * 0.5f;
        const uint32_t ia = Push(data, apex, sideNormal(mid));
        const uint32_t ib = Push(data, p0, sideNormal(smooth ? a0 : mid));
        const uint32_t ic = Push(data, p1, sideNormal(smooth ? a1 : mid));
        data.indices.insert(data.indices.end(), {ia, ib, ic});
        const glm::vec3 down{0.0f, -1.0f, 0.0f};
        // The base gets vertices of its own, because sharing the side's normals would blur the
        // hard edge at the rim.
        const uint32_t ca = Push(data, {0.0f, -0.5f, 0.0f}, down);
        const uint32_t cb = Push(data, p0, down);
        const uint32_t cc = Push(data, p1, down);
        data.indices.insert(data.indices.end(), {ca, cb, cc});
    }
    SettleWinding(data);
    return data;
}

engine::MeshData Torus(float major, float minor, int segments, int sides) {
    engine::MeshData data;
    // Both loops run one past the end, so the first ring and the first side are stored again at
    // the seam. That lets the index loop below use a + stride and a + 1 without wrapping round: 32
    // segments and 12 sides give 33 * 13 = 429 vertices.
    for (int i = 0; i <= segments; ++i) {
        const float u = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec3 ring{std::cos(u), 0.0f, std::sin(u)};
        for (int j = 0; j <= sides; ++j) {
            const float v = 2.0f * PI * static_cast<float>(j) / static_cast<float>(sides);
            const glm::vec3 normal = ring * std::cos(v) + glm::vec3(0.0f, std::sin(v), 0.0f);
            Push(data, ring * major + normal * minor, normal);
        }
    }
    const uint32_t stride = static_cast<uint32_t>(sides + 1);
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < sides; ++j) {
            const uint32_t a = static_cast<uint32_t>(i) * stride + static_cast<uint32_t>(j);
            data.indices.insert(data.indices.end(),
                                {a, a + stride, a + stride + 1, a, a + stride + 1, a + 1});
        }
    }
    SettleWinding(data);
    return data;
}

}  // namespace

CharacterKit::CharacterKit() {
    using namespace engine::mesh_builder;
    engine::MeshData bodyData = RoundedBox(glm::vec3(1.0f), 0.28f, 6);
    // Lifts the box so its underside is at y = 0. Scaling the body node then squashes the model
    // towards its feet instead of its middle.
    Translate(bodyData, {0.0f, 0.5f, 0.0f});
    body = Make(std::move(bodyData), "character body");
    sphere = Make(Sphere(0.5f, 24, 12), "character sphere");
    capsule = Make(Capsule(0.5f, 2.0f, 20, 6), "character capsule");
    cylinder = Make(Cylinder(0.5f, 1.0f, 24), "character cylinder");
    cone = Make(Cone(24), "character cone");
    pyramid = Make(Cone(4), "character pyramid");
    torus = Make(Torus(0.4f, 0.1f, 32, 12), "character torus");
    gem = Make(Gem(0.5f, 0.8f, 8), "character gem");
    roundedBox = Make(RoundedBox(glm::vec3(1.0f), 0.2f, 4), "character rounded box");
}

std::shared_ptr<engine::Material> CharacterKit::Paint(uint32_t rgb, float gloss) {
    // Gloss is keyed in whole hundredths, so 0.2 and 0.204 both become 20 and share one material,
    // with the gloss of whichever was asked for first. Changing a returned material recolours
    // every part that uses it.
    const auto key = std::make_pair(rgb, static_cast<int>(std::lround(gloss * 100.0f)));
    auto found = paints_.find(key);
    if (found != paints_.end()) return found->second;
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, "character paint");
    material->SetColor("_Color", engine::Rgba(rgb));
    material->SetFloat("_Gloss", gloss);
    material->SetFloat("_Rim", 0.3f);
    material->SetFloat("_Wrap", 0.7f);
    paints_.emplace(key, material);
    return material;
}

// Makes a new material on each call, unlike Paint, so a caller that wants several parts to share
// one must pass the same pointer. It is double-sided so thin shapes show from behind too.
std::shared_ptr<engine::Material> CharacterKit::Glass(uint32_t rgb, float alpha) {
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, "character glass");
    material->SetColor("_Color", engine::Rgba(rgb, alpha));
    material->SetFloat("_Gloss", 0.6f);
    material->blend = engine::BlendMode::Alpha;
    material->doubleSided = true;
    return material;
}

engine::SceneObject& LookBuilder::Part(const std::shared_ptr<const engine::Mesh>& mesh, uint32_t rgb,
                                       glm::vec3 position, glm::vec3 scale, glm::vec3 eulerDegrees,
                                       engine::SceneObject* parent, float gloss) {
    return Part(mesh, kit_.Paint(rgb, gloss), position, scale, eulerDegrees, parent);
}

engine::SceneObject& LookBuilder::Part(const std::shared_ptr<const engine::Mesh>& mesh,
                                       std::shared_ptr<engine::Material> material, glm::vec3 position,
                                       glm::vec3 scale, glm::vec3 eulerDegrees, engine::SceneObject* parent) {
    engine::SceneObject& part = Node("part", position, eulerDegrees, parent);
    // The counter belongs to the builder, so the names run part1, part2 and so on within one
    // character.
    part.SetName("part" + std::to_string(++parts_));
    // The scale sits on the part's own node, so anything parented under the part is stretched
    // along with it. Nodes made by Node are given no scale of their own.
    part.GetTransform().SetLocalScale(scale);
    part.AddComponent<engine::MeshRenderer>(mesh, std::move(material));
    return part;
}

engine::SceneObject& LookBuilder::Accessory(const char* name, glm::vec3 position, glm::vec3 eulerDegrees) {
    engine::SceneObject& pivot = Node(name, position, eulerDegrees, nullptr);
    // Character::TrippleJump brings listed pivots back to a scale of exactly 1. Give sizes to the
    // parts below the pivot, since a scale set on the pivot itself would be lost after a run.
    character_.hideOnPlay.push_back(pivot.GetHandle());
    return pivot;
}

engine::SceneObject& LookBuilder::Node(const char* name, glm::vec3 position, glm::vec3 eulerDegrees,
                                       engine::SceneObject* parent) {
    // Position and rotation are local to the parent, and a null parent means the body.
    engine::SceneObject& node = (parent != nullptr ? *parent : body_).CreateChild(name);
    node.GetTransform().SetLocalPosition(position);
    node.GetTransform().SetLocalRotation(engine::EulerToQuat(eulerDegrees));
    return node;
}

}  // namespace runner
