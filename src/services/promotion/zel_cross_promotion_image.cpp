#include "services/promotion/zel_cross_promotion_image.h"

#include <memory>
#include <utility>

#include "engine/canvas/ui_image.h"
#include "engine/scene/scene_object.h"

namespace services {

// A placement is shown only with its picture: one that was refused or never came would be an
// empty white box that opens a store link nobody asked for.
void ZelCrossPromotionImage::OnFirstActive() {
    ZelCrossPromotion& promotion = *ZelCrossPromotion::Instance();
    if (engine::SceneObject* shown = ActiveOrDeactiveObject.Get())
        shown->SetActive(promotion.IsEnable && promotion.GetTexture(Source) != nullptr);
    promotion.AddObserver(*this);
}

void ZelCrossPromotionImage::SetImage() {
    std::shared_ptr<const engine::Texture> picture = ZelCrossPromotion::Instance()->GetTexture(Source);
    if (engine::SceneObject* shown = ActiveOrDeactiveObject.Get()) shown->SetActive(picture != nullptr);
    if (engine::UiImage* image = TargetImage.Get()) image->texture = std::move(picture);
}

void ZelCrossPromotionImage::OnPressDownloadButton() {
    ZelCrossPromotion& promotion = *ZelCrossPromotion::Instance();
    if (promotion.GetTexture(Source) == nullptr) return;
    promotion.OnPressBanner(Source);
}

void ZelCrossPromotionDemo::OnFirstActive() {
    ZelCrossPromotion::Instance()->LoadData();
}

}  // namespace services
