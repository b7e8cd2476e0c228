#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/gradient.h"

namespace engine {

enum class EmitShape {
    Point,
    Sphere,  // anywhere inside `radius`, flying outwards
    Cone,    // around the emitter's +y axis, within `coneAngle` degrees, from a disc of `radius`
};

enum class SimulationSpace {
    World,  // particles stay where they were born when the emitter moves (trails, smoke)
    Local,  // particles move with the emitter (an aura around the runner)
};

struct ParticleBurst {
    float time = 0.0f;  // seconds after Play
    int count = 10;
};

struct ParticleSettings {
    bool looping = true;
    float duration = 1.0f;       // emission window of one cycle
    float emissionRate = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    glm::vec2 lifetime{1.0f, 1.0f};  // random between min and max
    glm::vec2 startSpeed{1.0f, 1.0f};
    glm::vec2 startSize{0.25f, 0.25f};
    glm::vec2 startRotation{0.0f, 0.0f};  // radians
    glm::vec2 rotationSpeed{0.0f, 0.0f};  // radians per second
    glm::vec4 startColor{1.0f};
    glm::vec4 startColorAlt{1.0f};  // each particle picks between startColor and this
    EmitShape shape = EmitShape::Cone;
    float coneAngle = 25.0f;
    float radius = 0.0f;
    glm::vec3 gravity{0.0f};  // acceleration in world units per second squared
    float drag = 0.0f;        // fraction of speed lost per second
    Curve sizeOverLife;
    ColorGradient colorOverLife;
    SimulationSpace space = SimulationSpace::World;
};

// A CPU particle system: spawns, moves and ages particles each Simulate(dt), using the engine's
// random generator so that a seeded run reproduces every particle. Drawn as instanced billboards.
class ParticleSystem {
public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        float rotation = 0.0f;
        float spin = 0.0f;
        glm::vec4 color{1.0f};
    };

    explicit ParticleSystem(ParticleSettings settings = {});

    ParticleSettings& Settings() { return settings_; }
    const ParticleSettings& Settings() const { return settings_; }

    // Where new particles are born and which way the cone points.
    void SetEmitterTransform(const glm::mat4& emitterToWorld) { emitter_ = emitterToWorld; }

    void Play();
    // Ends emission; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Emit(int count);
    void Simulate(float dt);

    bool IsPlaying() const { return playing_; }
    // Playing or still showing particles; a pooled effect may go back to the pool once false.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    size_t ParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& Particles() const { return particles_; }

    void AppendBillboards(std::vector<Billboard>& out, const glm::mat4& emitterToWorld) const;

private:
    void Spawn();

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    glm::mat4 emitter_{1.0f};
    bool playing_ = false;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    size_t nextBurst_ = 0;
};

}  // namespace engine
