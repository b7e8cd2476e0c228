#pragma once

namespace engine {
class SceneObject;
}

class ZelCrossPromotionImage;

// The two placements the game handles, live: a banner across the top of `parent` and the pop-up
// picture below it, each hidden while the campaign is off, given its picture once the promotion is
// done, and opening the store link on a tap. Made for a developer's panel; the objects are named
// "PromotionBanner" and "PromotionPopup" (their pictures "PromotionBannerArt", "PromotionPopupArt").
struct PromotionPlacements {
    ZelCrossPromotionImage* banner = nullptr;
    ZelCrossPromotionImage* popup = nullptr;
};

PromotionPlacements AddPromotionPlacements(engine::SceneObject& parent);
