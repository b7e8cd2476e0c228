#pragma once

#include <functional>
#include <vector>

#include <glm/vec4.hpp>

#include "core/scene/scene_type.h"
#include "core/ui/fade_panel.h"
#include "engine/scene/component.h"

namespace core {

// The scene-change loading screen: one panel per change effect, faded in over 0.6 s before the
// outgoing scene goes and out over 0.8 s once the new one is shown.
class UISceneLoading : public engine::Component {
public:
    using Action = std::function<void()>;

    static constexpr float FadeInDefaultTimes = 0.6f;
    inline static float FadeOutDefaultTimes = 0.8f;

    // Indexed by SceneChangeEffect.
    std::vector<engine::Handle<FadePanel>> PanelsGroupChangeEffect;
    // Tinted with the fade colour.
    engine::Handle<FadePanel> ImageColorFade;

    FadeState CurFadeState = FadeState::None;
    SceneChangeEffect currentChangeEffect = SceneChangeEffect::None;
    engine::Handle<FadePanel> currentPanel;
    float fadeDeltaTime = 0.0f;
    float fadeInTime = FadeInDefaultTimes;
    float fadeOutTime = FadeOutDefaultTimes;
    Action OnCompleteFadeIn;
    Action OnCompleteFadeOut;

    // Shows the effect's panel fully transparent and starts fading it in; the action runs when it is
    // opaque.
    void FadeIn(SceneType newSceneType, SceneChangeEffect effect, Action onEventFadeInEnd,
                glm::vec4 fadeColor);
    // Starts fading out from opaque; the screen deactivates itself when transparent, then the action
    // runs. Without a current panel the fade ends at once.
    void FadeOut(Action onEventFadeOutEnd);

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void SetAllPanelsActive(bool active);
};

}  // namespace core
