/*
 * Builds the meshes, materials and glow picture that the track's templates draw with. The first
 * call to Looks runs MakeLooks and keeps the result in a function-local static; later calls,
 * including those through GroundMaterial and ObstacleMaterial, return that same set. Most shapes
 * come from the engine's mesh builder, while Chevron assembles its vertices and indices by hand.
 */
#include "track/track_looks.h"

#include <algorithm>
#include <cmath>

#include "engine/render/color.h"
#include "engine/render/image.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/soft_dot.h"
#include "track/track_dimensions.h"

namespace track {
namespace {

using engine::ColorFromHex;
using engine::Material;
using engine::ShaderKind;

// Makes a new material on every call, so setting a property on one look leaves the others alone.
// Only "_Color" is set here; callers add what should differ from the defaults.
std::shared_ptr<Material> Lit(const char* name, const char* hex) {
    auto material = std::make_shared<Material>(ShaderKind::Lit, name);
    material->SetColor("_Color", ColorFromHex(hex));
    return material;
}

// One chevron pointing up, standing in the xy plane and facing -z (towards a camera behind it):
// two slanted bars joined at the tip, `thickness` deep.
engine::MeshData Chevron(float width, float height, float bar, float thickness) {
    // The mesh ends up with 36 vertices, 6 for each of the two faces and 4 for each of the six rim
    // quads, and 60 indices. Width and height must not be zero, as the uv divides by them.
    engine::MeshData data;
    const float halfDepth = thickness * 0.5f;
    // Outline, counter-clockwise seen from -z: outer edge then inner edge.
    const glm::vec2 outline[6] = {{-width * 0.5f, -height * 0.5f + bar}, {0.0f, height * 0.5f},
                                  {width * 0.5f, -height * 0.5f + bar},  {width * 0.5f, -height * 0.5f},
                                  {0.0f, height * 0.5f - bar * 1.4f},    {-width * 0.5f, -height * 0.5f}};
    // Each face gets its own six vertices because the normals differ between the two. The uv maps
    // the bounding box to 0..1: with width 0.62, x = -0.31 gives u = 0 and x = 0.31 gives u = 1.
    const auto addFace = [&](float z, float normalZ) {
        const auto base = static_cast<uint32_t>(data.vertices.size());
        for (const glm::vec2& p : outline) {
            engine::Vertex v;
            v.position = {p.x, p.y, z};
            v.normal = {0.0f, 0.0f, normalZ};
            v.uv = {p.x / width + 0.5f, p.y / height + 0.5f};
            data.vertices.push_back(v);
        }
        // Two quads: left bar (5, 0, 1, 4) and right bar (4, 1, 2, 3).
        const uint32_t quads[2][4] = {{5, 0, 1, 4}, {4, 1, 2, 3}};
        for (const auto& q : quads) {
            uint32_t tri[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
            // The quads are listed for a viewer at -z. Swapping two corners of each triangle, so
            // that (5, 0, 1) becomes (5, 1, 0), turns the +z face the other way round.
            if (normalZ > 0.0f) std::swap(tri[1], tri[2]), std::swap(tri[4], tri[5]);
            for (uint32_t index : tri) data.indices.push_back(base + index);
        }
    };
    addFace(-halfDepth, -1.0f);
    addFace(halfDepth, 1.0f);
    // Rim: one quad per outline edge.
    for (int i = 0; i < 6; ++i) {
        const glm::vec2 a = outline[i];
        // The modulo closes the outline, joining point 5 back to point 0.
        const glm::vec2 b = outline[(i + 1) % 6];
        const glm::vec2 edge = b - a;
        const glm::vec3 normal = glm::normalize(glm::vec3(edge.y, -edge.x, 0.0f));
        const auto base = static_cast<uint32_t>(data.vertices.size());
        for (const glm::vec3& p : {glm::vec3(a, -halfDepth), glm::vec3(b, -halfDepth),
                                   glm::vec3(b, halfDepth), glm::vec3(a, halfDepth)}) {
            engine::Vertex v;
            v.position = p;
            v.normal = normal;
            data.vertices.push_back(v);
        }
        for (uint32_t index : {0u, 2u, 1u, 0u, 3u, 2u}) data.indices.push_back(base + index);
    }
    return data;
}

TrackLooks MakeLooks() {
    using engine::mesh_builder::Make;
    namespace mb = engine::mesh_builder;
    TrackLooks looks;
    // Drawn narrower than the tile by TILE_GAP, which leaves a visible seam between neighbours.
    // BuildGround keeps the slab's solid volume at the full TILE_SIZE, so the floor itself has no
    // such gap.
    looks.tile = Make(mb::RoundedBox({TILE_SIZE - TILE_GAP, TILE_THICKNESS, TILE_SIZE - TILE_GAP}, 0.08f, 2),
                      "track_tile");
    // One unit wide like the BoxVolume in BuildObstacleUnit, so a block's drawing and its
    // collision box agree.
    looks.block = Make(mb::RoundedBox(glm::vec3(1.0f), 0.1f, 1), "track_block");
    looks.gem = Make(mb::Gem(0.34f, 0.5f, 8), "track_gem");
    // With sides of 1, the scale given to AddShape is directly the size of a goal square, post or
    // banner cell.
    looks.box = Make(mb::Box(glm::vec3(1.0f)), "track_box");
    looks.disc = Make(mb::Cylinder(0.5f, 1.0f, 40), "track_disc");
    // At a depth of 0.08 and placed by BuildBooster at z = -0.08, a chevron reaches from z = -0.12
    // to -0.04.
    looks.chevron = Make(Chevron(0.62f, 0.36f, 0.13f, 0.08f), "track_chevron");

    looks.ground = Lit("Ground", "#A8E6CF");
    looks.ground->SetColor("_SideColor", ColorFromHex("#F6F2FB"));
    looks.ground->SetFloat("_Rim", 0.08f);
    // Less light wrapped round the edges than the default, so the sides stay apart from the tops.
    looks.ground->SetFloat("_Wrap", 0.3f);

    looks.obstacle = Lit("Obstacle", "#FF8FB1");
    looks.obstacle->SetFloat("_Rim", 0.25f);
    looks.obstacle->SetFloat("_Gloss", 0.15f);

    looks.jewel = Lit("Jewel", "#3FE0D0");
    looks.jewel->SetFloat("_Flat", 1.0f);
    looks.jewel->SetFloat("_Gloss", 0.9f);
    looks.jewel->SetFloat("_Reflect", 0.55f);
    looks.jewel->SetFloat("_Rim", 0.6f);
    looks.jewel->SetColor("_EmissionColor", ColorFromHex("#0E5C57"));

    // Unlit, so the checkers keep their contrast whatever the light; the arch around them is lit.
    looks.goalWhite = std::make_shared<Material>(ShaderKind::Unlit, "GoalWhite");
    looks.goalWhite->SetColor("_Color", ColorFromHex("#FFFFFF"));
    looks.goalDark = std::make_shared<Material>(ShaderKind::Unlit, "GoalDark");
    looks.goalDark->SetColor("_Color", ColorFromHex("#2B2D42"));
    looks.goalArch = Lit("GoalArch", "#FFFFFF");
    looks.goalArch->SetFloat("_Gloss", 0.3f);

    looks.boosterRing = Lit("BoosterRing", "#FF8A1F");
    looks.boosterRing->SetColor("_EmissionColor", ColorFromHex("#5C2600"));
    looks.boosterRing->SetFloat("_Gloss", 0.5f);
    looks.boosterArrow = std::make_shared<Material>(ShaderKind::Unlit, "BoosterArrow");
    looks.boosterArrow->SetColor("_Color", ColorFromHex("#FFF7D6"));
    // Triangles are drawn from both sides, so the arrow's faces do not depend on winding to be
    // seen.
    looks.boosterArrow->doubleSided = true;
    looks.glow = engine::MakeSoftDotTexture(64, "track_glow");
    return looks;
}

}  // namespace

const TrackLooks& Looks() {
    // The language runs this initialiser once, even with several threads calling, and tries again
    // on the next call if it throws. RegisterTrackTemplates calls Looks early so that the work
    // does not fall into play.
    static const TrackLooks looks = MakeLooks();
    return looks;
}

std::shared_ptr<engine::Material> GroundMaterial() {
    // The set is const but the material it points to is not, so a caller can recolour it through
    // the returned pointer.
    return Looks().ground;
}

std::shared_ptr<engine::Material> ObstacleMaterial() {
    return Looks().obstacle;
}

}  // namespace track
