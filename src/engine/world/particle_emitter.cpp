/*
 * Runs a particle system from its object's life cycle: activation lists it with the world and may
 * start it, each late frame steps it, and deactivation clears it. Play, Emit and Simulate sync the
 * emitter first, so particles are born with the current transform and space.
 */
#include "engine/world/particle_emitter.h"

#include "engine/engine.h"
#include "engine/render/draw_list.h"
#include "engine/scene/transform.h"

namespace engine {

ParticleEmitter::ParticleEmitter(ParticleSettings initial)
    : system_(std::move(initial)), settings(system_.Settings()) {}

void ParticleEmitter::Play() {
    SyncEmitter();
    system_.Play();
}

void ParticleEmitter::Stop(bool clear) {
    system_.Stop(clear);
}

void ParticleEmitter::Emit(int count) {
    SyncEmitter();
    system_.Emit(count);
}

void ParticleEmitter::Simulate(float dt) {
    // A system that is neither playing nor showing particles skips both the sync and the step.
    if (!system_.IsAlive()) return;
    SyncEmitter();
    system_.Simulate(dt);
}

void ParticleEmitter::AppendTo(DrawList& list) const {
    if (material == nullptr || system_.ParticleCount() == 0) return;
    list.AddParticles(system_, material, GetTransform().LocalToWorld());
}

void ParticleEmitter::SyncEmitter() {
    // worldSpace decides the space: a value written straight to settings.space is overwritten at
    // the next sync.
    settings.space = worldSpace ? SimulationSpace::World : SimulationSpace::Local;
    // A local system is born around the origin and placed when drawn.
    system_.SetEmitterTransform(worldSpace ? GetTransform().LocalToWorld() : glm::mat4(1.0f));
}

void ParticleEmitter::OnActivated() {
    world_.Join(GetEngine()).Emitters().Add(*this, slot_);
    if (playOnActivate) Play();
}

void ParticleEmitter::OnDeactivated() {
    // A pooled effect comes back fresh.
    system_.Stop(/*clear=*/true);
    if (WorldContext* context = world_.Get()) context->Emitters().Remove(slot_);
}

void ParticleEmitter::OnLateFrame() {
    Simulate(GetEngine().DeltaTime());
}

}  // namespace engine
