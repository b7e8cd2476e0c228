#pragma once

namespace engine {
class SceneObject;
}

namespace services {

class ZelCrossPromotionImage;

// The two placements the game handles, live, side by side along the bottom edge of `parent` (a
// developer's panel): the banner and the pop-up picture, each in its picture's shape. Each stays
// hidden while the campaign is off and shows once its picture has come; a tap on a picture opens
// the promoted app's store link. Objects: "PromotionBanner" and "PromotionPopup", their pictures
// "PromotionBannerArt" and "PromotionPopupArt".
struct PromotionPlacements {
    ZelCrossPromotionImage* banner = nullptr;
    ZelCrossPromotionImage* popup = nullptr;
};

PromotionPlacements AddPromotionPlacements(engine::SceneObject& parent);

}  // namespace services
