/*
 * Paints three white 64 by 64 masks in code and times the effects that use pooled objects. Looks
 * builds the textures and two particle materials on its first call and returns the same set
 * afterwards. EffectLifetime and UiBurst restart their clocks on activation, look up their
 * children once, and switch their own object off when done, so one instance can be played
 * repeatedly. UiIdleMotion has no end and simply follows its running time.
 */
#include "level/effect_looks.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/engine.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene_object.h"
#include "engine/world/particle_emitter.h"

namespace level {
namespace {

constexpr int SIZE = 64;

// A white picture whose alpha is `coverage` of the point's distance from the centre (0 .. 1).
template <class F>
std::shared_ptr<const engine::Texture> WhiteShape(const char* name, F coverage) {
    engine::Image image(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Samples pixel centres on a -1 to 1 square: x = 0 gives 0.5 / 64 * 2 - 1 = -0.984 and
            // x = 63 gives 0.984.
            const glm::vec2 p = (glm::vec2(x, y) + 0.5f) / float(SIZE) * 2.0f - 1.0f;
            uint8_t* pixel = image.At(x, y);
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = engine::ChannelToByte(coverage(p));
        }
    }
    return std::make_shared<engine::Texture>(std::move(image), name);
}

}  // namespace

const EffectLooks& Looks() {
    static const EffectLooks looks = [] {
        EffectLooks made;
        made.softDot = WhiteShape("effect_soft_dot", [](glm::vec2 p) {
            const float d = glm::length(p);
            return (1.0f - d) * (1.0f - d);
        });
        made.ring = WhiteShape("effect_ring", [](glm::vec2 p) {
            const float d = glm::length(p);
            // The band is at full strength within 0.06 of radius 0.78, where edge is 0.625 or
            // more, and is gone 0.16 away, at 0.62 and 0.94. The second term adds a faint fill
            // inside, 0.195 at the centre.
            const float edge = 1.0f - std::abs(d - 0.78f) / 0.16f;
            return std::clamp(edge * 1.6f, 0.0f, 1.0f) + 0.25f * std::clamp(0.78f - d, 0.0f, 1.0f);
        });
        made.sparkle = WhiteShape("effect_sparkle", [](glm::vec2 p) {
            // A four-pointed star with a soft core.
            const float star =
                1.0f - std::min(std::abs(p.x) * 8.0f + std::abs(p.y), std::abs(p.y) * 8.0f + std::abs(p.x));
            // The core fades out at radius 0.45, while the star's arms reach 1 along the axes and
            // only 0.11 per coordinate on the diagonals.
            const float core = 1.0f - glm::length(p) * 2.2f;
            return std::max(star, core);
        });
        made.sparkleMaterial =
            std::make_shared<engine::Material>(engine::ShaderKind::Particle, "effect sparkle");
        made.sparkleMaterial->SetTexture(made.sparkle);
        made.sparkleMaterial->blend = engine::BlendMode::Additive;
        made.chunkMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Particle, "effect chunk");
        made.chunkMaterial->SetTexture(made.softDot);
        made.chunkMaterial->blend = engine::BlendMode::Alpha;
        return made;
    }();
    return looks;
}

void EffectLifetime::OnActivated() {
    // The count must restart here, or a reused object would skip its grace frames.
    framesAlive_ = 0;
    if (emitters_.empty()) {
        std::vector<engine::ParticleEmitter*> found;
        Object().GetComponentsInChildren(found, true);
        for (engine::ParticleEmitter* emitter : found) emitters_.emplace_back(*emitter);
    }
}

void EffectLifetime::OnFrame() {
    // The emitter starts on activation; give it a frame to spawn its burst before judging it.
    if (++framesAlive_ < 3) return;
    // One living emitter keeps the whole object on; handles whose emitter is gone count as
    // finished.
    for (const auto& handle : emitters_) {
        if (const engine::ParticleEmitter* emitter = handle.Get(); emitter != nullptr && emitter->IsAlive())
            return;
    }
    Object().SetActive(false);
}

void UiBurst::OnActivated() {
    age_ = 0.0f;
    // Undoes the scale of 2.2 at which a Lines burst ends.
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (images_.empty()) {
        std::vector<engine::UiImage*> found;
        Object().GetComponentsInChildren(found, true);
        for (engine::UiImage* image : found) images_.emplace_back(*image);
    }
}

void UiBurst::OnFrame() {
    age_ += GetEngine().DeltaTime();
    const float t = std::clamp(age_ / duration, 0.0f, 1.0f);
    // Cubic ease-out, fast at first: t = 0.5 already gives 0.875, so a Wave is 1015 across and
    // Lines stand at scale 2. The duration is a divisor and must be above zero.
    const float grow = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    if (kind == Kind::Wave) {
        // The rings grow by size, not scale, so their edges keep their width.
        const float size = 140.0f + 1000.0f * grow;
        if (auto* rect = GetComponent<engine::RectTransform>()) rect->SetSize(glm::vec2(size));
        for (const auto& handle : images_) {
            engine::UiImage* image = handle.Get();
            if (image == nullptr) continue;
            // Half the width as radius keeps the ring round as it grows.
            image->cornerRadius =
                std::max(1.0f, image->GetComponent<engine::RectTransform>()->Size().x * 0.5f);
            image->borderColor.a = (1.0f - t) * 0.9f;
        }
        if (t >= 1.0f) Object().SetActive(false);
        return;
    } else {
        GetTransform().SetLocalScale(glm::vec3(0.6f + 1.6f * grow));
        GetTransform().SetLocalRotation(engine::EulerToQuat({0.0f, 0.0f, 90.0f * t}));
    }
    const float alpha = (1.0f - t) * (kind == Kind::Wave ? 0.85f : 0.75f);
    for (const auto& handle : images_) {
        if (engine::UiImage* image = handle.Get()) image->SetAlpha(alpha);
    }
    if (t >= 1.0f) Object().SetActive(false);
}

void UiIdleMotion::OnFrame() {
    time_ += GetEngine().DeltaTime();
    // The angle comes from the total time and replaces the object's own rotation. A speed of zero
    // leaves the rotation alone, as a pulse of zero does the scale.
    if (degreesPerSecond != 0.0f) {
        GetTransform().SetLocalRotation(engine::EulerToQuat({0.0f, 0.0f, -degreesPerSecond * time_}));
    }
    if (pulseAmount != 0.0f)
        GetTransform().SetLocalScale(glm::vec3(1.0f + pulseAmount * std::sin(time_ * pulseSpeed)));
}

}  // namespace level
