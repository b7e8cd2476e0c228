#pragma once

#include <memory>

#include <vector>
#include "engine/render/material.h"
#include "engine/render/texture.h"

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class ParticleEmitter;
class UiImage;
}  // namespace engine

namespace level {

// Pictures of the world-space effects, made once per process.
struct EffectLooks {
    std::shared_ptr<const engine::Texture> softDot;
    std::shared_ptr<const engine::Texture> ring;
    std::shared_ptr<const engine::Texture> sparkle;
    std::shared_ptr<engine::Material> sparkleMaterial;
    std::shared_ptr<engine::Material> chunkMaterial;
};

const EffectLooks& Looks();

// A one-shot particle effect from the pool: once its particles are gone it switches its object
// off, which hands it back to the pool for the next use.
class EffectLifetime : public engine::Component {
protected:
    void OnActivated() override;
    void OnFrame() override;

private:
    std::vector<engine::Handle<engine::ParticleEmitter>> emitters_;
    int framesAlive_ = 0;
};

// A UI burst on the result screen: rings that swell and fade, or rays that turn, grow and fade.
class UiBurst : public engine::Component {
public:
    enum class Kind { Wave, Lines };
    Kind kind = Kind::Wave;
    float duration = 0.9f;

protected:
    void OnActivated() override;
    void OnFrame() override;

private:
    std::vector<engine::Handle<engine::UiImage>> images_;
    float age_ = 0.0f;
};

// Keeps a UI decoration moving: turning (rays behind a reward) or breathing (a button asking to
// be pressed).
class UiIdleMotion : public engine::Component {
public:
    float degreesPerSecond = 0.0f;
    float pulseAmount = 0.0f;
    float pulseSpeed = 5.0f;

protected:
    void OnFrame() override;

private:
    float time_ = 0.0f;
};

}  // namespace level
