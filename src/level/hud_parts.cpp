/*
 * Drives four independent parts of the HUD: the level caption, the start screen's fade, the
 * tutorial's looping hint and the background colours. All but the tutorial react to events,
 * subscribed on creation and removed on destruction. For the background, a theme event stores two
 * base colours, boost and death events tween a tinted panel, and the late frame blends that panel
 * into the camera's gradient.
 */
#include "level/hud_parts.h"

#include <string>

#include <glm/common.hpp>

#include "core/game/game_manager.h"
#include "engine/anim/tween_system.h"
#include "engine/canvas/picture_use.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_tweens.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/world/camera_view.h"
#include "level/color_themes.h"

namespace level {

// LevelUI

void LevelUI::OnCreated() {
    // A label assigned beforehand wins; otherwise a label found among the children is used.
    if (!levelText.IsAlive()) {
        if (auto* label = Object().GetComponentInChildren<engine::UiLabel>(true)) {
            levelText = engine::Handle<engine::UiLabel>(*label);
        }
    }
    ShowLevel();
    core::EventManager::Subscribe<core::EVENT_TYPE::UPDATE_LEVEL_UI>(*this, &LevelUI::OnUpdate);
}

void LevelUI::OnDestroyed() {
    core::EventManager::Unsubscribe<core::EVENT_TYPE::UPDATE_LEVEL_UI>(*this, &LevelUI::OnUpdate);
}

void LevelUI::OnUpdate(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    ShowLevel();
}

void LevelUI::ShowLevel() {
    if (engine::UiLabel* label = levelText.Get()) {
        // The saved level counts from 0, so 0 is shown as "LEVEL 1".
        label->SetText("LEVEL " + std::to_string(core::GameManager::Instance()->GetLevel() + 1));
    }
}

// HideOnStart

void HideOnStart::OnCreated() {
    // Pictures and captions are gathered once, so children added after creation do not take part
    // in the fade.
    std::vector<engine::UiImage*> images;
    Object().GetComponentsInChildren(images, true);
    for (engine::UiImage* image : images) imageComponents.emplace_back(*image);
    // The captions fade with the pictures, so nothing vanishes at once when the object switches off.
    std::vector<engine::UiLabel*> labels;
    Object().GetComponentsInChildren(labels, true);
    for (engine::UiLabel* label : labels) labelComponents_.emplace_back(*label);
    core::EventManager::Subscribe<core::EVENT_TYPE::START_GAME>(*this, &HideOnStart::OnStartGame);
}

void HideOnStart::OnDestroyed() {
    core::EventManager::Unsubscribe<core::EVENT_TYPE::START_GAME>(*this, &HideOnStart::OnStartGame);
}

void HideOnStart::OnStartGame(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    // An object that is already hidden has nothing to fade.
    if (!Object().ActiveInHierarchy()) return;
    for (const auto& image : imageComponents) StartSequence(Hide(image));
    for (const auto& label : labelComponents_) StartSequence(HideLabel(label));
}

// Fades one picture by a fixed amount per physics step, so the pace does not depend on the frame
// rate. The first picture found at zero alpha switches the whole object off, which means the
// pictures should start at equal alpha to fade out together.
engine::Sequence HideOnStart::Hide(engine::Handle<engine::UiImage> handle) {
    for (;;) {
        // Looked up again after each wait, because the picture may be destroyed between steps.
        engine::UiImage* image = handle.Get();
        if (image == nullptr) co_return;
        if (!(image->Alpha() > 0.0f)) {
            Object().SetActive(false);
            co_return;
        }
        // Colour is set to white along with the new alpha, so a tinted picture loses its tint when
        // the fade begins.
        image->SetColor({1.0f, 1.0f, 1.0f, image->Alpha() - FADE_PER_STEP});
        co_await engine::NextPhysicsStep();
    }
}

// Captions only fade and leave switching the object off to Hide; without any picture the object
// stays active.
engine::Sequence HideOnStart::HideLabel(engine::Handle<engine::UiLabel> handle) {
    for (engine::UiLabel* label = handle.Get(); label != nullptr && label->Alpha() > 0.0f;
         label = handle.Get()) {
        label->SetAlpha(label->Alpha() - FADE_PER_STEP);
        co_await engine::NextPhysicsStep();
    }
}

// TutorialUI

void TutorialUI::OnFirstActive() {
    StartSequence(ScalePingPong());
}

// One cycle lasts 1.6 s: the bird is squashed while the point moves to -40, then stretched while
// it rises to 80. The 0.5 s waits outlast their 0.3 s tweens, leaving a 0.2 s rest at each end.
// Activity and both handles are checked at the start of a cycle.
engine::Sequence TutorialUI::ScalePingPong() {
    engine::TweenSystem& tweens = GetEngine().Tweens();
    while (Object().ActiveInHierarchy()) {
        engine::SceneObject* birdObject = bird.Get();
        engine::SceneObject* pointObject = point.Get();
        if (birdObject == nullptr || pointObject == nullptr) co_return;
        engine::Transform& birdTransform = birdObject->GetTransform();
        engine::Transform& pointTransform = pointObject->GetTransform();

        tweens.LocalMoveY(pointTransform, -40.0f, 0.3f).SetEase(engine::Ease::OutQuad);
        tweens.Scale(birdTransform, {1.3f, 0.7f, 1.0f}, 0.3f).SetEase(engine::Ease::OutQuad);
        co_await engine::Seconds(0.3f);
        tweens.Scale(birdTransform, {1.2f, 0.8f, 1.0f}, 0.3f).SetEase(engine::Ease::InQuad);
        co_await engine::Seconds(0.5f);
        tweens.LocalMoveY(pointTransform, 80.0f, 0.3f).SetEase(engine::Ease::OutQuad);
        tweens.Scale(birdTransform, {0.7f, 1.3f, 1.0f}, 0.3f).SetEase(engine::Ease::OutQuad);
        co_await engine::Seconds(0.3f);
        tweens.Scale(birdTransform, {0.8f, 1.2f, 1.0f}, 0.3f).SetEase(engine::Ease::InQuad);
        co_await engine::Seconds(0.5f);
    }
}

// BackgroundUI

void BackgroundUI::OnCreated() {
    // Dereferenced without a check, so both constants must stay in a form ParseHtmlColor accepts,
    // including the leading "#".
    failedColor = *ParseHtmlColor(FAILED_COLOR);
    boostedColor = *ParseHtmlColor(BOOSTED_COLOR);
    core::EventManager::Subscribe<core::EVENT_TYPE::ON_GET_BOOST>(*this, &BackgroundUI::OnBoost);
    // A revive shares the boost tint, which replaces the death tint and stays until ON_END_BOOST.
    core::EventManager::Subscribe<core::EVENT_TYPE::REVIVE>(*this, &BackgroundUI::OnBoost);
    core::EventManager::Subscribe<core::EVENT_TYPE::ON_END_BOOST>(*this, &BackgroundUI::OnBoostEnd);
    core::EventManager::Subscribe<core::EVENT_TYPE::DEAD>(*this, &BackgroundUI::OnDead);
    core::EventManager::Subscribe<core::EVENT_TYPE::SET_BG_COLOR>(*this, &BackgroundUI::OnSetBackgroundColor);
}

void BackgroundUI::OnDestroyed() {
    core::EventManager::Unsubscribe<core::EVENT_TYPE::ON_GET_BOOST>(*this, &BackgroundUI::OnBoost);
    core::EventManager::Unsubscribe<core::EVENT_TYPE::REVIVE>(*this, &BackgroundUI::OnBoost);
    core::EventManager::Unsubscribe<core::EVENT_TYPE::ON_END_BOOST>(*this, &BackgroundUI::OnBoostEnd);
    core::EventManager::Unsubscribe<core::EVENT_TYPE::DEAD>(*this, &BackgroundUI::OnDead);
    core::EventManager::Unsubscribe<core::EVENT_TYPE::SET_BG_COLOR>(*this,
                                                                    &BackgroundUI::OnSetBackgroundColor);
}

void BackgroundUI::OnSetBackgroundColor(core::EVENT_TYPE, engine::Component*, const int& param) {
    // The range check has to come before the cast, which would turn -1 into a huge index.
    const auto index = static_cast<size_t>(CheckedThemeIndex(param));
    startColor = ThemeColor(startColorList[index]);
    endColor = ThemeColor(endColorList[index]);
    // The base colours are stored even when no camera exists yet; OnLateFrame applies them once
    // there is one. Writing here as well covers frames in which OnLateFrame skips its update.
    if (engine::Material* material = Gradient()) {
        material->SetColor("_TopColor", TintedTop());
        material->SetColor("_BottomColor", TintedBottom());
    }
}

// Finds the material on demand, since the main camera may not exist when this component is
// created. The pointer is shared with the camera, so colour changes show up in its background.
// Once found it is kept, and a later change of main camera is not noticed.
engine::Material* BackgroundUI::Gradient() {
    if (!gradient) {
        engine::CameraView* camera = engine::CameraView::Main();
        if (camera == nullptr) return nullptr;
        if (!camera->background) {
            camera->background =
                std::make_shared<engine::Material>(engine::ShaderKind::Gradient, "background");
        }
        gradient = camera->background;
    }
    return gradient.get();
}

void BackgroundUI::Tint(glm::vec4 rgb, float alpha) {
    engine::UiImage* panel = failPanel.Get();
    if (panel == nullptr) return;
    // The hue switches at once and only the alpha is tweened, from its present value: a death
    // during a boost turns to the failed colour at 0.5 and then rises to 0.75.
    panel->SetColor({rgb.r, rgb.g, rgb.b, panel->Alpha()});
    engine::TweenAlpha(*panel, alpha, changeDuration).SetEase(engine::Ease::InOutSine);
}

void BackgroundUI::OnBoost(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    Tint(boostedColor, 0.5f);
}

void BackgroundUI::OnDead(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    Tint(failedColor, 0.75f);
}

// Fades the panel out and leaves its colour as it is, so the background returns smoothly to the
// theme.
void BackgroundUI::OnBoostEnd(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    engine::UiImage* panel = failPanel.Get();
    if (panel == nullptr) return;
    engine::TweenAlpha(*panel, 0.0f, changeDuration).SetEase(engine::Ease::InOutSine);
}

glm::vec4 BackgroundUI::TintedTop() const {
    const engine::UiImage* panel = failPanel.Get();
    if (panel == nullptr) return startColor;
    // The panel's alpha is the blend weight: a base channel of 0.2 under a panel channel of 0.8 at
    // alpha 0.5 gives 0.5. The stored base colour is untouched, so alpha 0 restores the theme
    // exactly. The result is opaque.
    return glm::vec4(glm::mix(glm::vec3(startColor), glm::vec3(panel->color), panel->Alpha()), 1.0f);
}

glm::vec4 BackgroundUI::TintedBottom() const {
    const engine::UiImage* panel = failPanel.Get();
    if (panel == nullptr) return endColor;
    return glm::vec4(glm::mix(glm::vec3(endColor), glm::vec3(panel->color), panel->Alpha()), 1.0f);
}

// Repeated each late frame because the alpha tween changes the panel without raising an event.
void BackgroundUI::OnLateFrame() {
    engine::Material* material = Gradient();
    if (material == nullptr) return;
    // The tint follows the fail panel only on screen: where nobody looks, the colours can wait.
    if (engine::CurrentPictureUse() == engine::PictureUse::SizesOnly) return;
    material->SetColor("_TopColor", TintedTop());
    material->SetColor("_BottomColor", TintedBottom());
}

}  // namespace level
