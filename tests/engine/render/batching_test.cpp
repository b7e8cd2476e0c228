/*
 * Checks how draws are grouped and ordered before they reach the GPU, and how the renderer without
 * a GPU counts them. Tests fill a DrawList, let PrepareDrawList turn it into batches, and then
 * look at the ranges those batches mark in the shared instance and billboard arrays. The renderer
 * test sends a whole frame through instead and compares the statistics. The last test covers
 * materials, which draws share by pointer, so a later change shows in draws already listed.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/batching.h"
#include "engine/render/canvas2d.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/null_renderer.h"

using namespace engine;

namespace {

// The position ends up in the last column of the matrix, which is why the tests read it back as
// model[3].
glm::mat4 At(glm::vec3 position) {
    return glm::translate(glm::mat4(1.0f), position);
}

struct Fixture {
    std::shared_ptr<Mesh> cube = mesh_builder::Make(mesh_builder::Box(), "cube");
    std::shared_ptr<Mesh> ball = mesh_builder::Make(mesh_builder::Sphere(), "ball");
    std::shared_ptr<Material> red = std::make_shared<Material>(ShaderKind::Lit, "red");
    std::shared_ptr<Material> blue = std::make_shared<Material>(ShaderKind::Lit, "blue");
    std::shared_ptr<Material> glass = [] {
        auto material = std::make_shared<Material>(ShaderKind::Unlit, "glass");
        material->blend = BlendMode::Alpha;
        return material;
    }();
};

}  // namespace

TEST(Batching, IdenticalMeshAndMaterialPairsBecomeOneInstancedDraw) {
    Fixture f;
    DrawList list;
    // Interleaved on purpose: grouping must not depend on submission order.
    for (int i = 0; i < 3000; ++i) {
        // Odd cubes are red and even ones blue, 1500 each. The colour follows from the x position,
        // so it can be worked out again from the matrix after sorting: the cube at x = 10 gets 10
        // % 7 = 3, thus 3/7.
        list.AddMesh(f.cube, i % 2 ? f.red : f.blue, At({float(i), 0, 0}), glm::vec4(float(i % 7) / 7.0f));
    }
    list.AddMesh(f.ball, f.red, At({0, 1, 0}), glm::vec4(0.0f));
    PreparedDrawList prepared;
    PrepareDrawList(list, {0, 0, -10}, {0, 0, 1}, prepared);
    // Cube with red, cube with blue, and ball with red: sharing the material alone does not merge
    // two meshes.
    ASSERT_EQ(prepared.opaque.size(), 3u);
    int total = 0;
    for (const DrawBatch& batch : prepared.opaque) {
        total += static_cast<int>(batch.count);
        // The ball passes the same check, since it stands at x = 0 and has colour 0.
        for (uint32_t i = batch.first; i < batch.first + batch.count; ++i) {
            // Each instance keeps its own matrix and colour.
            EXPECT_EQ(prepared.instances[i].color,
                      glm::vec4(float(int(prepared.instances[i].model[3].x) % 7) / 7.0f));
        }
    }
    EXPECT_EQ(total, 3001);
    EXPECT_EQ(prepared.triangles, 3000 * f.cube->TriangleCount() + f.ball->TriangleCount());
}

TEST(Batching, TransparentDrawsComeLastFromFarToNear) {
    Fixture f;
    DrawList list;
    list.AddMesh(f.cube, f.glass, At({0, 0, 2}));
    list.AddMesh(f.cube, f.glass, At({0, 0, 9}));
    list.AddMesh(f.cube, f.red, At({0, 0, 5}));
    list.AddMesh(f.cube, f.glass, At({0, 0, 5}));
    PreparedDrawList prepared;
    // The camera stands at the origin and looks along +z, so the depth of each cube is its z
    // value. The glass cubes were added as 2, 9, 5 and must come out as 9, 5, 2.
    PrepareDrawList(list, {0, 0, 0}, {0, 0, 1}, prepared);
    ASSERT_EQ(prepared.opaque.size(), 1u);
    // The three glass cubes are at different depths with nothing between them: they can still be
    // one batch, ordered far to near inside it.
    ASSERT_EQ(prepared.transparent.size(), 1u);
    const DrawBatch& glass = prepared.transparent[0];
    ASSERT_EQ(glass.count, 3u);
    EXPECT_FLOAT_EQ(prepared.instances[glass.first].model[3].z, 9.0f);
    EXPECT_FLOAT_EQ(prepared.instances[glass.first + 1].model[3].z, 5.0f);
    EXPECT_FLOAT_EQ(prepared.instances[glass.first + 2].model[3].z, 2.0f);
}

TEST(Batching, BlendedBillboardsAreSortedAndAdditiveOnesKeepTheirOrder) {
    auto smoke = std::make_shared<Material>(ShaderKind::Particle, "smoke");
    smoke->blend = BlendMode::Alpha;
    auto sparks = std::make_shared<Material>(ShaderKind::Particle, "sparks");
    sparks->blend = BlendMode::Additive;
    // The nearer one is added first, the wrong way round for alpha blending, so smoke must start
    // with z = 8 after sorting. Additive blending gives the same sum in any order, so sparks may
    // keep z = 1 in front.
    const Billboard near{{0, 0, 1}}, far{{0, 0, 8}};
    DrawList list;
    const Billboard both[] = {near, far};
    list.AddBillboards(smoke, both);
    list.AddBillboards(sparks, both);
    PreparedDrawList prepared;
    PrepareDrawList(list, {0, 0, 0}, {0, 0, 1}, prepared);
    ASSERT_EQ(prepared.transparent.size(), 2u);
    for (const DrawBatch& batch : prepared.transparent) {
        const float first = prepared.billboards[batch.first].position.z;
        EXPECT_FLOAT_EQ(first, batch.material == smoke.get() ? 8.0f : 1.0f);
    }
}

TEST(NullRenderer, CountsEveryPassLikeTheGpuWould) {
    Fixture f;
    DrawList list;
    // The 300 red cubes become one instanced draw and the glass cube another, which makes the two
    // mesh draw calls expected below.
    for (int i = 0; i < 300; ++i) list.AddMesh(f.cube, f.red, At({float(i), 0, 0}));
    list.AddMesh(f.cube, f.glass, At({0, 0, 3}));
    auto atlas = std::make_shared<SpriteAtlas>();
    Canvas2D canvas(atlas, nullptr);
    canvas.Begin({1080, 1920}, 0.5f);
    canvas.DrawRoundedRect(CanvasRect{{0, 0}, {100, 100}}, 20, glm::vec4(1));
    canvas.DrawIcon(CanvasRect{{0, 0}, {100, 100}}, "star", glm::vec4(1));

    FrameDescription frame;
    WorldPass world;
    // The pass holds plain pointers to the list and the canvas, so both must live until Render has
    // returned.
    world.draws = &list;
    world.background = std::make_shared<Material>(ShaderKind::Gradient);
    world.filters.radialBlur = true;
    frame.passes.push_back(world);
    frame.passes.push_back(BackdropBlurPass{1.0f, 2});
    frame.passes.push_back(CanvasPass{&canvas});
    NullRenderer renderer;
    renderer.Render(frame, {540, 960});
    const FrameStats& stats = renderer.Stats();
    EXPECT_EQ(stats.meshDrawCalls, 2);
    EXPECT_EQ(stats.canvasDrawCalls, 1);
    // Background + two mesh batches + radial blur + backdrop (downsample, 2 x 2 blur) + canvas.
    EXPECT_EQ(stats.drawCalls, 1 + 2 + 1 + 5 + 1);
    // Counts the three entries of the frame, not the steps inside them: the backdrop blur is one
    // pass with five draw calls.
    EXPECT_EQ(stats.passes, 3);
    EXPECT_FALSE(renderer.ReadFrame().ok());
}

TEST(Material, SharedMaterialChangesReachEveryUserAndClonesAreIndependent) {
    auto shared = std::make_shared<Material>(ShaderKind::Lit, "wall");
    shared->SetColor("_Color", glm::vec4(1, 0, 0, 1));
    DrawList list;
    auto mesh = mesh_builder::Make(mesh_builder::Box(), "box");
    list.AddMesh(mesh, shared, glm::mat4(1.0f));
    list.AddMesh(mesh, shared, At({1, 0, 0}));
    // Cloned before the colour changes, so the copy must stay red while both listed draws turn
    // green.
    auto own = shared->Clone("wall_copy");
    const uint64_t version = shared->Version();
    shared->SetColor("_Color", glm::vec4(0, 1, 0, 1));
    EXPECT_GT(shared->Version(), version);
    for (const MeshDraw& draw : list.Meshes())
        EXPECT_EQ(draw.material->GetColor("_Color"), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(own->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_NE(own->Id(), shared->Id());
    // A property that was not set gives the caller's fallback.
    EXPECT_EQ(shared->GetColor("_Missing", glm::vec4(0.5f)), glm::vec4(0.5f));
    EXPECT_FLOAT_EQ(shared->GetFloat("_Gloss", 0.25f), 0.25f);
}
