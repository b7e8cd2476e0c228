#include "services/promotion/promotion_placements.h"

#include <string>

#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_object.h"
#include "engine/scene/scene_object.h"
#include "services/promotion/zel_cross_promotion_image.h"

namespace services {

namespace {

constexpr glm::vec2 BOTTOM{0.5f, 0.0f};
// The shapes of the host's pictures (728 x 180 and 600 x 900).
constexpr glm::vec2 BANNER_SIZE{728.0f, 180.0f};
constexpr glm::vec2 POPUP_SIZE{600.0f, 900.0f};

// The picture of a placement: shown as it comes, opening the store link on a tap.
ZelCrossPromotionImage& AddPicture(engine::SceneObject& placement, engine::SceneObject& shown,
                                   engine::SceneObject& art, ZelXPMSource source) {
    // The image and button go on the art, while the promotion component goes on the placement.
    // Both callers pass the art as the object to show or hide, so hiding it does not switch off
    // the object that carries the component.
    engine::UiImage& picture = art.AddComponent<engine::UiImage>();
    picture.preserveAspect = true;
    auto& image = placement.AddComponent<ZelCrossPromotionImage>();
    image.Source = source;
    image.ActiveOrDeactiveObject = shown.GetHandle();
    image.TargetImage = engine::Handle<engine::UiImage>(picture);
    auto& button = art.AddComponent<engine::UiButton>();
    button.pressedScale = 0.97f;
    // The closure holds the component by reference, so it must not run after that component is
    // gone.
    button.AddOnClick(image, [&image] { image.OnPressDownloadButton(); });
    return image;
}

}  // namespace

PromotionPlacements AddPromotionPlacements(engine::SceneObject& parent) {
    PromotionPlacements placements;
    // Side by side along the bottom edge, each keeping the shape of the campaign's pictures.
    constexpr float HEIGHT = 132.0f;
    // The width follows from the height: 132 * 728 / 180 is about 533.9 for the banner, and 132 *
    // 600 / 900 is 88 for the pop-up.
    const glm::vec2 bannerSize{HEIGHT * BANNER_SIZE.x / BANNER_SIZE.y, HEIGHT};
    const glm::vec2 popupSize{HEIGHT * POPUP_SIZE.x / POPUP_SIZE.y, HEIGHT};
    const float gap = 30.0f;
    // Half the row's total width to the left of centre: (533.9 + 30 + 88) / 2 puts the left edge
    // at about -325.9.
    const float left = -(bannerSize.x + gap + popupSize.x) * 0.5f;

    // The x offset names the middle of the object, hence the added half width: the banner lands at
    // about -59 and the pop-up below at about 281.9.
    engine::SceneObject& banner = engine::CreateUiObject(
        parent, "PromotionBanner", BOTTOM, {left + bannerSize.x * 0.5f, 12.0f}, bannerSize, BOTTOM);
    engine::SceneObject& bannerArt = engine::CreateStretchedUiObject(banner, "PromotionBannerArt");
    placements.banner = &AddPicture(banner, bannerArt, bannerArt, ZelXPMSource::Banner);

    engine::SceneObject& popup =
        engine::CreateUiObject(parent, "PromotionPopup", BOTTOM,
                               {left + bannerSize.x + gap + popupSize.x * 0.5f, 12.0f}, popupSize, BOTTOM);
    engine::SceneObject& popupArt = engine::CreateStretchedUiObject(popup, "PromotionPopupArt");
    placements.popup = &AddPicture(popup, popupArt, popupArt, ZelXPMSource::Popup);
    return placements;
}

}  // namespace services
