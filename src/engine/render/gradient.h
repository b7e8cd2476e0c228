#pragma once

#include <initializer_list>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// A colour over a 0..1 parameter, linear between keys (colour over a particle's life).
class ColorGradient {
public:
    struct Key {
        float time = 0.0f;
        glm::vec4 color{1.0f};
    };

    ColorGradient() : keys_{{0.0f, glm::vec4(1.0f)}} {}
    explicit ColorGradient(glm::vec4 constant) : keys_{{0.0f, constant}} {}
    ColorGradient(std::initializer_list<Key> keys);

    glm::vec4 Evaluate(float t) const;

private:
    std::vector<Key> keys_;  // sorted by time, never empty
};

// A number over a 0..1 parameter, linear between keys (size over a particle's life).
class Curve {
public:
    struct Key {
        float time = 0.0f;
        float value = 1.0f;
    };

    Curve() : keys_{{0.0f, 1.0f}} {}
    explicit Curve(float constant) : keys_{{0.0f, constant}} {}
    Curve(std::initializer_list<Key> keys);

    float Evaluate(float t) const;

private:
    std::vector<Key> keys_;
};

}  // namespace engine
