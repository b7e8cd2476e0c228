#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
class SceneObject;
}

namespace runner {

class Character;

// The shared meshes and paints every character is assembled from. One kit serves all templates,
// so two characters of the same colour draw with the same material.
class CharacterKit {
public:
    CharacterKit();

    // 1 x 1 x 1 soft cube standing on the origin: the body of every character.
    std::shared_ptr<const engine::Mesh> body;
    std::shared_ptr<const engine::Mesh> sphere;    // diameter 1
    std::shared_ptr<const engine::Mesh> capsule;   // 1 across, 2 tall
    std::shared_ptr<const engine::Mesh> cylinder;  // 1 across, 1 tall
    std::shared_ptr<const engine::Mesh> cone;      // 1 across, 1 tall, point up
    std::shared_ptr<const engine::Mesh> pyramid;   // four-sided cone
    std::shared_ptr<const engine::Mesh> torus;     // ring 1 across in the xz plane, tube 0.2
    std::shared_ptr<const engine::Mesh> gem;
    std::shared_ptr<const engine::Mesh> roundedBox;  // 1 x 1 x 1, gently rounded

    // A lit paint of this colour (and gloss); shared between every part that asks for it.
    std::shared_ptr<engine::Material> Paint(uint32_t rgb, float gloss = 0.2f);
    // A see-through paint (wings, visors).
    std::shared_ptr<engine::Material> Glass(uint32_t rgb, float alpha);

private:
    std::map<std::pair<uint32_t, int>, std::shared_ptr<engine::Material>> paints_;
};

// Places one character's parts under its body node.
class LookBuilder {
public:
    LookBuilder(CharacterKit& kit, Character& character, engine::SceneObject& body)
        : kit_(kit), character_(character), body_(body) {}

    CharacterKit& Kit() const { return kit_; }
    engine::SceneObject& Body() const { return body_; }

    // A mesh part under `parent` (the body when null), placed and scaled in the parent's space.
    engine::SceneObject& Part(const std::shared_ptr<const engine::Mesh>& mesh, uint32_t rgb,
                              glm::vec3 position, glm::vec3 scale, glm::vec3 eulerDegrees = glm::vec3(0.0f),
                              engine::SceneObject* parent = nullptr, float gloss = 0.2f);
    engine::SceneObject& Part(const std::shared_ptr<const engine::Mesh>& mesh,
                              std::shared_ptr<engine::Material> material, glm::vec3 position, glm::vec3 scale,
                              glm::vec3 eulerDegrees = glm::vec3(0.0f),
                              engine::SceneObject* parent = nullptr);
    // An empty pivot for an accessory that hides while running; parts go under it.
    engine::SceneObject& Accessory(const char* name, glm::vec3 position,
                                   glm::vec3 eulerDegrees = glm::vec3(0.0f));
    // A plain empty node.
    engine::SceneObject& Node(const char* name, glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0.0f),
                              engine::SceneObject* parent = nullptr);

private:
    CharacterKit& kit_;
    Character& character_;
    engine::SceneObject& body_;
    int parts_ = 0;
};

}  // namespace runner
