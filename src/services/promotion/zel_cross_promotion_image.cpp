/*
 * Ties a scene image to the promotion: it registers on first activation, and SetImage later
 * reveals the object and assigns the placement's texture, which may be null.
 */
#include "services/promotion/zel_cross_promotion_image.h"

#include "engine/canvas/ui_image.h"
#include "engine/scene/scene_object.h"

void ZelCrossPromotionImage::OnFirstActive() {
    ZelCrossPromotion& promotion = *ZelCrossPromotion::Instance();
    // Before the service has answered IsEnable is still false, so the object starts hidden.
    if (engine::SceneObject* shown = ActiveOrDeactiveObject.Get()) shown->SetActive(promotion.IsEnable);
    promotion.AddObserver(*this);
}

void ZelCrossPromotionImage::SetImage() {
    if (engine::SceneObject* shown = ActiveOrDeactiveObject.Get()) shown->SetActive(true);
    if (engine::UiImage* image = TargetImage.Get())
        image->texture = ZelCrossPromotion::Instance()->GetTexture(Source);
}

void ZelCrossPromotionImage::OnPressDownloadButton() {
    ZelCrossPromotion::Instance()->OnPressBanner(Source);
}

void ZelCrossPromotionDemo::OnFirstActive() {
    ZelCrossPromotion::Instance()->LoadData();
}
