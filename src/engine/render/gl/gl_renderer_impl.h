#pragma once

#include <epoxy/gl.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/batching.h"
#include "engine/render/canvas2d.h"
#include "engine/render/gl/gl_mipmaps.h"
#include "engine/render/gl/gl_pipeline_state.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/gl_shader_build_gate.h"
#include "engine/render/gl/gl_shader_sources.h"
#include "engine/render/renderer.h"

namespace engine {
class Canvas2D;
}

namespace engine::gl {

// The shader variant in `slot`, built by `build` the first time it is asked for; a variant that
// fails to build is logged once and never tried again, and the answer is then null (callers draw
// with the whole shader instead). `failed` is the variant's flag in a bitset.
template <class FailedFlag, class Build>
Program* VariantBuiltOnce(std::unique_ptr<Program>& slot, FailedFlag failed, Build&& build) {
    if (!slot && !failed) {
        if (auto built = build()) {
            slot = std::move(*built);
        } else {
            std::fprintf(stderr, "%s\n", built.error().c_str());
            failed = true;
        }
    }
    return slot.get();
}

// Colour (+ depth) target of the frame size or smaller.
struct Target {
    GLuint fbo = 0;
    GLuint color = 0;  // texture, or renderbuffer when multisampled
    GLuint depth = 0;  // renderbuffer
    glm::ivec2 size{0};
};

// What the mesh shaders need of the pass being drawn.
struct PassView {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    const Lighting* lighting = nullptr;
    bool fog = false;
    glm::vec3 fogTop{0.0f}, fogBottom{0.0f};
};

// The ES 3.0 renderer: every pass draws into one frame target; filters read it (or, multisampled,
// a resolved copy of it), and the finished frame is kept for ReadFrame and shown.
class GlRenderer : public Renderer {
public:
    explicit GlRenderer(const GlRendererSettings& settings);
    ~GlRenderer() override;

    Result<void> Initialise();
    void Render(const FrameDescription& frame, glm::ivec2 size) override;
    const FrameStats& Stats() const override { return stats_; }
    Result<Image> ReadFrame() const override;
    void SetWindowArea(glm::ivec2 window, glm::ivec2 offset) override;
    bool IsHeadless() const override { return false; }
    void WaitIdle() override { glFinish(); }
    bool LastFrameHeld() const override { return lastFrameHeld_; }
    std::vector<std::string> DrawnPipelineStates() const override;
    Result<void> SetPipelineStatesToWarm(std::string_view text, std::string_view source) override;
    void SetTexturesToUpload(std::vector<std::shared_ptr<const Texture>> textures) override;
    std::size_t PipelineStatesLeftToWarm() const override { return PipelineStatesToWarm() - warmed_; }
    std::size_t PipelineStatesToWarm() const override {
        return mipmappedToWarm_.size() + toUpload_.size() + toWarm_.size();
    }
    void WarmPipelineStates(glm::ivec2 size, double budgetMilliseconds) override;
    void DrawLoadingScreen(glm::ivec2 size, float progress) override;

private:
    void EnsureTargets(glm::ivec2 size);
    void DestroyTargets();
    void MakeTarget(Target& target, glm::ivec2 size, int samples, bool depth);
    // Copies what the passes draw into now (see BindFrame) into `into`, resolving multisamples.
    void ResolveFrame(const Target& into);
    // The frame as a single-sampled texture: the frame itself, or its copy when it is multisampled
    // or drawn into the window (made now).
    const Target& Finished();
    // What the frame's passes draw into: the window itself, or the frame target.
    Target& FrameTarget() { return drawsIntoWindow_ ? windowTarget_ : frame_; }
    // Whether the window's own framebuffer is what a frame target would be: complete, eight bits
    // a colour channel and 24 of depth.
    static bool WindowMatchesFrameTargets();
    // Binds the target the passes draw into now: the frame, or the smaller world target.
    void BindFrame();
    void WaitForLastFrame();
    // The last shown pass of `frame` that reads what the frame has drawn (a backdrop or radial
    // blur); the number of passes if none does.
    static std::size_t LastReaderOfItself(const FrameDescription& frame);
    static bool WorldPassAfter(const FrameDescription& frame, std::size_t index);
    // Copies what the frame target holds into the window, where the rest of the frame is drawn.
    void MoveIntoWindow();
    // Draws `texture` over `framebuffer` (0: the window) with the copy shader, which the driver
    // builds like any of ours. Like the blits it stands for, it counts as no draw call.
    void CopyWithShader(GLuint texture, GLuint framebuffer, glm::ivec2 size);
    // Whether the frame stops before a draw with `program` (null: not built yet): it would be the
    // shader's first draw, and the frame has no time left for it (see ShaderBuildGate).
    bool HoldsBefore(const Program* program) {
        return (program == nullptr || (!program->HasDrawn() && !program->HasBeenWarmed())) &&
               !gate_.AllowsFirstDraw();
    }
    // Draws the world passes from `first` on into the world target and stretches it over the
    // frame; returns the index of the first pass that is not a world pass.
    std::size_t DrawScaledWorld(const FrameDescription& frame, std::size_t first);
    // A window wider than the frame: the frame at its offset over a soft copy of itself.
    void ComposeIntoWindow();
    void DestroyComposeTargets();

    void DrawWorld(const WorldPass& pass);
    void DrawCanvasModels(const CanvasModelPass& pass);
    void DrawCanvas(const Canvas2D& canvas);
    // The canvas shader with only the pieces `features` (CanvasShaderFeature bits) need, built at
    // its first use; the whole shader if that fails (built then). Null when the frame is held
    // before it (see HoldsBefore).
    Program* CanvasProgramFor(const CanvasBatch& batch, float canvasArea);
    static Result<std::unique_ptr<Program>> BuildCanvasProgram(uint32_t features);
    // The features of a drawn variant with a few more pieces than `features`, kept for them once
    // found; -1 if there is none yet.
    int CanvasStandInFor(uint32_t features);
    void DrawBackdropBlur(const BackdropBlurPass& pass);
    void DrawRadialBlur(const ImageFilters& filters);
    // `backgroundBehind` draws the pass's background after the opaque meshes, where they left the
    // depth at the far plane.
    void DrawPrepared(const PassView& view, bool backgroundBehind = false);
    void DrawBackground(const PassView& view, bool behindOpaque);
    void DrawMeshBatch(const DrawBatch& batch, const PassView& view);
    void DrawBillboardBatch(const DrawBatch& batch, const PassView& view);
    // The mesh shader with only the pieces `material` may use in this pass, built at its first use
    // (the whole lit or unlit shader if that fails, built then), its pass uniforms set for the pass
    // being drawn.
    // Null when the frame is held before it (see HoldsBefore).
    Program* MeshProgramFor(const Material& material, const PassView& view);
    static Result<std::unique_ptr<Program>> BuildMeshProgram(uint32_t features);
    void SetPassUniforms(Program& program, const PassView& view);
    void SetMaterialState(const Material& material, bool billboards);
    void BindTexture(int unit, const Texture* texture);
    // One triangle over the target with `program`, which is in use.
    void DrawFullscreen(Program& program);
    // Called just before every draw with `program`: notes its first draw and the pipeline state.
    void NoteDraw(Program& program);
    // The same for a draw ahead of the game, which leaves the program undrawn by frames.
    void NoteWarmDraw(Program& program);
    PipelineState CurrentPipelineState(const Program& program) const;
    uint8_t TraitsOfTexture(GLuint id) const;
    // Binds and sets up the canvas vertex array over `canvasVertices_` and `canvasIndices_`.
    void BindCanvasVertices();
    // Draws `state` once, touching at most one pixel of its target (see WarmPipelineStates).
    void WarmState(const PipelineState& state);
    // The program `state` draws with, built now if it is not yet; null if it cannot be.
    Program* WarmProgram(const PipelineState& state);
    // Point the bound vertex array's instance inputs into `buffer`, from instance `first` on.
    void BindMeshInstances(GLuint buffer, std::size_t first);
    void BindBillboardInstances(GLuint buffer, std::size_t first);
    GLuint WarmTexture(uint8_t traits);
    // Draws the mip levels of a scratch texture of `size`, as an upload of one would.
    void WarmMipmaps(glm::ivec2 size);
    // Uploads `texture` if its GPU copy is missing or stale, as its first bind would; true if it did.
    bool Upload(const Texture& texture);

    static std::array<int, CanvasAllFeatures + 1> UnsetStandIns() {
        std::array<int, CanvasAllFeatures + 1> unset{};
        unset.fill(-1);
        return unset;
    }

    GlRendererSettings settings_;
    std::shared_ptr<int> contextAlive_ = std::make_shared<int>(0);
    FrameStats stats_;
    ShaderBuildGate gate_;
    bool lastFrameHeld_ = false;
    // Whether the frame has been copied for a filter once: the driver's copy is built then.
    bool frameCopied_ = false;
    PreparedDrawList prepared_;
    // The pass's point lights, nearest first (kept for its storage).
    std::vector<const PointLight*> lightOrder_;

    Program particleProgram_, gradientProgram_, farGradientProgram_, copyProgram_, radialProgram_,
        blurProgram_;
    // Drawn with when a batch's shader and its fallback both failed to build: nothing shows.
    Program unavailable_;
    std::array<std::unique_ptr<Program>, MESH_ALL_FEATURES + 1> meshPrograms_;
    std::bitset<MESH_ALL_FEATURES + 1> meshProgramFailed_;
    // Which pass each mesh program last had its pass uniforms for.
    std::array<uint64_t, MESH_ALL_FEATURES + 1> meshProgramPass_{};
    uint64_t passSerial_ = 0;
    uint64_t framesRendered_ = 0;
    // Set when a frame's commands are all given; the next frame waits for it (see Render).
    GLsync lastFrameDone_ = nullptr;
    static constexpr GLuint64 ONE_SECOND = 1'000'000'000;
    // How long WaitForLastFrame waits for the fence: a second, or 0 where the context allows no wait.
    GLuint64 clientWaitNanoseconds_ = ONE_SECOND;
    // Whether the depth buffer holds only the far plane since its last clear.
    bool depthCleared_ = false;
    std::array<std::unique_ptr<Program>, CanvasAllFeatures + 1> canvasPrograms_;
    std::bitset<CanvasAllFeatures + 1> canvasProgramFailed_;
    std::array<int, CanvasAllFeatures + 1> canvasStandIns_ = UnsetStandIns();
    GLuint emptyVao_ = 0;
    // Textures' smaller levels drawn with the copy program (see DrawMipmaps).
    MipmapDrawer mipmaps_;
    GLuint instanceBuffer_ = 0;
    GLuint billboardVao_ = 0, billboardCorners_ = 0, billboardBuffer_ = 0;
    GLuint canvasVao_ = 0, canvasVertices_ = 0, canvasIndices_ = 0;
    std::unique_ptr<Texture> white_;

    // Every pipeline state drawn with (PipelineState keys), and the traits of each texture a
    // draw may sample, by GL name.
    std::unordered_set<uint64_t> drawnStates_;
    std::unordered_map<GLuint, uint8_t> textureTraits_;
    // The sizes of the textures given drawn mip levels (each a few states of the copy program).
    std::vector<glm::ivec2> mipmappedSizes_;
    // The states to draw ahead of the game, the first `warmed_` of them done, and what their
    // draws use: a mesh of one degenerate triangle, zeros for every vertex and instance input,
    // small textures of each kind sampled.
    std::vector<PipelineState> toWarm_;
    std::vector<glm::ivec2> mipmappedToWarm_;
    // Uploaded ahead in turn after the states, each let go of once uploaded.
    std::vector<std::shared_ptr<const Texture>> toUpload_;
    // Kept between frames: the textures made since the last frame.
    std::vector<std::shared_ptr<const Texture>> madeTextures_;
    std::size_t warmed_ = 0;
    std::unique_ptr<Mesh> warmMesh_, warmChangingMesh_;
    GLuint warmChangingBillboards_ = 0;
    int warmMeshChanges_ = 0, warmBillboardChanges_ = 0;
    GLuint warmZeros_ = 0;
    std::unordered_map<uint8_t, GLuint> warmTextures_;

    int samples_ = 0;
    glm::ivec2 size_{0};
    // What the passes draw into now and its size: the frame, or the world target while the
    // world passes of a scaled frame draw.
    Target* drawTarget_ = nullptr;
    glm::ivec2 drawSize_{0};
    Target frame_;  // multisampled when the settings ask for it
    // The window's framebuffer, drawn into instead of the frame target when the frame fills the
    // window single-sampled: a software rasteriser then shades no copy of the frame, and its
    // threads are not woken and waited for a second time a frame.
    Target windowTarget_;
    bool windowMatches_ = false;
    bool drawsIntoWindow_ = false;
    Target resolved_;  // single-sampled copy: what the radial blur reads while it draws into the frame
                       // and, with multisampling, what filters and read-back take
    std::array<Target, 2> blur_;
    bool backdropReady_ = false;
    // The world at a fraction of the frame's side: drawn (multisampled like the frame), its
    // single-sampled copy, and whether the frame still holds nothing but that world stretched
    // (the backdrop blur may then read the smaller picture).
    Target world_;
    Target worldResolved_;
    float worldResolution_ = 1.0f;
    bool frameIsStretchedWorld_ = false;
    // Pillarboxing: the window, where the frame sits in it, the composed window image (kept for
    // ReadFrame) and a tiny copy of the frame that, stretched, fills the bars.
    glm::ivec2 window_{0};
    glm::ivec2 areaOffset_{0};
    Target composed_;
    Target soft_;
    Target softer_;
    bool composedLast_ = false;
};

}  // namespace engine::gl
