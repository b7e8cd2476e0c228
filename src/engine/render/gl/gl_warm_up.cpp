#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>

#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_renderer_impl.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/mesh.h"

namespace engine::gl {

namespace {

// The texture units each family of programs samples.
// A vertex array is fresh at its first draws and, once its instance offsets have changed a few
// times (as a level's are from frame to frame), one the driver stops merging into shared
// buffers: a layout of its own, so a vertex program of its own. Draws with both, the changing one
// brought past that point at its first use.
template <class Bind, class Draw>
void DrawFreshAndChanging(GLuint fresh, GLuint changing, int& changes, Bind bind, Draw draw) {
    // The count lives with the caller, so the long run happens once: starting from 0 the loop
    // makes 16 passes, with offsets 0, 1, 0, 1 and so on. A later call starts at 16 and makes a
    // single pass, because the test comes after the body.
    constexpr int OFFSET_CHANGES = 16;
    do {
        glBindVertexArray(fresh);
        bind(0);
        draw();
        glBindVertexArray(changing);
        // Alternating between instance 0 and 1 makes each bind differ from the last one, also
        // across calls. The instance buffer must therefore hold at least two instances, though
        // each draw uses one.
        bind(changes++ % 2);
        draw();
    } while (changes < OFFSET_CHANGES);
}

// Limits CurrentPipelineState to the units a program reads. A texture left bound on another unit
// by an earlier draw would otherwise give the same draw several keys.
int SampledUnits(const Program& program) {
    if (program.Family() == ProgramFamily::Canvas) return SAMPLED_UNITS;
    if (program.Family() == ProgramFamily::Mesh) return 1;
    switch (static_cast<FixedProgram>(program.Named())) {
        case FixedProgram::Gradient:
        case FixedProgram::FarGradient:
            return 0;
        default:
            return 1;
    }
}

bool Enabled(GLenum capability) {
    return glIsEnabled(capability) == GL_TRUE;
}

// For enum-valued state such as blend factors and depth functions, whose values fit in 16 bits. A
// larger value would be cut off silently.
uint16_t Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return static_cast<uint16_t>(value);
}

}  // namespace

// Call it with the draw's program, target, textures and fixed state already set, since the key is
// read back from the context. The set insertion succeeds once per key, so newPipelineStates counts
// a state at its first draw and not again, and a state already warmed does not count. Without
// bookPipelineStates no GL queries are made.
void GlRenderer::NoteDraw(Program& program) {
    program.NoteDrawn();
    if (settings_.bookPipelineStates && drawnStates_.insert(CurrentPipelineState(program).Key()).second)
        ++stats_.newPipelineStates;
}

void GlRenderer::NoteWarmDraw(Program& program) {
    program.NoteWarmed();
    if (settings_.bookPipelineStates) drawnStates_.insert(CurrentPipelineState(program).Key());
}

// Asks GL for the state instead of tracking it, so the result is whatever the context holds at the
// call. Blend factors and the depth function are read only while their capability is on; otherwise
// two draws that behave alike could differ in key through leftover values.
PipelineState GlRenderer::CurrentPipelineState(const Program& program) const {
    PipelineState state;
    state.family = program.Family();
    state.program = program.Named();
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    const auto fbo = static_cast<GLuint>(framebuffer);
    // Any framebuffer other than the window, frame_ and world_ counts as colour only. WarmState
    // relies on this grouping: it binds frame_ or resolved_ to stand for the whole kind.
    state.target = fbo == 0                                          ? TargetKind::Window
                   : (fbo == frame_.fbo || fbo == world_.fbo) && fbo ? TargetKind::ColourAndDepth
                                                                     : TargetKind::ColourOnly;
    state.blend = Enabled(GL_BLEND);
    if (state.blend) {
        state.blendSourceColour = Integer(GL_BLEND_SRC_RGB);
        state.blendDestinationColour = Integer(GL_BLEND_DST_RGB);
        state.blendSourceAlpha = Integer(GL_BLEND_SRC_ALPHA);
        state.blendDestinationAlpha = Integer(GL_BLEND_DST_ALPHA);
    }
    state.depthTest = Enabled(GL_DEPTH_TEST);
    if (state.depthTest) state.depthFunction = Integer(GL_DEPTH_FUNC);
    GLboolean depthWrite = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    state.depthWrite = depthWrite == GL_TRUE;
    state.cull = Enabled(GL_CULL_FACE);
    const int units = SampledUnits(program);
    if (units > 0) {
        GLint active = GL_TEXTURE0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        for (int unit = 0; unit < units; ++unit) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            GLint bound = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            state.textures[unit] = TraitsOfTexture(static_cast<GLuint>(bound));
        }
        // The loop moved the active unit to query each binding. Putting it back keeps the booking
        // from redirecting the caller's next texture bind.
        glActiveTexture(static_cast<GLenum>(active));
    }
    return state;
}

// Returns 0 for no texture, then looks among the recorded textures, then among the render targets.
// Target traits are worked out from the current size, so a resize can change them. An id found
// nowhere is reported as bound with no further traits.
uint8_t GlRenderer::TraitsOfTexture(GLuint id) const {
    if (id == 0) return 0;
    if (const auto found = textureTraits_.find(id); found != textureTraits_.end()) return found->second;
    // Our targets: linear filtering, one level.
    for (const Target* target : {&frame_, &resolved_, &blur_[0], &blur_[1], &world_, &worldResolved_}) {
        if (target->color == id && target->fbo != 0)
            return TextureTraits(target->size.x, target->size.y, false, false);
    }
    return TEXTURE_BOUND;
}

// Sorts the keys and the sizes, so the same set of states gives the same lines whatever order they
// were drawn in. Mipmapped sizes follow the states, ordered by width and then height.
std::vector<std::string> GlRenderer::DrawnPipelineStates() const {
    std::vector<uint64_t> keys(drawnStates_.begin(), drawnStates_.end());
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> lines;
    lines.reserve(keys.size());
    for (uint64_t key : keys) lines.push_back(PipelineState::FromKey(key).ToText());
    std::vector<glm::ivec2> sizes = mipmappedSizes_;
    std::sort(sizes.begin(), sizes.end(),
              [](glm::ivec2 a, glm::ivec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    for (glm::ivec2 size : sizes) lines.push_back(MipmappedLine(size));
    return lines;
}

// Parses before touching the queue, so text that fails to parse leaves the earlier queue and its
// progress as they were. On success the queue is replaced and counting restarts at 0, leaving out
// states and sizes this renderer has already drawn or warmed.
Result<void> GlRenderer::SetPipelineStatesToWarm(std::string_view text, std::string_view source) {
    auto states = ParsePipelineStates(text, source);
    if (!states) return Error{states.error()};
    toWarm_.clear();
    mipmappedToWarm_.clear();
    warmed_ = 0;
    for (const PipelineState& state : states->states) {
        if (!drawnStates_.contains(state.Key())) toWarm_.push_back(state);
    }
    for (glm::ivec2 size : states->mipmapped) {
        if (std::find(mipmappedSizes_.begin(), mipmappedSizes_.end(), size) == mipmappedSizes_.end())
            mipmappedToWarm_.push_back(size);
    }
    return {};
}

// Replaces the uploads and drops null entries. The position is pulled back to where uploads begin:
// with 2 sizes and 5 states, a warmed_ of 9 becomes 7, so the new textures start from the first,
// while a warmed_ of 4 stays and the remaining states still get their turn.
void GlRenderer::SetTexturesToUpload(std::vector<std::shared_ptr<const Texture>> textures) {
    // The uploads come last in turn, so the states already warmed keep their places.
    warmed_ = std::min(warmed_, mipmappedToWarm_.size() + toWarm_.size());
    toUpload_.clear();
    for (std::shared_ptr<const Texture>& texture : textures) {
        if (texture) toUpload_.push_back(std::move(texture));
    }
    // Those made so far are among them.
    Texture::TakeMade(madeTextures_);
    madeTextures_.clear();
}

// Does one slice of the queue. The budget is checked after each item, so a call with work left
// finishes at least one item even with a budget of 0, and a slow item can overrun it.
void GlRenderer::WarmPipelineStates(glm::ivec2 size, double budgetMilliseconds) {
    if (PipelineStatesLeftToWarm() == 0) return;
    // Textures made meanwhile (on workers: the words of praise) go up on the loading screen too.
    Texture::TakeMade(madeTextures_);
    for (std::shared_ptr<const Texture>& made : madeTextures_) toUpload_.push_back(std::move(made));
    madeTextures_.clear();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    WaitForLastFrame();
    // WarmState draws into frame_ and resolved_, so they must exist first. The clamp to 1 covers a
    // window reported with a zero side.
    EnsureTargets(glm::max(size, glm::ivec2(1)));
    if (!warmZeros_) {
        // Zeros for every vertex and instance input: each triangle collapses to a point.
        glGenBuffers(1, &warmZeros_);
        glBindBuffer(GL_ARRAY_BUFFER, warmZeros_);
        // Sized for 8 of the larger instance type, so one buffer serves both meshes and
        // billboards, including the binds that start at instance 1.
        const std::vector<std::byte> zeros(std::max(sizeof(InstanceData), sizeof(Billboard)) * 8);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(zeros.size()), zeros.data(), GL_STATIC_DRAW);
        MeshData point;
        point.vertices.assign(3, Vertex{glm::vec3(0.0f), glm::vec3(0.0f), glm::vec2(0.0f)});
        point.indices = {0, 0, 0};
        // The changing mesh copies the point and must be made first, because the next line moves
        // the point away. Two separate meshes are needed to get two vertex arrays.
        warmChangingMesh_ = std::make_unique<Mesh>(point, "warm-up point, changing");
        warmMesh_ = std::make_unique<Mesh>(std::move(point), "warm-up point");
        // The billboards' layout, for the changing twin of their vertex array.
        glGenVertexArrays(1, &warmChangingBillboards_);
        glBindVertexArray(warmChangingBillboards_);
        glBindBuffer(GL_ARRAY_BUFFER, billboardCorners_);
        glEnableVertexAttribArray(0);
        // Captures billboardCorners_ as the source of attribute 0, so that buffer has to be bound
        // just before. Attributes 1 to 3 advance once per instance and get no pointer here, as
        // their offset changes from draw to draw.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        for (GLuint attribute = 1; attribute <= 3; ++attribute) {
            glEnableVertexAttribArray(attribute);
            glVertexAttribDivisor(attribute, 1);
        }
        glBindVertexArray(0);
        // What a draw without a texture samples.
        glActiveTexture(GL_TEXTURE0);
        Upload(*white_);
    }
    do {
        // One running index covers three lists in order: sizes, states, uploads. With 2 sizes and
        // 5 states, index 6 is toWarm_[4] and index 8 is toUpload_[1]. It advances before the work
        // is done, so a state that cannot be warmed is passed over and not retried.
        const std::size_t next = warmed_++;
        if (next < mipmappedToWarm_.size()) {
            WarmMipmaps(mipmappedToWarm_[next]);
        } else if (const std::size_t state = next - mipmappedToWarm_.size(); state < toWarm_.size()) {
            WarmState(toWarm_[state]);
        } else {
            // Let go of it once uploaded: the game may drop it.
            std::shared_ptr<const Texture> texture = std::move(toUpload_[state - toWarm_.size()]);
            glActiveTexture(GL_TEXTURE0);
            Upload(*texture);
        }
    } while (PipelineStatesLeftToWarm() > 0 &&
             std::chrono::duration<double, std::milli>(Clock::now() - start).count() < budgetMilliseconds);
    // Back to what every frame assumes when it starts.
    glViewport(0, 0, size_.x, size_.y);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Marks the end of this slice's commands for the next WaitForLastFrame, as DrawLoadingScreen
    // does for its own.
    lastFrameDone_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// Gives null for a program number that names nothing, and WarmState then skips the state. For
// meshes and canvases the number is a feature mask used as an array index, and it may come from
// parsed text, so the range check has to precede the lookup.
Program* GlRenderer::WarmProgram(const PipelineState& state) {
    const uint32_t features = state.program;
    switch (state.family) {
        case ProgramFamily::Mesh:
            if (features > MESH_ALL_FEATURES) return nullptr;
            return VariantBuiltOnce(meshPrograms_[features], meshProgramFailed_[features],
                                    [features] { return BuildMeshProgram(features); });
        case ProgramFamily::Canvas:
            if (features > CanvasAllFeatures) return nullptr;
            return VariantBuiltOnce(canvasPrograms_[features], canvasProgramFailed_[features],
                                    [features] { return BuildCanvasProgram(features); });
        case ProgramFamily::Fixed:
            break;
    }
    switch (static_cast<FixedProgram>(state.program)) {
        case FixedProgram::Particle:
            return &particleProgram_;
        case FixedProgram::Gradient:
            return &gradientProgram_;
        case FixedProgram::FarGradient:
            return &farGradientProgram_;
        case FixedProgram::Copy:
            return &copyProgram_;
        case FixedProgram::RadialBlur:
            return &radialProgram_;
        case FixedProgram::Blur:
            return &blurProgram_;
    }
    return nullptr;
}

// Keeps one small texture per traits value and reuses it. A new one is left bound on the active
// unit; a reused one is not, so the caller binds the result either way.
GLuint GlRenderer::WarmTexture(uint8_t traits) {
    if (const auto found = warmTextures_.find(traits); found != warmTextures_.end()) return found->second;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Sides of 4 or 3 pixels: a power of two or not, like the texture it stands for.
    const int width = (traits & TEXTURE_WIDE_POWER_OF_TWO) ? 4 : 3;
    const int height = (traits & TEXTURE_TALL_POWER_OF_TWO) ? 4 : 3;
    const bool nearest = (traits & TEXTURE_NEAREST) != 0;
    const bool mipmaps = (traits & TEXTURE_MIPMAPS) != 0;
    glm::ivec2 side(width, height);
    // A mipmapping filter needs the full chain down to 1 by 1, or the texture is incomplete. A 4
    // by 3 texture gets levels of 4 by 3, 2 by 1 and 1 by 1. The pixels are left undefined, as
    // only the format and the sampling settings matter here.
    for (int level = 0;; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, side.x, side.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        if (!mipmaps || side == glm::ivec2(1)) break;
        side = glm::max(side / 2, glm::ivec2(1));
    }
    GLint minFilter = nearest ? GL_NEAREST : GL_LINEAR;
    if (mipmaps) minFilter = nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    warmTextures_.emplace(traits, texture);
    // Recorded like a real texture, so TraitsOfTexture finds it when the warm draw is booked.
    textureTraits_[texture] = TextureTraits(width, height, nearest, mipmaps);
    return texture;
}

// Runs the real mipmap drawing on a throwaway texture of the full size. Noting the size keeps it
// out of later queues and puts it in the DrawnPipelineStates list.
void GlRenderer::WarmMipmaps(glm::ivec2 size) {
    mipmappedSizes_.push_back(size);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    DrawMipmaps(mipmaps_, texture, size);
    glDeleteTextures(1, &texture);
}

// Sets the context to match the state, then draws one small primitive through the vertex layout
// its family uses. Leaves blend, depth, cull and bindings changed; WarmPipelineStates resets what
// frames rely on after its loop.
void GlRenderer::WarmState(const PipelineState& state) {
    Program* program = WarmProgram(state);
    if (program == nullptr) return;
    program->Use();
    if (program->Id() == 0) return;  // it failed to build (logged)
    switch (state.target) {
        case TargetKind::Window:
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            break;
        case TargetKind::ColourAndDepth:
            glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
            break;
        case TargetKind::ColourOnly:
            glBindFramebuffer(GL_FRAMEBUFFER, resolved_.fbo);
            break;
    }
    // One pixel at most, and in a target the next frame draws over.
    glViewport(0, 0, 1, 1);
    glDisable(GL_SCISSOR_TEST);
    if (state.blend) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(state.blendSourceColour, state.blendDestinationColour, state.blendSourceAlpha,
                            state.blendDestinationAlpha);
    } else {
        glDisable(GL_BLEND);
    }
    if (state.depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(state.depthFunction);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
    // Winding and culled side are not part of PipelineState, so they are the same for each warmed
    // state.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    if (state.cull) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
    for (int unit = 0; unit < SAMPLED_UNITS; ++unit) {
        if (state.textures[unit] == 0) continue;
        // Made (and so bound) on the unit it is for.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, WarmTexture(state.textures[unit]));
    }
    glActiveTexture(GL_TEXTURE0);

    // Must come after all the state above, since it reads the context back to form the key.
    NoteWarmDraw(*program);
    if (state.family == ProgramFamily::Mesh) {
        DrawFreshAndChanging(
            EnsureUploaded(*warmMesh_, contextAlive_).vao,
            EnsureUploaded(*warmChangingMesh_, contextAlive_).vao, warmMeshChanges_,
            [this](int first) { BindMeshInstances(warmZeros_, static_cast<std::size_t>(first)); },
            [] { glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1); });
    } else if (state.family == ProgramFamily::Canvas) {
        const std::array<std::byte, 3 * sizeof(CanvasVertex)> vertices{};
        const uint32_t indices[3] = {0, 0, 0};
        glBindVertexArray(canvasVao_);
        glBindBuffer(GL_ARRAY_BUFFER, canvasVertices_);
        glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices.data(), GL_STREAM_DRAW);
        // The element buffer binding belongs to the vertex array, so canvasVao_ has to be bound
        // before this.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, canvasIndices_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STREAM_DRAW);
        BindCanvasVertices();
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    } else if (program == &particleProgram_) {
        DrawFreshAndChanging(
            billboardVao_, warmChangingBillboards_, warmBillboardChanges_,
            [this](int first) { BindBillboardInstances(warmZeros_, static_cast<std::size_t>(first)); },
            [] { glDrawArraysInstanced(GL_TRIANGLES, 0, 6, 1); });
    } else {
        // No vertex buffer is filled for these programs, so the triangle is not collapsed to a
        // point; the 1 by 1 viewport is what limits its area.
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
}

// Clears the window and, unless progress is negative, draws a bar. In a 1280 by 720 window the bar
// is 768 by 6 pixels at (256, 144), and a progress of 0.25 fills 192 of them. Progress above 1 is
// drawn as full.
void GlRenderer::DrawLoadingScreen(glm::ivec2 size, float progress) {
    WaitForLastFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    // glClear obeys the scissor and the colour mask but not the viewport, so leftovers of either
    // would leave part of the window uncleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.08f, 0.09f, 0.13f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (progress >= 0.0f) {
        // Cleared rectangles: a bar needs no shader, so it builds nothing while the shaders build.
        const int width = size.x * 3 / 5;
        const int height = std::max(size.y / 120, 4);
        const int left = (size.x - width) / 2;
        const int bottom = size.y / 5;
        glEnable(GL_SCISSOR_TEST);
        glScissor(left, bottom, width, height);
        glClearColor(0.22f, 0.24f, 0.32f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(left, bottom,
                  static_cast<int>(static_cast<float>(width) * std::clamp(progress, 0.0f, 1.0f)), height);
        glClearColor(0.98f, 0.80f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    lastFrameDone_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

}  // namespace engine::gl
