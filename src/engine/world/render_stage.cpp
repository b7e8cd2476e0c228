/*
 * Turns the rosters of the shared world context into a frame description and submits it.
 * OnRender() is the per-frame entry and calls BuildFrame(), which refills the draw list, writes
 * camera and lighting into the first pass, then runs the providers on the same frame object. The
 * frame points at the stage's own draw list instead of copying it, so both describe the same
 * moment only until the next build. The viewport size lives in the context, where other users of
 * that context can read it.
 */
#include "engine/world/render_stage.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/world/camera_view.h"
#include "engine/world/light_source.h"
#include "engine/world/mesh_renderer.h"
#include "engine/world/particle_emitter.h"
#include "engine/world/world_context.h"
#include "engine/world/world_sprite.h"

namespace engine {
namespace {

// The range test comes first because shifting a 32-bit value by a negative count or by 32 and more
// is undefined. With mask 5 (bits 0 and 2), layer 2 passes and layer 1 does not; layer 40 is in no
// mask.
bool OnLayer(const SceneObject& object, uint32_t mask) {
    const int layer = object.Layer();
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

}  // namespace

WorldRenderStage::WorldRenderStage(Engine& engine, Renderer* renderer)
    : context_(WorldContext::Acquire(engine)), renderer_(renderer) {
    engine.AddStage(*this);
}

WorldRenderStage::~WorldRenderStage() {
    context_.Release();
}

void WorldRenderStage::SetViewportSize(glm::ivec2 size) {
    // Each axis is raised to at least 1, so a minimised window's (0, 720) is stored as (1, 720)
    // and a division by the height stays defined.
    context_.SetViewportSize(glm::max(size, glm::ivec2(1)));
}

glm::ivec2 WorldRenderStage::ViewportSize() const {
    return context_.ViewportSize();
}

int WorldRenderStage::AddPassProvider(PassProvider provider, UndrawnFrameHook onUndrawnFrame) {
    // Ids count up and are not reused after a removal, so a stale id matches no entry and removing
    // it again does nothing.
    const int id = nextProviderId_++;
    providers_.push_back({id, std::move(provider), std::move(onUndrawnFrame)});
    return id;
}

void WorldRenderStage::RemovePassProvider(int id) {
    providers_.erase(std::remove_if(providers_.begin(), providers_.end(),
                                    [id](const ProviderEntry& entry) { return entry.id == id; }),
                     providers_.end());
}

void WorldRenderStage::CollectDraws(uint32_t cullingMask) {
    draws_.Clear();
    // Asked once per collection: with no excluded roots, the walk up each object's parents is
    // skipped.
    const bool checkExcluded = context_.HasExcludedRoots();
    auto drawn = [&](const Component& component) {
        const SceneObject& object = component.Object();
        return OnLayer(object, cullingMask) && !(checkExcluded && context_.IsExcluded(object));
    };
    for (const MeshRenderer* renderer : context_.Renderers().Items()) {
        if (renderer->CanDraw() && drawn(*renderer)) renderer->AppendTo(draws_);
    }
    for (const WorldSprite* sprite : context_.Sprites().Items()) {
        if (drawn(*sprite)) sprite->AppendTo(draws_);
    }
    for (const ParticleEmitter* emitter : context_.Emitters().Items()) {
        if (emitter->ParticleCount() > 0 && drawn(*emitter)) emitter->AppendTo(draws_);
    }
}

void WorldRenderStage::FillLighting(Lighting& lighting) const {
    const WorldLighting& world = context_.Lighting();
    lighting.skyColor = world.skyColor;
    lighting.groundColor = world.groundColor;
    lighting.fog = world.fog;
    lighting.fogStart = world.fogStart;
    lighting.fogEnd = world.fogEnd;
    lighting.sun = world.fallbackSun;
    lighting.pointLights.clear();
    // The first directional light in roster order replaces the fallback sun and later ones are
    // ignored. A roster fills a leaver's slot with its last member, so which light is first can
    // change when one is deactivated.
    bool haveSun = false;
    for (const LightSource* light : context_.Lights().Items()) {
        const Transform& transform = light->GetTransform();
        if (light->kind == LightKind::Directional) {
            if (haveSun) continue;
            haveSun = true;
            lighting.sun.direction = transform.Forward();
            lighting.sun.color = light->color;
            lighting.sun.intensity = light->intensity;
        } else {
            PointLight point;
            point.position = transform.WorldPosition();
            point.color = light->color;
            point.intensity = light->intensity;
            point.range = light->range;
            lighting.pointLights.push_back(point);
        }
    }
}

const FrameDescription& WorldRenderStage::BuildFrame() {
    frame_.clearColor = clearColor;
    frame_.hiddenPasses = 0;
    const CameraView* camera = CameraView::Main(context_.GetEngine());
    if (camera == nullptr) {
        frame_.passes.clear();
    } else {
        // The world pass stays in place between frames so its light list keeps its storage.
        if (frame_.passes.empty() || !std::holds_alternative<WorldPass>(frame_.passes.front())) {
            frame_.passes.clear();
            frame_.passes.emplace_back(WorldPass{});
        }
        // Drops the passes that providers appended last frame; without this they would pile up
        // behind the world pass.
        frame_.passes.erase(frame_.passes.begin() + 1, frame_.passes.end());
        CollectDraws(camera->cullingMask);
        // This reference is used up before the providers run, since their appending may move the
        // stored passes.
        WorldPass& pass = std::get<WorldPass>(frame_.passes.front());
        pass.camera = camera->ToCamera();
        pass.draws = &draws_;
        pass.background = camera->background;
        pass.filters = camera->filters;
        pass.clearDepth = true;
        FillLighting(pass.lighting);
    }
    const glm::ivec2 viewport = context_.ViewportSize();
    for (size_t i = 0; i < providers_.size(); ++i) {
        context_.GetEngine().Guard("world pass provider", nullptr,
                                   [&] { providers_[i].provider(frame_, viewport); });
    }
    return frame_;
}

void WorldRenderStage::OnRender(Engine& /*engine*/) {
    if (renderer_ == nullptr) return;
    // On this path the frame and draw list keep whatever the last build left in them.
    if (!describesHeadlessFrames_ && renderer_->IsHeadless()) {
        const glm::ivec2 viewport = context_.ViewportSize();
        for (size_t i = 0; i < providers_.size(); ++i) {
            if (!providers_[i].onUndrawnFrame) continue;
            context_.GetEngine().Guard("world pass provider", nullptr,
                                       [&] { providers_[i].onUndrawnFrame(viewport); });
        }
        return;
    }
    BuildFrame();
    renderer_->Render(frame_, context_.ViewportSize());
}

}  // namespace engine
