#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "services/promotion/zel_cross_promotion.h"

namespace engine {
class SceneObject;
class UiImage;
}  // namespace engine

namespace services {

// A banner or pop-up picture of the promotion: hidden (its ActiveOrDeactiveObject) while the campaign
// is off, given its placement's picture once the promotion is done, and a tap on it opens the
// promoted app's store link.
class ZelCrossPromotionImage : public engine::Component, public IZelCrossPromotionObserver {
public:
    ZelXPMSource Source = ZelXPMSource::Banner;
    engine::Handle<engine::SceneObject> ActiveOrDeactiveObject;
    engine::Handle<engine::UiImage> TargetImage;

    void SetImage() override;
    // Bound to the picture's button.
    void OnPressDownloadButton();

protected:
    void OnFirstActive() override;
};

// Starts the promotion's request when it first becomes active; nothing else.
class ZelCrossPromotionDemo : public engine::Component {
protected:
    void OnFirstActive() override;
};

}  // namespace services
