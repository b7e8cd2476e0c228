#pragma once

#include <cstdint>
#include <string>

namespace engine::gl {

// GLSL ES 3.00 sources.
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

// What a mesh material may use of the mesh fragment shader, one bit each (MESH_LIT: the lit
// shader rather than the unlit one).
inline constexpr uint32_t MESH_LIT = 1u << 0;
inline constexpr uint32_t MESH_TEXTURE = 1u << 1;
inline constexpr uint32_t MESH_SDF = 1u << 2;
inline constexpr uint32_t MESH_SIDE_COLOR = 1u << 3;
inline constexpr uint32_t MESH_FLAT = 1u << 4;
inline constexpr uint32_t MESH_GLOSS = 1u << 5;
inline constexpr uint32_t MESH_REFLECT = 1u << 6;
inline constexpr uint32_t MESH_FOG = 1u << 7;
inline constexpr uint32_t MESH_ALL_FEATURES = (1u << 8) - 1;

// The define lines that keep the mesh fragment shader's pieces for `features`.
std::string MeshShaderDefines(uint32_t features);

// The define lines that keep the canvas fragment shader's pieces for `features`
// (CanvasShaderFeature bits).
std::string CanvasShaderDefines(uint32_t features);

}  // namespace engine::gl
