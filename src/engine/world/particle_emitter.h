#pragma once

#include <memory>

#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/world/world_context.h"

namespace engine {

class DrawList;

// A CPU particle system on an object, simulated every frame with scaled game time and drawn in
// the world pass. The emitter sits at its object's world transform; cones point along its +y.
class ParticleEmitter : public Component {
    // Declared first: `settings` refers into it.
    ParticleSystem system_;

public:
    explicit ParticleEmitter(ParticleSettings initial = {});

    // The live settings of the system: changes apply from the next simulated frame.
    ParticleSettings& settings;
    std::shared_ptr<Material> material;  // ShaderKind::Particle
    bool playOnActivate = true;
    // World: particles stay where they were born; otherwise they move with the object.
    bool worldSpace = true;

    void Play();
    // Ends emission; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Emit(int count);
    bool IsPlaying() const { return system_.IsPlaying(); }
    // Playing or still showing particles.
    bool IsAlive() const { return system_.IsAlive(); }
    size_t ParticleCount() const { return system_.ParticleCount(); }
    const ParticleSystem& System() const { return system_; }

    // Moves the particles on by dt seconds.
    void Simulate(float dt);
    void AppendTo(DrawList& list) const;

    void OnActivated() override;
    void OnDeactivated() override;
    void OnLateFrame() override;

private:
    void SyncEmitter();

    WorldMembership world_;
    int slot_ = -1;
};

}  // namespace engine
