#include "runner/runner_objects.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/canvas/picture_use.h"
#include "engine/math/rotation.h"
#include "engine/render/color.h"
#include "engine/render/image.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/soft_dot.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/world/box_volume.h"
#include "engine/world/camera_view.h"
#include "engine/world/light_source.h"
#include "engine/world/mesh_renderer.h"
#include "engine/world/particle_emitter.h"
#include "engine/world/physics_body.h"
#include "runner/camera_controller.h"
#include "runner/character.h"
#include "runner/character_skins.h"
#include "runner/player.h"
#include "runner/scene_light.h"

namespace runner {
namespace {

using engine::Rgba;

// The runner's shadow, trail and smoke picture, made once per process.
const std::shared_ptr<const engine::Texture>& RunnerDot() {
    static const std::shared_ptr<const engine::Texture> dot =
        engine::MakeSoftDotTexture(32, "runner_soft_dot");
    return dot;
}

std::shared_ptr<engine::Material> ParticleMaterial(const std::shared_ptr<const engine::Texture>& dot,
                                                   engine::BlendMode blend, const char* name) {
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Particle, name);
    material->SetTexture(dot);
    material->blend = blend;
    return material;
}

// Just above the tile top (the runner rides 0.08 above it), so the shadow never fights the tile.
constexpr float SHADOW_HEIGHT = -0.07f;

// A soft warm fill above the character, leaning towards the camera: it lights the face while
// waiting and at the goal, and the back while running, and keeps the skin's colours from going flat.
constexpr float CHARACTER_LIGHT_HEIGHT = 1.3f;
constexpr float CHARACTER_LIGHT_LEAN = 0.9f;

// The character light hangs from the character's body, which turns to face the camera, tips
// over when the runner dies and tumbles at the goal; this keeps it between the runner and the
// camera, so it lights what the camera sees instead of sweeping a bright spot over the tiles.
class CharacterLightPlacement : public engine::Component {
public:
    explicit CharacterLightPlacement(engine::Handle<engine::SceneObject> runner) : runner_(runner) {}

    void OnLateFrame() override {
        // The light only lights pixels: where nobody looks at them, it need not follow the body.
        if (engine::CurrentPictureUse() == engine::PictureUse::SizesOnly) return;
        const engine::SceneObject* runner = runner_.Get();
        if (runner == nullptr) return;
        // The body jumps and bounces at the goal and on a hit; the light goes up and down with it.
        const engine::Transform* body = GetTransform().Parent();
        const glm::vec3 at = (body != nullptr ? *body : runner->GetTransform()).WorldPosition();
        glm::vec3 lean = -runner->GetTransform().Forward();
        if (const engine::CameraView* camera = engine::CameraView::Main(GetEngine())) {
            const glm::vec3 toCamera = camera->GetTransform().WorldPosition() - at;
            const glm::vec3 flat{toCamera.x, 0.0f, toCamera.z};
            if (glm::length(flat) > 0.01f) lean = glm::normalize(flat);
        }
        GetTransform().SetWorldPosition(at + glm::vec3(0.0f, CHARACTER_LIGHT_HEIGHT, 0.0f) +
                                        lean * CHARACTER_LIGHT_LEAN);
    }

private:
    engine::Handle<engine::SceneObject> runner_;
};

// Emitters point their cone along their object's +y; this turns +y to the runner's back (-z).
constexpr glm::vec3 BACKWARD_EULER{-90.0f, 0.0f, 0.0f};

engine::Handle<engine::ParticleEmitter> AddEmitter(engine::SceneObject& runner, const char* name,
                                                   glm::vec3 position,
                                                   const engine::ParticleSettings& settings,
                                                   std::shared_ptr<engine::Material> material,
                                                   bool playOnActivate) {
    engine::SceneObject& object = runner.CreateChild(name);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalRotation(engine::EulerToQuat(BACKWARD_EULER));
    auto& emitter = object.AddComponent<engine::ParticleEmitter>(settings);
    emitter.material = std::move(material);
    emitter.playOnActivate = playOnActivate;
    emitter.worldSpace = true;
    return engine::Handle<engine::ParticleEmitter>(emitter);
}

engine::ParticleSettings TrailSettings() {
    engine::ParticleSettings settings;
    settings.emissionRate = 0.0f;
    settings.lifetime = {0.35f, 0.6f};
    settings.startSpeed = {0.5f, 1.5f};
    settings.startSize = {0.12f, 0.26f};
    settings.coneAngle = 18.0f;
    settings.radius = 0.35f;
    settings.startColor = Rgba(0xFFFFFF, 0.85f);
    settings.startColorAlt = Rgba(0xDDF3FF, 0.85f);
    settings.sizeOverLife = engine::Curve{{0.0f, 1.0f}, {1.0f, 0.1f}};
    settings.colorOverLife =
        engine::ColorGradient{{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    return settings;
}

engine::ParticleSettings FireSettings() {
    engine::ParticleSettings settings;
    settings.emissionRate = 120.0f;
    settings.lifetime = {0.3f, 0.5f};
    settings.startSpeed = {3.0f, 5.0f};
    settings.startSize = {0.45f, 0.8f};
    settings.coneAngle = 16.0f;
    settings.radius = 0.35f;
    settings.startColor = Rgba(0xFFE14D);
    settings.startColorAlt = Rgba(0xFF8A1F);
    settings.sizeOverLife = engine::Curve{{0.0f, 1.0f}, {1.0f, 0.25f}};
    // Yellow at the runner, orange then red as the flames trail off behind it.
    settings.colorOverLife = engine::ColorGradient{
        {0.0f, glm::vec4(1.0f)}, {0.5f, Rgba(0xFF7A2E, 0.9f)}, {1.0f, Rgba(0xFF3D5A, 0.0f)}};
    return settings;
}

engine::ParticleSettings SmokeSettings() {
    engine::ParticleSettings settings;
    settings.emissionRate = 30.0f;
    settings.lifetime = {0.6f, 1.0f};
    settings.startSpeed = {1.0f, 2.0f};
    settings.startSize = {0.4f, 0.7f};
    settings.coneAngle = 25.0f;
    settings.radius = 0.3f;
    settings.gravity = {0.0f, 1.2f, 0.0f};
    settings.startColor = Rgba(0xFFFFFF, 0.6f);
    settings.startColorAlt = Rgba(0xE6E0F0, 0.6f);
    settings.sizeOverLife = engine::Curve{{0.0f, 0.6f}, {1.0f, 1.6f}};
    settings.colorOverLife =
        engine::ColorGradient{{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    return settings;
}

// The beam spans the character's unit box across and runs forward from it: scaled by
// (width, height, distance) it is the runner's cross-section carried to the surface ahead.
std::shared_ptr<const engine::Mesh> BeamMesh() {
    engine::MeshData data = engine::mesh_builder::Box(glm::vec3(1.0f));
    for (engine::Vertex& vertex : data.vertices) vertex.position += glm::vec3(0.0f, 0.5f, 0.5f);
    return engine::mesh_builder::Make(std::move(data), "runner beam");
}

// A soft dark spot on the tile under the runner: it sets the character on the track instead of
// letting it float above the pastel tiles.
void AddBlobShadow(engine::SceneObject& runner, const std::shared_ptr<const engine::Texture>& dot) {
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, "runner shadow");
    material->SetTexture(dot);
    material->SetColor("_Color", Rgba(0x2A1E3C, 0.5f));
    material->blend = engine::BlendMode::Alpha;
    const std::shared_ptr<const engine::Mesh> plane =
        engine::mesh_builder::Make(engine::mesh_builder::Plane(glm::vec2(1.0f)), "runner shadow");
    engine::SceneObject& shadow = runner.CreateChild("BlobShadow");
    shadow.GetTransform().SetLocalPosition({0.0f, SHADOW_HEIGHT, 0.0f});
    shadow.GetTransform().SetLocalScale({1.9f, 1.0f, 2.2f});
    shadow.AddComponent<engine::MeshRenderer>(plane, material);
}

void AddPlayer(engine::Scene& scene) {
    engine::SceneObject& runner = scene.CreateObject(PLAYER_OBJECT_NAME);
    auto& body = runner.AddComponent<engine::PhysicsBody>();
    body.SetUseGravity(false);
    body.SetKinematic(true);
    auto& player = runner.AddComponent<Player>();
    for (int skin = 0; skin < CHARACTER_COUNT; ++skin)
        player.characterList.push_back(CharacterTemplateName(skin));

    auto beamMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, "runner beam");
    beamMaterial->SetColor("_Color", glm::vec4(1.0f, 1.0f, 1.0f, 0.2f));
    beamMaterial->blend = engine::BlendMode::Alpha;
    beamMaterial->doubleSided = true;
    player.projectionMaterial = beamMaterial;
    engine::SceneObject& beam = runner.CreateChild("Projection");
    beam.GetTransform().SetLocalPosition({0.0f, CHARACTER_OFFSET_Y, 0.0f});
    beam.GetTransform().SetLocalScale(glm::vec3(0.0f));
    beam.AddComponent<engine::MeshRenderer>(BeamMesh(), beamMaterial);
    player.projectionArea = beam.GetHandle();

    // While boosting a wider "Player" box runs ahead of the character, so walls burst open a
    // moment before the runner reaches them and nearby jewels are swept up.
    engine::SceneObject& collider = runner.CreateChild("OnBoostCollider");
    collider.SetTag(PLAYER_TAG);
    collider.SetLayer(CHARACTER_LAYER);
    collider.GetTransform().SetLocalPosition({0.0f, CHARACTER_OFFSET_Y, 0.4f});
    collider.AddComponent<engine::BoxVolume>(glm::vec3(2.6f, 2.6f, 1.4f), glm::vec3(0.0f, 1.3f, 0.0f), true);
    player.onBoostCollider = collider.GetHandle();

    const std::shared_ptr<const engine::Texture>& dot = RunnerDot();
    AddBlobShadow(runner, dot);
    player.moveEffect = AddEmitter(runner, "MoveEffect", {0.0f, -0.2f, -0.3f}, TrailSettings(),
                                   ParticleMaterial(dot, engine::BlendMode::Alpha, "runner trail"), true);
    player.smokeEffect = AddEmitter(runner, "SmokeEffect", {0.0f, 0.2f, -0.4f}, SmokeSettings(),
                                    ParticleMaterial(dot, engine::BlendMode::Alpha, "runner smoke"), false);
    player.fireEffect = AddEmitter(runner, "FireEffect", {0.0f, 0.3f, -0.35f}, FireSettings(),
                                   ParticleMaterial(dot, engine::BlendMode::Alpha, "runner fire"), false);

    engine::SceneObject& lightObject = runner.CreateChild("CrtLight");
    lightObject.GetTransform().SetLocalPosition({0.0f, CHARACTER_LIGHT_HEIGHT, -CHARACTER_LIGHT_LEAN});
    auto& light = lightObject.AddComponent<engine::LightSource>(engine::LightKind::Point);
    light.color = {1.0f, 0.93f, 0.85f};
    light.intensity = 0.35f;
    // Short enough to fade out about at the tile top, so the tiles round the runner get no spot.
    light.range = 1.8f;
    lightObject.AddComponent<CharacterLightPlacement>(runner.GetHandle());
    player.crtLight = engine::Handle<engine::LightSource>(light);
}

void AddCamera(engine::Scene& scene) {
    engine::SceneObject& object = scene.CreateObject(MAIN_CAMERA_NAME);
    object.SetTag("MainCamera");
    auto& view = object.AddComponent<engine::CameraView>();
    view.fieldOfView = 60.0f;
    view.nearClip = 0.3f;
    view.farClip = 400.0f;
    view.filters.radialBlurStrength = 0.45f;
    view.filters.radialBlurCenter = {0.5f, 0.55f};
    auto background = std::make_shared<engine::Material>(engine::ShaderKind::Gradient, "camera background");
    background->SetColor("_TopColor", Rgba(0x9AD8FF));
    background->SetColor("_BottomColor", Rgba(0xFFE3F1));
    view.background = background;
    object.AddComponent<CameraController>();
}

void AddSun(engine::Scene& scene) {
    engine::SceneObject& object = scene.CreateObject("Directional Light");
    object.GetTransform().SetWorldRotation(
        engine::LookRotation(glm::normalize(glm::vec3(-0.35f, -0.8f, 0.45f))));
    auto& sun = object.AddComponent<engine::LightSource>(engine::LightKind::Directional);
    sun.color = {1.0f, 0.97f, 0.92f};
    sun.intensity = 0.55f;
    object.AddComponent<SceneLight>(SceneLight::GameLighting());
}

}  // namespace

void RegisterRunnerTemplates(engine::TemplateRegistry& registry) {
    // Made now, before the loading screen, which uploads it.
    RunnerDot();
    RegisterCharacterTemplates(registry);
}

void AddRunnerObjects(engine::Scene& scene) {
    AddCamera(scene);
    AddSun(scene);
    AddPlayer(scene);
}

}  // namespace runner
