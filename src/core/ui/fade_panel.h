#pragma once

#include <functional>

#include <glm/vec4.hpp>

#include "engine/scene/component.h"

namespace core {

// The opacity and tint of a full-screen panel that fades (the loading screen's panels, the modal
// overlay). The opacity goes to a canvas group on the same object when it has one (the panel and
// everything on it fade together), otherwise into the alpha of its image; the tint colours the image.
class FadePanel : public engine::Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) {
        alpha_ = alpha;
        Apply();
    }
    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& color) {
        color_ = color;
        Apply();
    }

    void OnCreated() override { Apply(); }

private:
    void Apply();

    float alpha_ = 1.0f;
    glm::vec4 color_{0.0f, 0.0f, 0.0f, 1.0f};
};

// Phase of a fading overlay.
enum class FadeState : int { None = 0, FadeIn = 1, FadeOut = 2 };

// One frame of a fade of `duration` seconds: advances the elapsed time (never past the duration) and
// gives the opacity, rising while fading in and falling while fading out.
float AdvanceFade(FadeState state, float& fadeDeltaTime, float duration, float frameTime);

// One frame of the loading screens' one fade: advances the fade in `state` over `duration`, shows
// the opacity on `panel` (when there is one), and at the end stops, deactivates `screen` after a
// fade-out and runs that end's action.
void StepFade(FadeState& state, float& fadeDeltaTime, float duration, float frameTime, FadePanel* panel,
              engine::SceneObject& screen, const std::function<void()>& onFadedIn,
              const std::function<void()>& onFadedOut);

}  // namespace core
