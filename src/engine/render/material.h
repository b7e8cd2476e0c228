#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/texture.h"

namespace engine {

enum class ShaderKind {
    Lit,       // soft pastel shading: hemisphere ambient, wrapped sun, point lights, rim, gloss
    Unlit,     // "_Color" times the texture, nothing else
    Gradient,  // full-screen "_BottomColor" to "_TopColor", drawn behind the scene
    Sprite,    // textured quad, camera-facing when "_Billboard" is 1
    Particle,  // instanced billboards of a particle system
};

enum class BlendMode { Opaque, Alpha, Additive };

// Named colour and float properties shared by every object drawn with it: recolouring "_Color"
// here recolours all of them in the same frame. Objects that need their own colour clone it.
//
// Properties the shaders read (defaults in brackets):
//   "_Color" [white], "_SideColor" [none] colour of faces that do not face up, "_EmissionColor" [black],
//   "_TopColor", "_BottomColor" (gradient),
//   "_Gloss" [0] highlight, "_Rim" [0.35] fresnel rim, "_Wrap" [0.6] diffuse wrap, "_Flat" [0]
//   faceted normals, "_Reflect" [0] sky reflection, "_Billboard" [0], "_Sdf" [0] texture alpha is
//   a distance field, "_Fog" [1] fades into the sky with distance, "_Softness" [0] soft particles.
class Material {
public:
    explicit Material(ShaderKind shader, std::string name = {});

    ShaderKind Shader() const { return shader_; }
    const std::string& Name() const { return name_; }
    // Unique for the life of the program; batches sort and group on it.
    uint64_t Id() const { return id_; }

    void SetColor(std::string_view name, glm::vec4 value);
    glm::vec4 GetColor(std::string_view name, glm::vec4 fallback = glm::vec4(1.0f)) const;
    bool HasColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool HasFloat(std::string_view name) const;

    void SetTexture(std::shared_ptr<const Texture> texture, glm::vec4 uvRect = {0, 0, 1, 1});
    const std::shared_ptr<const Texture>& GetTexture() const { return texture_; }
    // Sub-rectangle (x, y, width, height) of the texture in [0, 1], rows from the top.
    glm::vec4 UvRect() const { return uvRect_; }

    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;
    // Transparent materials draw after opaque ones, by this queue, then back to front.
    int renderQueue = 0;
    bool IsTransparent() const { return blend != BlendMode::Opaque; }

    // A copy with its own properties and a new id (an object that must not recolour its siblings).
    std::shared_ptr<Material> Clone(std::string name = {}) const;
    // Counts every property change.
    uint64_t Version() const { return version_; }

private:
    ShaderKind shader_;
    std::string name_;
    uint64_t id_;
    uint64_t version_ = 1;
    std::vector<std::pair<std::string, glm::vec4>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
    std::shared_ptr<const Texture> texture_;
    glm::vec4 uvRect_{0, 0, 1, 1};
};

}  // namespace engine
