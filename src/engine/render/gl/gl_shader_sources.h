#pragma once

#include <cstdint>
#include <string>

namespace engine::gl {

// GLSL ES 3.00 sources; the mesh fragment shader is compiled once per ShaderKind with a define.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kFullscreenVertex;
extern const char* const kGradientFragment;
extern const char* const kCopyFragment;
extern const char* const kRadialBlurFragment;
extern const char* const kBlurFragment;
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;

// The define lines that keep the canvas fragment shader's pieces for `features`
// (CanvasShaderFeature bits).
std::string CanvasShaderDefines(uint32_t features);

}  // namespace engine::gl
