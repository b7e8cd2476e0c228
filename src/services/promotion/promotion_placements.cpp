#include "services/promotion/promotion_placements.h"

#include <string>

#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/scene/scene_object.h"
#include "services/promotion/zel_cross_promotion_image.h"

namespace {

// A placement: a frame with a caption, and the picture (hidden until the campaign's image comes).
ZelCrossPromotionImage& AddPlacement(engine::SceneObject& parent, const std::string& name,
                                     ZelXPMSource source, glm::vec2 position, glm::vec2 size,
                                     const char* caption) {
    engine::SceneObject& placement =
        engine::CreateUiObject(parent, name, {0.5f, 1.0f}, position, size, {0.5f, 1.0f});
    engine::UiImage& frame = placement.AddComponent<engine::UiImage>();
    frame.color = {1.0f, 1.0f, 1.0f, 0.12f};
    frame.cornerRadius = 18.0f;
    frame.raycastTarget = false;
    engine::UiLabel& label =
        engine::CreateStretchedUiObject(placement, "Caption").AddComponent<engine::UiLabel>();
    label.text = caption;
    label.fontSize = 34.0f;
    label.color = {1.0f, 1.0f, 1.0f, 0.6f};

    engine::SceneObject& art = engine::CreateStretchedUiObject(placement, name + "Art");
    engine::UiImage& picture = art.AddComponent<engine::UiImage>();
    picture.preserveAspect = true;
    auto& image = placement.AddComponent<ZelCrossPromotionImage>();
    image.Source = source;
    image.ActiveOrDeactiveObject = art.GetHandle();
    image.TargetImage = engine::Handle<engine::UiImage>(picture);
    art.AddComponent<engine::UiButton>().AddOnClick(image, [&image] { image.OnPressDownloadButton(); });
    return image;
}

}  // namespace

PromotionPlacements AddPromotionPlacements(engine::SceneObject& parent) {
    PromotionPlacements placements;
    placements.banner = &AddPlacement(parent, "PromotionBanner", ZelXPMSource::Banner, {0.0f, -20.0f},
                                      {1000.0f, 220.0f}, "no promotion banner");
    placements.popup = &AddPlacement(parent, "PromotionPopup", ZelXPMSource::Popup, {0.0f, -270.0f},
                                     {600.0f, 800.0f}, "no promotion pop-up");
    return placements;
}
