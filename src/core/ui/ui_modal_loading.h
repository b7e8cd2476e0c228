#pragma once

#include <functional>

#include "core/ui/fade_panel.h"
#include "engine/scene/component.h"

namespace core {

// The small modal wait overlay shown while a rewarded ad is being fetched; fades in and out over 0.4 s.
class UIModalLoading : public engine::Component {
public:
    using Action = std::function<void()>;

    static constexpr float FadeInTimes = 0.4f;
    static constexpr float FadeOutTimes = 0.4f;

    engine::Handle<FadePanel> PanelObject;
    FadeState CurFadeState = FadeState::None;
    float fadeDeltaTime = 0.0f;
    Action OnCompleteFadeIn;
    Action OnCompleteFadeOut;

    void FadeIn(Action onEventFadeInEnd);
    void FadeOut(Action onEventFadeOutEnd);

protected:
    void OnFrame() override;
};

}  // namespace core
