#pragma once

#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "core/events/event_manager.h"
#include "engine/loop/sequence.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class UiImage;
class UiLabel;
}  // namespace engine

namespace level {

// The level caption: "LEVEL " and the saved level counted from 1.
class LevelUI : public engine::Component {
public:
    engine::Handle<engine::UiLabel> levelText;

    void OnUpdate(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void ShowLevel();
};

// The start screen's decorations: they fade out from the first touch and then switch off.
class HideOnStart : public engine::Component {
public:
    static constexpr float FADE_PER_STEP = 0.05f;

    void OnStartGame(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::Sequence Hide(engine::Handle<engine::UiImage> image);
    engine::Sequence HideLabel(engine::Handle<engine::UiLabel> label);

    std::vector<engine::Handle<engine::UiImage>> imageComponents;
    std::vector<engine::Handle<engine::UiLabel>> labelComponents_;
};

// The hint before the first touch: a finger sliding up and down and a blob that squashes with it.
class TutorialUI : public engine::Component {
public:
    engine::Handle<engine::SceneObject> bird;
    engine::Handle<engine::SceneObject> point;

protected:
    void OnFirstActive() override;

private:
    engine::Sequence ScalePingPong();
};

// The gradient behind the track, its colours per theme, and the tint it takes while boosted or
// after death. The tint panel is part of the background: its colour is laid into the gradient
// behind the track rather than drawn over the track and the runner.
class BackgroundUI : public engine::Component {
public:
    static constexpr float changeDuration = 0.3f;

    std::shared_ptr<engine::Material> gradient;
    engine::Handle<engine::UiImage> failPanel;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    glm::vec4 failedColor{1.0f};
    glm::vec4 boostedColor{1.0f};

    void OnSetBackgroundColor(core::EVENT_TYPE eventType, engine::Component* sender, const int& param);
    void OnBoost(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnBoostEnd(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnDead(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);

    // The gradient's colours with the panel's tint laid over them.
    glm::vec4 TintedTop() const;
    glm::vec4 TintedBottom() const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnLateFrame() override;

private:
    void Tint(glm::vec4 rgb, float alpha);
    // The main camera's background when none was given.
    engine::Material* Gradient();
};

}  // namespace level
