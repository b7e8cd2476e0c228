#pragma once

#include <functional>

namespace level {

// The calls the result screen makes into the advertising subsystem. The app connects them to the
// ad manager; until it does no video is ever shown, so no reward is ever paid.
struct LevelServices {
    using CloseHandler = std::function<void(bool rewarded)>;
    // Shows a rewarded video (or asks for one); the handler gets whether it paid out.
    std::function<void(CloseHandler closeHandler)> showRewardAVIAd;
};

LevelServices& Services();
void ResetServices();

}  // namespace level
