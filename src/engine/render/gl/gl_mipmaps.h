#pragma once

#include <epoxy/gl.h>

#include <glm/vec2.hpp>

#include "engine/render/gl/gl_program.h"

namespace engine::gl {

// What drawing a texture's smaller levels needs of the renderer: its full-screen copy program
// (sampling "uSource"), a vertex array for the full-screen triangle and a framebuffer of its own.
struct MipmapDrawer {
    Program* program = nullptr;
    GLuint vertexArray = 0;
    GLuint framebuffer = 0;
};

// Fills every smaller level of `texture` (level 0 `size` pixels, already uploaded) by drawing
// each from the one above with linear filtering, the pixels glGenerateMipmap makes on llvmpipe.
// llvmpipe's own mipmap path compiles its blit shaders at its first use (about 90 ms, in the frame
// that first shows the icon atlas); the copy program is one the frame draws with anyway. GL state
// the renderer relies on (program, framebuffers, viewport, vertex array, enables) is restored; the
// texture is left bound to the active unit.
void DrawMipmaps(const MipmapDrawer& drawer, GLuint texture, glm::ivec2 size);

}  // namespace engine::gl
