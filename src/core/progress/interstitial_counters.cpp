#include "core/progress/interstitial_counters.h"

#include <utility>

namespace core {

InterstitialCounters::InterstitialCounters(ShowInterstitial show) : show_(std::move(show)) {}

void InterstitialCounters::SetGamePlayCount(int value) {
    gamePlayCount_ = value;
    if (gamePlayCount_ != THRESHOLD) return;
    if (show_) show_(TRIGGER_PLAY);
    gamePlayCount_ = 0;
}

void InterstitialCounters::SetGameClearCount(int value) {
    gameClearCount_ = value;
    if (gameClearCount_ != THRESHOLD) return;
    // Without this the next game start would show a second interstitial right after this one.
    if (gamePlayCount_ == 2) gamePlayCount_ = 1;
    if (show_) show_(TRIGGER_CLEAR);
    gameClearCount_ = 0;
}

}  // namespace core
