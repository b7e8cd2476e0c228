#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <variant>

#include "engine/render/gl/gl_renderer_impl.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl/gl_shader_sources.h"

namespace engine {

Result<std::unique_ptr<Renderer>> CreateGlRenderer(const GlRendererSettings& settings) {
    auto renderer = std::make_unique<gl::GlRenderer>(settings);
    if (auto ready = renderer->Initialise(); !ready) return Error{ready.error()};
    return std::unique_ptr<Renderer>(std::move(renderer));
}

}  // namespace engine

namespace engine::gl {

GlRenderer::GlRenderer(const GlRendererSettings& settings)
    : settings_(settings),
      gate_(settings.shaderBuildBudgetMilliseconds),
      worldResolution_(std::isfinite(settings.worldResolution)
                           ? std::clamp(settings.worldResolution, 0.25f, 1.0f)
                           : 1.0f) {}

GlRenderer::~GlRenderer() {
    DestroyTargets();
    DestroyComposeTargets();
    const GLuint buffers[] = {instanceBuffer_, billboardCorners_, billboardBuffer_, canvasVertices_,
                              canvasIndices_};
    glDeleteBuffers(5, buffers);
    const GLuint arrays[] = {emptyVao_, billboardVao_, canvasVao_, warmChangingBillboards_};
    glDeleteVertexArrays(4, arrays);
    glDeleteFramebuffers(1, &mipmaps_.framebuffer);
    glDeleteBuffers(1, &warmZeros_);
    for (const auto& [traits, texture] : warmTextures_) glDeleteTextures(1, &texture);
    if (lastFrameDone_) glDeleteSync(lastFrameDone_);
    // Resources still held by meshes and textures must not touch GL after this.
    contextAlive_.reset();
}

Result<void> GlRenderer::Initialise() {
    if (!epoxy_is_desktop_gl() && epoxy_gl_version() < 30) {
        return Error{"render: OpenGL ES 3.0 or newer is needed"};
    }
    if (epoxy_is_desktop_gl()) return Error{"render: the context is desktop GL, not OpenGL ES"};
    // WebGL allows no client wait with a time-out (its longest is 0): there the fence is only
    // looked at, the browser pacing the frames itself.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    clientWaitNanoseconds_ = version != nullptr && std::strstr(version, "WebGL") != nullptr ? 0 : ONE_SECOND;
    struct Build {
        Program* program;
        FixedProgram name;
        const char* vertex;
        const char* fragment;
        const char* defines;
    };
    const Build builds[] = {
        {&particleProgram_, FixedProgram::Particle, kParticleVertex, kParticleFragment, ""},
        {&gradientProgram_, FixedProgram::Gradient, kFullscreenVertex, kGradientFragment, ""},
        {&farGradientProgram_, FixedProgram::FarGradient, kFullscreenVertex, kGradientFragment,
         "#define FAR_PLANE\n"},
        {&copyProgram_, FixedProgram::Copy, kFullscreenVertex, kCopyFragment, ""},
        {&radialProgram_, FixedProgram::RadialBlur, kFullscreenVertex, kRadialBlurFragment, ""},
        {&blurProgram_, FixedProgram::Blur, kFullscreenVertex, kBlurFragment, ""},
    };
    // Built when first drawn with: llvmpipe compiles a shader at its first draw anyway, and a first
    // frame that draws little need not wait for the rest. The whole mesh and canvas shaders, the
    // fallbacks of a lighter variant that fails, are built only then.
    for (const Build& build : builds) {
        build.program->BuildAtFirstUse(build.vertex, build.fragment, build.defines);
        build.program->Name(ProgramFamily::Fixed, static_cast<uint16_t>(build.name));
    }

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::clamp(settings_.msaaSamples, 0, static_cast<int>(maxSamples));

    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceBuffer_);
    glGenFramebuffers(1, &mipmaps_.framebuffer);
    mipmaps_.program = &copyProgram_;
    mipmaps_.vertexArray = emptyVao_;

    glGenVertexArrays(1, &billboardVao_);
    glGenBuffers(1, &billboardCorners_);
    glGenBuffers(1, &billboardBuffer_);
    glBindVertexArray(billboardVao_);
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, billboardCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    for (GLuint attribute = 1; attribute <= 3; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }

    windowMatches_ = settings_.drawIntoWindow && WindowMatchesFrameTargets();

    glGenVertexArrays(1, &canvasVao_);
    glGenBuffers(1, &canvasVertices_);
    glGenBuffers(1, &canvasIndices_);
    glBindVertexArray(0);

    Image white(1, 1);
    std::fill(white.pixels.begin(), white.pixels.end(), 255);
    white_ = std::make_unique<Texture>(std::move(white), "white");
    return {};
}

bool GlRenderer::WindowMatchesFrameTargets() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    const auto bits = [](GLenum attachment, GLenum size) {
        GLint type = GL_NONE;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type == GL_NONE) return 0;
        GLint value = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, size, &value);
        return static_cast<int>(value);
    };
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    return samples == 0 && bits(GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
           bits(GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
           bits(GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8 &&
           bits(GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE) == 8 &&
           bits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) == 24;
}

void GlRenderer::MakeTarget(Target& target, glm::ivec2 size, int samples, bool depth) {
    target.size = size;
    glGenFramebuffers(1, &target.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    if (samples > 0) {
        glGenRenderbuffers(1, &target.color);
        glBindRenderbuffer(GL_RENDERBUFFER, target.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
    } else {
        glGenTextures(1, &target.color);
        glBindTexture(GL_TEXTURE_2D, target.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    }
    if (depth) {
        glGenRenderbuffers(1, &target.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        if (samples > 0) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "render: frame target %dx%d is incomplete\n", size.x, size.y);
    }
}

void GlRenderer::DestroyTargets() {
    auto destroy = [&](Target& target, bool multisampled) {
        if (!target.fbo) return;
        glDeleteFramebuffers(1, &target.fbo);
        if (multisampled) {
            glDeleteRenderbuffers(1, &target.color);
        } else {
            glDeleteTextures(1, &target.color);
        }
        if (target.depth) glDeleteRenderbuffers(1, &target.depth);
        target = {};
    };
    destroy(frame_, samples_ > 0);
    destroy(resolved_, false);
    for (Target& target : blur_) destroy(target, false);
    destroy(world_, samples_ > 0);
    destroy(worldResolved_, false);
    size_ = {0, 0};
    drawTarget_ = nullptr;
}

void GlRenderer::EnsureTargets(glm::ivec2 size) {
    if (size == size_) return;
    DestroyTargets();
    size_ = size;
    MakeTarget(frame_, size, samples_, true);
    MakeTarget(resolved_, size, 0, false);
    const glm::ivec2 small = glm::max(size / 4, glm::ivec2(1));
    for (Target& target : blur_) MakeTarget(target, small, 0, false);
    if (worldResolution_ < 1.0f) {
        const glm::ivec2 world =
            glm::max(glm::ivec2(glm::round(glm::vec2(size) * worldResolution_)), glm::ivec2(1));
        MakeTarget(world_, world, samples_, true);
        MakeTarget(worldResolved_, world, 0, false);
    }
    backdropReady_ = false;
    drawTarget_ = &frame_;
    drawSize_ = size_;
}

void GlRenderer::BindFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, drawTarget_->fbo);
    glViewport(0, 0, drawSize_.x, drawSize_.y);
}

const Target& GlRenderer::Finished() {
    if (samples_ == 0 && !drawsIntoWindow_) return frame_;
    ResolveFrame(resolved_);
    return resolved_;
}

void GlRenderer::ResolveFrame(const Target& into) {
    if (samples_ == 0 && drawTarget_ != &windowTarget_) {
        // A texture: drawn across with our copy shader rather than blitted with the driver's own,
        // which llvmpipe builds at its first use.
        CopyWithShader(drawTarget_->color, into.fbo, into.size);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawTarget_->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into.fbo);
    glBlitFramebuffer(0, 0, drawSize_.x, drawSize_.y, 0, 0, into.size.x, into.size.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

void GlRenderer::DrawFullscreen(Program& program) {
    NoteDraw(program);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

bool GlRenderer::Upload(const Texture& texture) {
    if (texture.Mipmaps()) {
        const glm::ivec2 size(texture.GetImage().width, texture.GetImage().height);
        if (std::find(mipmappedSizes_.begin(), mipmappedSizes_.end(), size) == mipmappedSizes_.end()) {
            mipmappedSizes_.push_back(size);
            ++stats_.newPipelineStates;
        }
    }
    const GpuSlot& slot = texture.Gpu();
    const bool stale = slot.Get() == nullptr || slot.UploadedVersion() != texture.Version() ||
                       !static_cast<const GlTexture*>(slot.Get())->MadeBy(contextAlive_);
    const GLuint id = EnsureUploaded(texture, contextAlive_, &mipmaps_).id;
    const Image& image = texture.GetImage();
    textureTraits_[id] = TextureTraits(image.width, image.height, texture.Filter() == TextureFilter::Nearest,
                                       texture.Mipmaps());
    return stale;
}

void GlRenderer::BindTexture(int unit, const Texture* texture) {
    glActiveTexture(GL_TEXTURE0 + unit);
    const Texture& chosen = texture ? *texture : *white_;
    if (Upload(chosen)) ++stats_.textureUploads;
    glBindTexture(GL_TEXTURE_2D, static_cast<const GlTexture*>(chosen.Gpu().Get())->id);
}

void GlRenderer::Render(const FrameDescription& frame, glm::ivec2 size) {
    WaitForLastFrame();
    gate_.BeginFrame();
    stats_ = {};
    stats_.worldResolution = worldResolution_;
    // A texture made for later (a level's effects, a word of praise) goes up now, not in the
    // frame that first shows it.
    Texture::TakeMade(madeTextures_);
    for (const std::shared_ptr<const Texture>& made : madeTextures_) {
        glActiveTexture(GL_TEXTURE0);
        if (Upload(*made)) ++stats_.textureUploads;
    }
    madeTextures_.clear();
    // A frame that draws nothing (the start-up chain's first frames) builds a waiting program, so
    // that the first frame that draws has less to build.
    if (framesRendered_++ > 0 && frame.hiddenPasses >= frame.passes.size()) {
        for (Program* program : {&copyProgram_, &farGradientProgram_, &particleProgram_, &gradientProgram_,
                                 &blurProgram_, &radialProgram_}) {
            if (program->BuildIfWaiting()) break;
        }
    }
    size = glm::max(size, glm::ivec2(1));
    EnsureTargets(size);
    // Pillarboxed or multisampled frames are finished elsewhere and copied into the window. So
    // begins a frame whose filters read it back: a filter reads a texture, and the window's pixels
    // would first have to be blitted into one, with the driver's own copy shader built at the
    // first blur (about 40 ms on llvmpipe). It moves into the window after its last reader when
    // no world follows, so that the copy shares the canvas's round of the rasteriser.
    const bool windowFits =
        windowMatches_ && samples_ == 0 && window_ == size && areaOffset_ == glm::ivec2(0);
    const std::size_t lastReader = LastReaderOfItself(frame);
    drawsIntoWindow_ = windowFits && lastReader == frame.passes.size();
    const std::size_t intoWindowAfter =
        windowFits && !WorldPassAfter(frame, lastReader) ? lastReader : frame.passes.size();
    windowTarget_.size = size;
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, frame.clearColor.a);
    std::size_t index = frame.hiddenPasses;
    const bool scaledWorld = worldResolution_ < 1.0f && index < frame.passes.size() &&
                             std::holds_alternative<WorldPass>(frame.passes[index]);
    backdropReady_ = false;
    frameIsStretchedWorld_ = false;
    if (scaledWorld) {
        index = DrawScaledWorld(frame, index);
    } else {
        drawTarget_ = &FrameTarget();
        drawSize_ = size_;
        BindFrame();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        depthCleared_ = true;
    }

    for (; index < frame.passes.size() && !gate_.Holding(); ++index) {
        const RenderPass& pass = frame.passes[index];
        ++stats_.passes;
        if (const auto* world = std::get_if<WorldPass>(&pass)) {
            DrawWorld(*world);
        } else if (const auto* canvas = std::get_if<CanvasPass>(&pass)) {
            if (canvas->canvas) DrawCanvas(*canvas->canvas);
        } else if (const auto* model = std::get_if<CanvasModelPass>(&pass)) {
            DrawCanvasModels(*model);
        } else if (const auto* blur = std::get_if<BackdropBlurPass>(&pass)) {
            DrawBackdropBlur(*blur);
        }
        if (!std::holds_alternative<BackdropBlurPass>(pass)) frameIsStretchedWorld_ = false;
        if (index == intoWindowAfter && !gate_.Holding()) MoveIntoWindow();
    }

    stats_.firstDraws = gate_.FirstDraws();
    lastFrameHeld_ = gate_.EndFrame();
    if (lastFrameHeld_) {
        // Neither shown nor to be read (it is partly drawn): the window keeps the last whole frame.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        lastFrameDone_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        return;
    }
    composedLast_ = !drawsIntoWindow_ && (window_.x > size_.x || window_.y > size_.y);
    if (drawsIntoWindow_) {
        // Already there.
    } else if (composedLast_) {
        Finished();
        ComposeIntoWindow();
    } else {
        CopyWithShader(Finished().color, 0, size_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    lastFrameDone_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// A driver that does not wait for its rasterizers at the swap (llvmpipe into a window it is drawn
// straight into) would let frames queue up, each holding its binned commands: 65 MiB more at the
// peak of a bot level. One frame in flight is enough: the last one is finished while the game
// paces itself, so this wait is almost always over at once, and input is never a frame late.
void GlRenderer::WaitForLastFrame() {
    if (!lastFrameDone_) return;
    glClientWaitSync(lastFrameDone_, GL_SYNC_FLUSH_COMMANDS_BIT, clientWaitNanoseconds_);
    glDeleteSync(lastFrameDone_);
    lastFrameDone_ = nullptr;
}

std::size_t GlRenderer::DrawScaledWorld(const FrameDescription& frame, std::size_t first) {
    drawTarget_ = &world_;
    drawSize_ = world_.size;
    BindFrame();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    depthCleared_ = true;
    std::size_t index = first;
    for (; index < frame.passes.size() && !gate_.Holding(); ++index) {
        const auto* world = std::get_if<WorldPass>(&frame.passes[index]);
        if (world == nullptr) break;
        ++stats_.passes;
        DrawWorld(*world);
    }
    if (gate_.Holding() || HoldsBefore(&copyProgram_)) return index;
    if (samples_ > 0) ResolveFrame(worldResolved_);
    const Target& drawn = samples_ > 0 ? worldResolved_ : world_;

    // The frame's depth is cleared only now, in the same round of the rasteriser as the stretch:
    // a clear before the world went elsewhere would be a round of its own. The stretched world
    // covers every pixel, so the colour needs none.
    drawTarget_ = &FrameTarget();
    drawSize_ = size_;
    BindFrame();
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    copyProgram_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, drawn.color);
    glUniform1i(copyProgram_.Uniform("uSource"), 0);
    DrawFullscreen(copyProgram_);
    depthCleared_ = true;
    frameIsStretchedWorld_ = true;
    return index;
}

std::size_t GlRenderer::LastReaderOfItself(const FrameDescription& frame) {
    for (std::size_t index = frame.passes.size(); index-- > frame.hiddenPasses;) {
        const RenderPass& pass = frame.passes[index];
        if (std::holds_alternative<BackdropBlurPass>(pass)) return index;
        const auto* world = std::get_if<WorldPass>(&pass);
        if (world != nullptr && world->filters.radialBlur && world->filters.radialBlurStrength > 0.0f)
            return index;
    }
    return frame.passes.size();
}

bool GlRenderer::WorldPassAfter(const FrameDescription& frame, std::size_t index) {
    for (std::size_t later = index + 1; later < frame.passes.size(); ++later) {
        if (std::holds_alternative<WorldPass>(frame.passes[later])) return true;
    }
    return false;
}

void GlRenderer::MoveIntoWindow() {
    CopyWithShader(frame_.color, 0, size_);
    drawsIntoWindow_ = true;
    drawTarget_ = &windowTarget_;
    drawSize_ = size_;
    BindFrame();
}

void GlRenderer::CopyWithShader(GLuint texture, GLuint framebuffer, glm::ivec2 size) {
    // Texel centres land on pixel centres: the same pixels as a blit.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    copyProgram_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(copyProgram_.Uniform("uSource"), 0);
    NoteDraw(copyProgram_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlRenderer::SetWindowArea(glm::ivec2 window, glm::ivec2 offset) {
    window_ = window;
    areaOffset_ = offset;
}

void GlRenderer::DestroyComposeTargets() {
    for (Target* target : {&composed_, &soft_, &softer_}) {
        if (!target->fbo) continue;
        glDeleteFramebuffers(1, &target->fbo);
        glDeleteTextures(1, &target->color);
        *target = {};
    }
}

void GlRenderer::ComposeIntoWindow() {
    // The frame shrunk in steps to a few pixels and stretched over the window with linear
    // filtering reads as a heavily blurred copy of the game: the bars carry the level's colours.
    const glm::ivec2 soft = glm::max(size_ / 16, glm::ivec2(1));
    const glm::ivec2 softer = glm::max(size_ / 64, glm::ivec2(1));
    if (composed_.size != window_ || soft_.size != soft || softer_.size != softer) {
        DestroyComposeTargets();
        MakeTarget(composed_, window_, 0, false);
        MakeTarget(soft_, soft, 0, false);
        MakeTarget(softer_, softer, 0, false);
    }
    const auto blit = [](const Target& from, glm::ivec2 fromSize, const Target& into, glm::ivec2 at,
                         glm::ivec2 size, GLenum filter) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into.fbo);
        glBlitFramebuffer(0, 0, fromSize.x, fromSize.y, at.x, at.y, at.x + size.x, at.y + size.y,
                          GL_COLOR_BUFFER_BIT, filter);
    };
    const Target& quarter = blur_[0];
    const Target& finished = samples_ == 0 ? frame_ : resolved_;
    blit(finished, size_, quarter, {0, 0}, quarter.size, GL_LINEAR);
    blit(quarter, quarter.size, soft_, {0, 0}, soft, GL_LINEAR);
    blit(soft_, soft, softer_, {0, 0}, softer, GL_LINEAR);
    blit(softer_, softer, composed_, {0, 0}, window_, GL_LINEAR);
    blit(finished, size_, composed_, areaOffset_, size_, GL_NEAREST);
    stats_.drawCalls += 5;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, composed_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, window_.x, window_.y, 0, 0, window_.x, window_.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    backdropReady_ = false;
}

Result<Image> GlRenderer::ReadFrame() const {
    if (!frame_.fbo) return Error{"render: no frame has been rendered yet"};
    const Target& shown = composedLast_      ? composed_
                          : drawsIntoWindow_ ? windowTarget_
                          : samples_ == 0    ? frame_
                                             : resolved_;
    Image image(shown.size.x, shown.size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shown.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom.
    image.FlipRows();
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

void GlRenderer::DrawRadialBlur(const ImageFilters& filters) {
    if (HoldsBefore(&copyProgram_) || HoldsBefore(&radialProgram_)) return;
    // The blur reads a copy of what it draws over: the frame's, or the smaller world's.
    const Target& copy = drawTarget_ == &world_ ? worldResolved_ : resolved_;
    ResolveFrame(copy);
    BindFrame();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    radialProgram_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, copy.color);
    glUniform1i(radialProgram_.Uniform("uSource"), 0);
    glUniform2f(radialProgram_.Uniform("uCenter"), filters.radialBlurCenter.x, filters.radialBlurCenter.y);
    glUniform1f(radialProgram_.Uniform("uStrength"), std::clamp(filters.radialBlurStrength, 0.0f, 2.0f));
    DrawFullscreen(radialProgram_);
}

void GlRenderer::DrawBackdropBlur(const BackdropBlurPass& pass) {
    // Read straight from the frame when it is not multisampled: the blur writes elsewhere. A frame
    // that holds only the stretched world blurs the smaller world itself: the same picture in
    // fewer pixels.
    // Each first draw asks on its own: a multisampled frame's first resolve builds the driver's own
    // copy shader, then the blur builds its own.
    const bool copiesFrame = !frameIsStretchedWorld_ && (samples_ > 0 || drawsIntoWindow_);
    if (copiesFrame && !frameCopied_ && !gate_.AllowsFirstDraw()) return;
    frameCopied_ = frameCopied_ || copiesFrame;
    const Target& source = frameIsStretchedWorld_ ? (samples_ > 0 ? worldResolved_ : world_) : Finished();
    if (HoldsBefore(&blurProgram_)) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    // At a quarter of the frame's side: cheaper, and the blur reaches four times as far. The first
    // iteration reads the frame itself; the last lands in blur_[0], which the canvas shows.
    glViewport(0, 0, blur_[0].size.x, blur_[0].size.y);
    blurProgram_.Use();
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(blurProgram_.Uniform("uSource"), 0);
    const glm::vec2 texel = 1.0f / glm::vec2(blur_[0].size);
    const float spread = std::max(pass.radius, 0.0f);
    glUniform2f(blurProgram_.Uniform("uStep"), texel.x * spread, texel.y * spread);
    const int iterations = std::max(pass.iterations, 1);
    GLuint from = source.color;
    for (int i = 0; i < iterations; ++i) {
        const Target& into = blur_[static_cast<std::size_t>((iterations - 1 - i) % 2)];
        glBindFramebuffer(GL_FRAMEBUFFER, into.fbo);
        glBindTexture(GL_TEXTURE_2D, from);
        DrawFullscreen(blurProgram_);
        from = into.color;
    }
    backdropReady_ = true;
    BindFrame();
}

}  // namespace engine::gl
