#include "services/ads/ad_network_manager.h"

#include <utility>

#include "services/services_ports.h"

namespace services {

void AdNetworkManager::OnCreated() {
    core::MonoSingleton<AdNetworkManager>::OnCreated();
    // Placed in a scene, the manager still outlives it. Only a root can be moved, and moving it
    // here is safe because no walk is going over the scene's roots while hooks run.
    engine::SceneManager& scenes = GetEngine().Scenes();
    if (Object().Parent() == nullptr && Object().GetScene() != &scenes.KeepAlive()) {
        scenes.KeepAcrossLoads(Object());
    }
    if (const auto& shared = services::Services().adNetworkSetup) Configure(*shared);
}

void AdNetworkManager::Configure(Setup newSetup) {
    setup_ = std::move(newSetup);
}

services::ProtectedStore& AdNetworkManager::Store() {
    // Without a store the switch lives for this run only.
    if (!setup_.store) setup_.store = std::make_shared<services::MemoryProtectedStore>();
    return *setup_.store;
}

void AdNetworkManager::AdNetworkInit() {
    // A second start would replace the backend and drop its banner and pending video.
    if (isInit) return;
    isInit = true;
    NoAds = Store().GetBool(NO_ADS_KEY, false);
    adNetwork = setup_.makeBackend ? setup_.makeBackend() : nullptr;
    if (adNetwork && !NoAds) adNetwork->Init();
}

void AdNetworkManager::OnFrame() {
    if (!isInit || NoAds || !adNetwork) return;
    HandleShowResult(adNetwork->UpdateCheckState());
}

void AdNetworkManager::HandleShowResult(AdNetworkState result) {
    switch (result) {
        case AdNetworkState::Closed:
            if (setup_.hooks.hideLoading) setup_.hooks.hideLoading();
            break;
        case AdNetworkState::Rewarded:
            if (setup_.hooks.hideLoading) setup_.hooks.hideLoading();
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
    Store().SetBool(NO_ADS_KEY, true);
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
    if (setup_.hooks.tellNoVideo) setup_.hooks.tellNoVideo();
}

void AdNetworkManager::ShowRewardAVIAd(CloseHandler closeHandler) {
    // The backend never starts while ads are off (or before init), so no video would ever come.
    if (NoAds || !adNetwork) {
        TellNoVideo();
        return;
    }
    if (adNetwork->IsRewardedVideoReady()) {
        if (setup_.hooks.showLoading) setup_.hooks.showLoading();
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

}  // namespace services
