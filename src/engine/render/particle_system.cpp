/*
 * Simulates particles on the CPU and turns them into billboards. Play rewinds the clock, and each
 * Simulate call first ages and moves the live particles, then emits new ones from due bursts and
 * from the steady rate; both routes end in Spawn. time_ is the position within the current cycle,
 * and nextBurst_ is the first burst not yet fired in it.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/base/random.h"

namespace engine {

ParticleSystem::ParticleSystem(ParticleSettings settings) : settings_(std::move(settings)) {}

void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0.0f;
    emitDebt_ = 0.0f;
    nextBurst_ = 0;
    // Simulate stops at the first burst that is not yet due, so they must be in time order. Bursts
    // added after this call are not sorted until the next Play.
    std::stable_sort(settings_.bursts.begin(), settings_.bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    // At the limit the request is dropped, not postponed: callers count it as done.
    if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
    const ParticleSettings& s = settings_;
    Particle particle;
    glm::vec3 direction(0, 1, 0);
    glm::vec3 offset(0.0f);
    switch (s.shape) {
        case EmitShape::Point:
            direction = glm::vec3(0, 1, 0);
            break;
        case EmitShape::Sphere: {
            offset = Random::InsideUnitSphere();
            // The direction is taken before scaling, so a radius of 0 still sends particles out in
            // all directions. An offset near the centre has no usable direction and falls back to
            // up.
            direction = glm::length(offset) > 1e-4f ? glm::normalize(offset) : glm::vec3(0, 1, 0);
            offset *= s.radius;
            break;
        }
        case EmitShape::Cone: {
            // The square root keeps particles from crowding around the axis: for a 25 degree cone,
            // a random value of 0.25 gives 12.5 degrees.
            const float angle = glm::radians(s.coneAngle) * std::sqrt(Random::Value());
            const float around = Random::Range(0.0f, glm::two_pi<float>());
            direction = glm::vec3(std::sin(angle) * std::cos(around), std::cos(angle),
                                  std::sin(angle) * std::sin(around));
            const glm::vec2 disc = Random::InsideUnitCircle() * s.radius;
            offset = glm::vec3(disc.x, 0.0f, disc.y);
            break;
        }
    }
    const float speed = Random::Range(s.startSpeed.x, s.startSpeed.y);
    if (s.space == SimulationSpace::World) {
        particle.position = glm::vec3(emitter_ * glm::vec4(offset, 1.0f));
        // w = 0 leaves out the emitter's translation, and normalizing removes its scale, so
        // `speed` holds in world units.
        const glm::vec3 worldDirection = glm::vec3(emitter_ * glm::vec4(direction, 0.0f));
        const float length = glm::length(worldDirection);
        particle.velocity = (length > 1e-6f ? worldDirection / length : direction) * speed;
    } else {
        particle.position = offset;
        particle.velocity = direction * speed;
    }
    // The lower limit keeps age / lifetime in AppendBillboards from dividing by zero.
    particle.lifetime = std::max(Random::Range(s.lifetime.x, s.lifetime.y), 1e-3f);
    particle.size = Random::Range(s.startSize.x, s.startSize.y);
    particle.rotation = Random::Range(s.startRotation.x, s.startRotation.y);
    particle.spin = Random::Range(s.rotationSpeed.x, s.rotationSpeed.y);
    particle.color = glm::mix(s.startColor, s.startColorAlt, Random::Value());
    particles_.push_back(particle);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const ParticleSettings& s = settings_;
    // Age and move first so that particles born this step start at their spawn point.
    const float keep = std::max(0.0f, 1.0f - s.drag * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so removal is cheap but order is not kept. `i`
            // stays put because the moved particle has not had its step yet.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + s.gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    if (!playing_) return;
    const float previous = time_;
    time_ += dt;
    while (nextBurst_ < s.bursts.size() && s.bursts[nextBurst_].time <= time_) {
        Emit(s.bursts[nextBurst_].count);
        ++nextBurst_;
    }
    // A one-shot effect emits only up to its duration: going from 0.9 to 1.2 with duration 1
    // counts 0.1 seconds.
    const float emitEnd = s.looping ? time_ : std::min(time_, s.duration);
    const float emitTime = std::max(0.0f, emitEnd - previous);
    // Fractions carry over between steps. At rate 10 and dt 0.04 the debt goes 0.4, 0.8, 1.2, so
    // the third step spawns one particle and keeps 0.2.
    emitDebt_ += s.emissionRate * emitTime;
    while (emitDebt_ >= 1.0f) {
        Spawn();
        emitDebt_ -= 1.0f;
    }
    if (s.looping && s.duration > 0.0f && time_ >= s.duration) {
        // Subtracting rather than zeroing keeps the overshoot, so cycles do not drift. The new
        // cycle's bursts are checked from the next step on.
        time_ -= s.duration;
        nextBurst_ = 0;
    } else if (!s.looping && time_ >= s.duration) {
        playing_ = false;
    }
}

void ParticleSystem::AppendBillboards(std::vector<Billboard>& out, const glm::mat4& emitterToWorld) const {
    const bool local = settings_.space == SimulationSpace::Local;
    out.reserve(out.size() + particles_.size());
    for (const Particle& p : particles_) {
        // Simulate removes particles once age reaches lifetime, so t stays below 1.
        const float t = p.age / p.lifetime;
        Billboard billboard;
        // Local particles use the matrix passed in here, not the stored emitter_.
        billboard.position = local ? glm::vec3(emitterToWorld * glm::vec4(p.position, 1.0f)) : p.position;
        billboard.size = p.size * settings_.sizeOverLife.Evaluate(t);
        billboard.color = p.color * settings_.colorOverLife.Evaluate(t);
        billboard.rotation = p.rotation;
        out.push_back(billboard);
    }
}

}  // namespace engine
