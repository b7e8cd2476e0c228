#pragma once

#include <glm/vec2.hpp>

#include "core/events/event_manager.h"
#include "engine/loop/sequence.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class UiImage;
}

namespace level {

// The bar fill for a distance travelled along a track of `total`: the first 9.3 % is always shown
// (the bar's rounded start), the rest follows the distance.
float ProgressFillAmount(float current, float total);

// The run's progress bar: hidden until the first touch, then pops in and follows the runner; at the
// goal it stops following and eases to full.
class ProgressUI : public engine::Component {
public:
    static constexpr float START_FILL = 0.093f;
    static constexpr float FILL_SPAN = 0.907f;
    static constexpr float FILL_UP_RATE = 0.08f;

    float duration = 0.3f;
    glm::vec2 sizeDelta{0.2f, 0.2f};
    engine::Handle<engine::UiImage> indicator;

    float GetPercent() const;
    float total() const { return total_; }
    float current() const { return current_; }
    float FillAmount() const { return fillAmount_; }

    void OnStartUI(core::EVENT_TYPE eventType, engine::Component* sender, const float& param);
    void OnStartGame(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnUpdateUI(core::EVENT_TYPE eventType, engine::Component* sender, const float& param);
    void OnGoal(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    engine::Sequence Show();
    engine::Sequence FillUp();
    void SetFill(float amount);

    float total_ = 0.0f;
    float current_ = 0.0f;
    float fillAmount_ = START_FILL;
};

}  // namespace level
