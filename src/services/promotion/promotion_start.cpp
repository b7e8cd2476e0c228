#include "services/promotion/promotion_start.h"

#include "core/config/settings.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "services/promotion/zel_cross_promotion.h"
#include "services/promotion/zel_cross_promotion_image.h"

namespace services {

void StartPromotion(engine::Engine& engine, const core::Settings& settings,
                    const std::filesystem::path& dataFolder) {
    ZelCrossPromotion::Configure({settings.promotionServerUrl, settings.zelCrossPromotionAppId, dataFolder});
    if (settings.promotionServerUrl.empty()) return;
    engine::SceneObject& demo = engine.Scenes().KeepAlive().CreateObject("ZelCrossPromotionDemo");
    demo.AddComponent<ZelCrossPromotionDemo>();
}

}  // namespace services
