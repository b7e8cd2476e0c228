#include <bit>
#include <cmath>
#include <cstddef>

#include "engine/render/canvas2d.h"
#include "engine/render/gl/gl_renderer_impl.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl/gl_shader_sources.h"

namespace engine::gl {

Result<std::unique_ptr<Program>> GlRenderer::BuildCanvasProgram(uint32_t features) {
    auto program = std::make_unique<Program>();
    if (auto built = program->Build(kCanvasVertex, kCanvasFragment, CanvasShaderDefines(features)); !built)
        return Error{built.error()};
    program->Name(ProgramFamily::Canvas, static_cast<uint16_t>(features));
    program->Use();
    glUniform1i(program->Uniform("uAtlas"), 0);
    glUniform1i(program->Uniform("uTexture"), 1);
    glUniform1i(program->Uniform("uBackdrop"), 2);
    return program;
}

namespace {

// A variant that has drawn with at most this many pieces more than a batch needs may stand in for
// the batch's own: it draws the same pixels, and a software renderer takes several milliseconds
// to build another shader.
constexpr int MOST_SPARE_PIECES = 2;
// But the spare pieces run for each of the batch's pixels, every frame: only a batch whose pixels
// times spare pieces stay within this share of the canvas borrows, the share up to which the
// canvas mixes quads into one batch.
constexpr float SPARE_SHARE = 0.04f;

}  // namespace

int GlRenderer::CanvasStandInFor(uint32_t features) {
    int& standIn = canvasStandIns_[features];
    if (standIn >= 0) return standIn;
    int fewestSpare = MOST_SPARE_PIECES + 1;
    for (uint32_t candidate = 0; candidate <= CanvasAllFeatures; ++candidate) {
        const std::unique_ptr<Program>& program = canvasPrograms_[candidate];
        if (!program || !program->HasDrawn() || (candidate & features) != features) continue;
        const int spare = std::popcount(candidate & ~features);
        if (spare < fewestSpare) {
            standIn = static_cast<int>(candidate);
            fewestSpare = spare;
        }
    }
    return standIn;
}

Program* GlRenderer::CanvasProgramFor(const CanvasBatch& batch, float canvasArea) {
    const uint32_t features =
        settings_.lighterShaders ? batch.features & CanvasAllFeatures : CanvasAllFeatures;
    // A program only warmed ahead counts as not drawn, so a batch borrows as it would without it.
    if (!canvasPrograms_[features] || !canvasPrograms_[features]->HasDrawn()) {
        if (const int standIn = CanvasStandInFor(features); standIn >= 0) {
            const auto spare = static_cast<float>(std::popcount(static_cast<uint32_t>(standIn) & ~features));
            if (batch.area * spare <= SPARE_SHARE * canvasArea)
                return canvasPrograms_[static_cast<std::size_t>(standIn)].get();
        }
    }
    if (!canvasProgramFailed_[features] && HoldsBefore(canvasPrograms_[features].get())) return nullptr;
    Program* variant = VariantBuiltOnce(canvasPrograms_[features], canvasProgramFailed_[features],
                                        [features] { return BuildCanvasProgram(features); });
    // The whole shader draws the same pixels, only slower.
    if (variant == nullptr && features != CanvasAllFeatures) {
        variant =
            VariantBuiltOnce(canvasPrograms_[CanvasAllFeatures], canvasProgramFailed_[CanvasAllFeatures],
                             [] { return BuildCanvasProgram(CanvasAllFeatures); });
    }
    // Neither builds (each failure was logged): the batch draws nothing.
    return variant != nullptr ? variant : &unavailable_;
}

void GlRenderer::BindCanvasVertices() {
    glBindVertexArray(canvasVao_);
    glBindBuffer(GL_ARRAY_BUFFER, canvasVertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, canvasIndices_);
    const GLsizei stride = sizeof(CanvasVertex);
    auto attribute = [&](GLuint index, GLint components, GLenum type, bool normalised, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, components, type, normalised ? GL_TRUE : GL_FALSE, stride,
                              reinterpret_cast<void*>(offset));
    };
    attribute(0, 2, GL_FLOAT, false, offsetof(CanvasVertex, position));
    attribute(1, 2, GL_FLOAT, false, offsetof(CanvasVertex, uv));
    attribute(2, 4, GL_UNSIGNED_BYTE, true, offsetof(CanvasVertex, color));
    attribute(3, 4, GL_UNSIGNED_BYTE, true, offsetof(CanvasVertex, borderColor));
    attribute(4, 2, GL_FLOAT, false, offsetof(CanvasVertex, local));
    attribute(5, 2, GL_FLOAT, false, offsetof(CanvasVertex, halfSize));
    attribute(6, 4, GL_FLOAT, false, offsetof(CanvasVertex, shape));
    attribute(7, 4, GL_FLOAT, false, offsetof(CanvasVertex, fill));
}

void GlRenderer::DrawCanvas(const Canvas2D& canvas) {
    if (canvas.Batches().empty() || gate_.Holding()) return;
    BindFrame();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The canvas shader writes premultiplied colour.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    BindTexture(0, canvas.Atlas().AtlasTexture().get());
    if (backdropReady_) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, blur_[0].color);
    } else {
        BindTexture(2, nullptr);
    }

    glBindVertexArray(canvasVao_);
    glBindBuffer(GL_ARRAY_BUFFER, canvasVertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvas.Vertices().size() * sizeof(CanvasVertex)),
                 canvas.Vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, canvasIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvas.Indices().size() * sizeof(uint32_t)),
                 canvas.Indices().data(), GL_STREAM_DRAW);
    BindCanvasVertices();

    const glm::vec2 scale = glm::vec2(size_) / canvas.Size();
    const Program* current = nullptr;
    for (const CanvasBatch& batch : canvas.Batches()) {
        if (batch.indexCount == 0) continue;
        Program* chosen = CanvasProgramFor(batch, std::abs(canvas.Size().x * canvas.Size().y));
        if (chosen == nullptr) break;  // the frame is held back
        Program& program = *chosen;
        if (&program != current) {
            program.Use();
            glUniform2f(program.Uniform("uCanvasSize"), canvas.Size().x, canvas.Size().y);
            current = &program;
        }
        if (batch.clipped) {
            glEnable(GL_SCISSOR_TEST);
            const glm::ivec2 low(glm::floor(batch.clip.min * scale));
            const glm::ivec2 high(glm::ceil(batch.clip.max * scale));
            glScissor(low.x, low.y, std::max(high.x - low.x, 0), std::max(high.y - low.y, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        BindTexture(1, batch.texture.get());
        NoteDraw(program);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(batch.firstIndex) * sizeof(uint32_t)));
        ++stats_.drawCalls;
        ++stats_.canvasDrawCalls;
        stats_.triangles += static_cast<int>(batch.indexCount / 3);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine::gl
