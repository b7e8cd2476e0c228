#include "engine/render/gl/gl_mipmaps.h"

#include <algorithm>
#include <iterator>

#include <glm/common.hpp>

namespace engine::gl {

namespace {

// The state DrawMipmaps changes, put back as it was when it is done.
class SavedState {
public:
    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer_);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer_);
        glGetIntegerv(GL_VIEWPORT, viewport_);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray_);
        for (size_t i = 0; i < std::size(SWITCHES); ++i) enabled_[i] = glIsEnabled(SWITCHES[i]);
    }
    ~SavedState() {
        glUseProgram(static_cast<GLuint>(program_));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer_));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer_));
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        glBindVertexArray(static_cast<GLuint>(vertexArray_));
        for (size_t i = 0; i < std::size(SWITCHES); ++i) {
            if (enabled_[i]) {
                glEnable(SWITCHES[i]);
            } else {
                glDisable(SWITCHES[i]);
            }
        }
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    static constexpr GLenum SWITCHES[] = {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST};
    GLint program_ = 0, drawFramebuffer_ = 0, readFramebuffer_ = 0, vertexArray_ = 0;
    GLint viewport_[4] = {0, 0, 0, 0};
    GLboolean enabled_[std::size(SWITCHES)] = {};
};

}  // namespace

void DrawMipmaps(const MipmapDrawer& drawer, GLuint texture, glm::ivec2 size) {
    const SavedState saved;
    glBindTexture(GL_TEXTURE_2D, texture);
    glm::ivec2 level = size;
    int levels = 0;
    while (level.x > 1 || level.y > 1) {
        level = glm::max(level / 2, glm::ivec2(1));
        ++levels;
        glTexImage2D(GL_TEXTURE_2D, levels, GL_RGBA8, level.x, level.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    // The texture is sampled where it is bound: the active unit. Every other user of the copy
    // program sets its sampler before drawing.
    GLint activeUnit = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    drawer.program->Use();
    glUniform1i(drawer.program->Uniform("uSource"), activeUnit - GL_TEXTURE0);
    glBindVertexArray(drawer.vertexArray);
    glBindFramebuffer(GL_FRAMEBUFFER, drawer.framebuffer);
    level = size;
    for (int target = 1; target <= levels; ++target) {
        level = glm::max(level / 2, glm::ivec2(1));
        // Only the level above is sampled (the filter uses no mipmaps, so only the base level),
        // so drawing into this one is no feedback loop. The level drawn into must lie within
        // [BASE_LEVEL, MAX_LEVEL], or WebGL finds the framebuffer incomplete and draws nothing.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, target - 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, target);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, target);
        glViewport(0, 0, level.x, level.y);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
}

}  // namespace engine::gl
