/*
 * Builds the pop-up texts, particle bursts, UI bursts and result popup that the level later asks
 * for by name. RegisterLevelTemplates first gets the shared pictures under way, then ties each
 * name to a builder, and a builder adds components and children to the bare root it is handed. The
 * builders set only the starting look; movement and timing belong to the components they attach.
 * Jewels and UI bursts use the layer MoneyUI moves to when a popup borrows it, while the praise
 * word stays on the ordinary HUD layer.
 */
#include <glm/vec4.hpp>

#include "core/popup/popup_templates.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_object.h"
#include "engine/render/color.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_registry.h"
#include "engine/world/particle_emitter.h"
#include "engine/world/world_sprite.h"
#include "level/effect_looks.h"
#include "level/jewel_icon.h"
#include "level/level_content.h"
#include "level/money_ui.h"
#include "level/pop_text.h"
#include "level/positive_effect.h"
#include "level/praise_words.h"

namespace level {
namespace {

// A template root that is a UI element of its own (the pool holder is no canvas; whoever takes one
// puts it under theirs).
engine::RectTransform& UiRoot(engine::SceneObject& root, glm::vec2 size) {
    // Anchors the root at its parent's centre with no offset, so the object lands in the middle of
    // whichever canvas adopts it until something moves it.
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.SetFixed({0.5f, 0.5f}, {0.0f, 0.0f}, size);
    return rect;
}

// PopText picks its word from sprites in OnCreated and does nothing there with fewer than four, so
// the list has to be filled before that runs. Sprites() hands over the pictures started in the
// background and waits if they are unfinished. The 400 by 120 size is provisional, since PopText
// resizes the image to the chosen word.
void BuildPopText(engine::SceneObject& root) {
    UiRoot(root, {400.0f, 120.0f});
    root.SetLayer(MoneyUI::UI_LAYER);
    auto& image = root.AddComponent<engine::UiImage>();
    // The word is decoration over the HUD, so it must not take touches meant for what lies beneath
    // it.
    image.raycastTarget = false;
    auto& pop = root.AddComponent<PopText>();
    pop.sprites = PraiseWords::Sprites();
}

void BuildJewelEffect(engine::SceneObject& root) {
    UiRoot(root, {86.0f, 86.0f});
    // The balance counter sits on this same layer while a popup holds it, which keeps the jewels
    // level with it there.
    root.SetLayer(MoneyUI::ABOVE_POPUP_LAYER);
    auto& image = root.AddComponent<engine::UiImage>();
    image.sprite = "jewel";
    image.color = engine::Rgba(0x4FE3FF);
    image.iconOutline = 3.0f;
    image.iconOutlineColor = glm::vec4(0.05f, 0.2f, 0.45f, 0.55f);
    image.raycastTarget = false;
    root.AddComponent<JewelIcon>();
    root.AddComponent<EffectDespawn>();
}

// Turns settings into a one-shot emitter. The settings arrive by value, so switching off looping
// and continuous emission leaves the caller's copy alone and overrules whatever it held; particles
// then come from the bursts list alone, and settings without a burst would show nothing. Being in
// world space, particles already flying do not follow the object when it moves.
engine::ParticleEmitter& Burst(engine::SceneObject& root, engine::ParticleSettings settings,
                               std::shared_ptr<engine::Material> material) {
    settings.looping = false;
    settings.emissionRate = 0.0f;
    auto& emitter = root.AddComponent<engine::ParticleEmitter>(settings);
    emitter.material = std::move(material);
    emitter.playOnActivate = true;
    emitter.worldSpace = true;
    return emitter;
}

void BuildMoneyGetEffect(engine::SceneObject& root) {
    engine::ParticleSettings settings;
    settings.duration = 0.1f;
    settings.bursts = {{0.0f, 14}};
    settings.lifetime = {0.35f, 0.6f};
    settings.startSpeed = {2.5f, 4.5f};
    settings.startSize = {0.25f, 0.5f};
    settings.shape = engine::EmitShape::Sphere;
    settings.radius = 0.2f;
    settings.drag = 3.0f;
    settings.startColor = engine::Rgba(0x7DF3FF);
    settings.startColorAlt = engine::Rgba(0xFFFFFF);
    settings.rotationSpeed = {-4.0f, 4.0f};
    // Sparkles swell from 60 % to full size in the first quarter of their life, then shrink to
    // nothing while fading: one that lives 0.4 s is largest at 0.1 s.
    settings.sizeOverLife = engine::Curve{{0.0f, 0.6f}, {0.25f, 1.0f}, {1.0f, 0.0f}};
    settings.colorOverLife = engine::ColorGradient{{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
    Burst(root, settings, Looks().sparkleMaterial);
    root.AddComponent<EffectLifetime>();
    root.AddComponent<EffectDespawn>();
}

void BuildExplosion(engine::SceneObject& root) {
    engine::ParticleSettings settings;
    settings.duration = 0.1f;
    settings.bursts = {{0.0f, 26}};
    settings.lifetime = {0.5f, 0.9f};
    settings.startSpeed = {4.0f, 8.0f};
    settings.startSize = {0.3f, 0.6f};
    settings.shape = engine::EmitShape::Sphere;
    settings.radius = 0.4f;
    // Gravity pulls the chunks down after the outward burst, and the colour stays solid for 70 %
    // of their life, so they read as falling debris. A chunk living 0.9 s starts to fade at 0.63
    // s.
    settings.gravity = {0.0f, -14.0f, 0.0f};
    settings.drag = 1.2f;
    settings.startColor = engine::Rgba(0xFFFFFF);
    settings.startColorAlt = engine::Rgba(0xFFD6F0);
    settings.sizeOverLife = engine::Curve{{0.0f, 1.0f}, {1.0f, 0.2f}};
    settings.colorOverLife = engine::ColorGradient{
        {0.0f, glm::vec4(1.0f)}, {0.7f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
    Burst(root, settings, Looks().chunkMaterial);

    // The flash needs its own emitter because its material and timing differ from the chunks'. Its
    // three big, nearly still glows last 0.3 s at most, so they are gone before the shortest-lived
    // chunk, at 0.5 s.
    engine::SceneObject& flash = root.CreateChild("Flash");
    engine::ParticleSettings glow;
    glow.duration = 0.05f;
    glow.bursts = {{0.0f, 3}};
    glow.lifetime = {0.25f, 0.3f};
    glow.startSpeed = {0.0f, 0.2f};
    glow.startSize = {2.2f, 3.0f};
    glow.shape = engine::EmitShape::Point;
    glow.startColor = engine::Rgba(0xFFF3B0, 0.9f);
    // Both ends of the colour range are equal, which gives the glow a single tint.
    glow.startColorAlt = glow.startColor;
    glow.sizeOverLife = engine::Curve{{0.0f, 0.5f}, {1.0f, 1.2f}};
    glow.colorOverLife = engine::ColorGradient{{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
    Burst(flash, glow, Looks().sparkleMaterial);
    root.AddComponent<EffectLifetime>();
    root.AddComponent<EffectDespawn>();
}

// The picture sits on a child while the growing and despawning components sit on the root.
// EffectLifetime is left out, unlike in the particle effects, because the ring waits for the next
// scene load to be taken back.
void BuildPositiveEffect(engine::SceneObject& root) {
    engine::SceneObject& ring = root.CreateChild("Ring");
    auto& sprite = ring.AddComponent<engine::WorldSprite>();
    sprite.SetTexture(Looks().ring);
    sprite.size = {2.4f, 2.4f};
    root.AddComponent<PositiveEffect>();
    root.AddComponent<EffectDespawn>();
}

// One builder serves two looks: Wave gets two nested rings, any other kind gets rays with a circle
// of stars. Children are put on the popup layer one by one, so a new child needs its own SetLayer
// call.
void BuildUiBurst(engine::SceneObject& root, UiBurst::Kind kind) {
    UiRoot(root, {420.0f, 420.0f});
    root.SetLayer(MoneyUI::ABOVE_POPUP_LAYER);
    if (kind == UiBurst::Kind::Wave) {
        // Hollow rings: a clear face inside a bright edge, so they stay thin as they swell.
        for (int i = 0; i < 2; ++i) {
            engine::SceneObject& ring = engine::CreateStretchedUiObject(
                root, i == 0 ? "Wave" : "InnerWave", glm::vec2(i * 60.0f), glm::vec2(i * 60.0f));
            ring.SetLayer(MoneyUI::ABOVE_POPUP_LAYER);
            auto& image = ring.AddComponent<engine::UiImage>();
            // Zero alpha clears the face but not the edge, which has its own colour: a 16-wide
            // yellow one on the first ring, an 8-wide white one on the second.
            image.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
            image.border = i == 0 ? 16.0f : 8.0f;
            image.borderColor = i == 0 ? engine::Rgba(0xFFF06A) : engine::Rgba(0xFFFFFF);
            image.cornerRadius = 1.0f;
            image.raycastTarget = false;
        }
    } else {
        engine::SceneObject& rays = engine::CreateStretchedUiObject(root, "Rays");
        rays.SetLayer(MoneyUI::ABOVE_POPUP_LAYER);
        auto& image = rays.AddComponent<engine::UiImage>();
        image.sprite = "rays";
        image.color = engine::Rgba(0xFFE45C);
        image.raycastTarget = false;
        for (int i = 0; i < 8; ++i) {
            // Eight stars 45 degrees apart, turned by half a step so that none lies straight up,
            // down or sideways. Star 0 is at 22.5 degrees, about (162, 67) from the centre; star 7
            // is at 337.5. Sizes alternate between 54 and 38, and the even count keeps the pattern
            // unbroken where the circle closes.
            const float angle = glm::radians(22.5f + 45.0f * static_cast<float>(i));
            const glm::vec2 at = glm::vec2(std::cos(angle), std::sin(angle)) * 175.0f;
            engine::SceneObject& star =
                engine::CreateUiObject(root, "Star", {0.5f, 0.5f}, at, glm::vec2(i % 2 == 0 ? 54.0f : 38.0f));
            star.SetLayer(MoneyUI::ABOVE_POPUP_LAYER);
            auto& starImage = star.AddComponent<engine::UiImage>();
            starImage.sprite = "star";
            starImage.color = engine::Rgba(0xFFC93C);
            starImage.iconOutline = 3.0f;
            starImage.iconOutlineColor = {0.6f, 0.3f, 0.0f, 0.35f};
            starImage.raycastTarget = false;
        }
    }
    auto& burst = root.AddComponent<UiBurst>();
    burst.kind = kind;
    burst.duration = kind == UiBurst::Kind::Wave ? 0.8f : 1.1f;
}

}  // namespace

void RegisterLevelTemplates(engine::TemplateRegistry& templates) {
    // The praise words' pictures take a font search and four outlined renders: made now on a
    // worker, they are ready by the first wall rather than stalling its frame.
    PraiseWords::PrepareInBackground();
    // The effects' pictures are made now, before the loading screen, which uploads them.
    Looks();
    // BuildPopText and the effect builders read the praise words and Looks(), which is why both
    // are set going before any name is registered.
    templates.Register("PopText", BuildPopText);
    templates.Register("JewelEffect", BuildJewelEffect);
    templates.Register("MoneyGetEffect", BuildMoneyGetEffect);
    templates.Register("PositiveEffect", BuildPositiveEffect);
    templates.Register("Explosion", BuildExplosion);
    templates.Register("PopWaveExplosion",
                       [](engine::SceneObject& root) { BuildUiBurst(root, UiBurst::Kind::Wave); });
    templates.Register("PopLineExplosion",
                       [](engine::SceneObject& root) { BuildUiBurst(root, UiBurst::Kind::Lines); });
    // The name comes from the popup type through PopupTemplateName, so it is not spelled out a
    // second time here.
    templates.Register(core::PopupTemplateName(core::PopupType::GameOver), BuildResultPopup);
}

}  // namespace level
