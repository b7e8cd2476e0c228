/*
 * Routes the shop's ad requests to a hook when one is set and to the ad network otherwise, looking
 * at the hook anew on each call so that it can be replaced at any time.
 */
#include "runner/shop/shop_services.h"

#include "services/ads/ad_network_admob.h"
#include "services/ads/ad_network_manager.h"

namespace runner::shop {

ShopServices& Services() {
    // Created on the first call and then shared, so a hook set through the reference applies to
    // later callers.
    static ShopServices services;
    return services;
}

bool IsRewardAvailable() {
    if (Services().isRewardAvailable) return Services().isRewardAvailable();
    return services::AdNetworkManager::Instance()->isRewardAvailable();
}

void ShowRewardAVIAd(std::function<void(bool rewarded)> handler) {
    if (Services().showRewardAVIAd) {
        Services().showRewardAVIAd(std::move(handler));
        return;
    }
    services::AdNetworkManager::Instance()->ShowRewardAVIAd(std::move(handler));
}

float BannerHeightPixels() {
    if (Services().bannerHeight) return Services().bannerHeight();
    // The banner's height as the SDK last reported it.
    return services::AdNetworkAdMob::bannerHeight;
}

}  // namespace runner::shop
