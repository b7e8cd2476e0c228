#pragma once

#include <functional>

namespace runner::shop {

// What the shop asks of the ad network, which the app owns. The app connects these at start-up;
// every hook may be left empty (no video, a zero banner).
struct ShopServices {
    // Whether a rewarded video is ready to be offered.
    std::function<bool()> isRewardAvailable;
    // Plays a rewarded video; the handler learns whether it paid out.
    std::function<void(std::function<void(bool rewarded)>)> showRewardAVIAd;
    // Height of the banner at the bottom of the screen, in canvas units.
    std::function<float()> bannerHeight;
};

ShopServices& Services();

}  // namespace runner::shop
