#include "services/ads/ad_network_manager.h"

#include <utility>

AdNetworkManager::AdNetworkManager(services::ProtectedStore& store, BackendFactory makeBackend, Hooks hooks)
    : store(store), makeBackend(std::move(makeBackend)), hooks(std::move(hooks)) {}

void AdNetworkManager::AdNetworkInit() {
    if (isInit) return;
    isInit = true;
    NoAds = store.GetBool(NO_ADS_KEY, false);
    adNetwork = makeBackend ? makeBackend() : nullptr;
    if (adNetwork && !NoAds) adNetwork->Init();
}

void AdNetworkManager::OnFrame() {
    if (!isInit || NoAds || !adNetwork) return;
    HandleShowResult(adNetwork->UpdateCheckState());
}

void AdNetworkManager::HandleShowResult(AdNetworkState result) {
    switch (result) {
        case AdNetworkState::Closed:
            if (hooks.hideLoading) hooks.hideLoading();
            break;
        case AdNetworkState::Rewarded:
            if (hooks.hideLoading) hooks.hideLoading();
            // Kept after the call: the next request replaces it.
            if (eventAdClose) eventAdClose(true);
            break;
        case AdNetworkState::None:
        case AdNetworkState::Failed:
            break;
    }
}

void AdNetworkManager::SetNoAds() {
    NoAds = true;
    store.SetBool(NO_ADS_KEY, true);
}

void AdNetworkManager::InitBanner() {
    CreateBanner();
}

void AdNetworkManager::CreateBanner() {
    if (NoAds || !adNetwork) return;
    adNetwork->CreateBanner();
}

void AdNetworkManager::ShowBanner() {
    if (NoAds || !adNetwork) return;
    adNetwork->ShowBanner();
}

void AdNetworkManager::HideBanner() {
    if (adNetwork) adNetwork->HideBanner();
}

void AdNetworkManager::DestoryBanner() {
    if (adNetwork) adNetwork->DestroyBanner();
}

bool AdNetworkManager::isRewardAvailable() {
    return !NoAds && adNetwork && adNetwork->IsRewardedVideoReady();
}

void AdNetworkManager::TellNoVideo() {
    if (hooks.tellNoVideo) hooks.tellNoVideo();
}

void AdNetworkManager::ShowRewardAVIAd(CloseHandler closeHandler) {
    // The backend never starts while ads are off (or before init), so no video would ever come.
    if (NoAds || !adNetwork) {
        TellNoVideo();
        return;
    }
    if (adNetwork->IsRewardedVideoReady()) {
        if (hooks.showLoading) hooks.showLoading();
        adNetwork->ShowRewardedVideo();
    } else {
        adNetwork->RequestRewardedVideo();
    }
    eventAdClose = std::move(closeHandler);
}

void AdNetworkManager::ShowInterstitalAd() {
    if (NoAds || !adNetwork) return;
    if (adNetwork->IsInterstitialReady()) {
        adNetwork->ShowInterstitial();
    } else {
        adNetwork->RequestInterstitial();
    }
}

void AdNetworkManager::OnDestroyed() {
    if (adNetwork) adNetwork->DestroyBanner();
}
