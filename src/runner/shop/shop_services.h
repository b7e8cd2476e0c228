#pragma once

#include <functional>

namespace engine {
class SceneObject;
}

namespace runner::shop {

// What the shop asks of the rest of the game without holding its objects: the ad network, the
// popup manager and the flying jewel icons. The app connects them at start-up; every hook may be
// left empty (no video, a zero banner, nothing flies).
struct ShopServices {
    // Whether a rewarded video is ready to be offered.
    std::function<bool()> isRewardAvailable;
    // Plays a rewarded video; the handler learns whether it paid out.
    std::function<void(std::function<void(bool rewarded)>)> showRewardAVIAd;
    // Height of the banner at the bottom of the screen, in canvas units.
    std::function<float()> bannerHeight;
    // Sends a spawned "JewelEffect" flying to the counter; returns the flight time in seconds.
    std::function<float(engine::SceneObject& jewelEffect, engine::SceneObject& counter)> flyJewel;
};

ShopServices& Services();

}  // namespace runner::shop
