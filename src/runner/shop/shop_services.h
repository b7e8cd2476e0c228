#pragma once

#include <functional>

namespace runner::shop {

// What the shop asks of the ad network. Each hook left empty goes to the ad manager singleton;
// tests and tools replace them.
struct ShopServices {
    // Whether a rewarded video is ready to be offered.
    std::function<bool()> isRewardAvailable;
    // Plays a rewarded video; the handler learns whether it paid out.
    std::function<void(std::function<void(bool rewarded)>)> showRewardAVIAd;
    // Height of the banner at the bottom of the screen, in screen pixels.
    std::function<float()> bannerHeight;
};

ShopServices& Services();

// The calls the shop makes, through the hooks or the ad manager.
bool IsRewardAvailable();
void ShowRewardAVIAd(std::function<void(bool rewarded)> handler);
float BannerHeightPixels();

}  // namespace runner::shop
