#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "services/ads/ad_network.h"
#include "services/protected_store.h"

// The game's one entry to advertising: banner, interstitials and rewarded videos through one
// backend, with the player's ad switch "NoAds" from the protected store. Once a frame it polls the
// backend and turns a finished rewarded video into the caller's handler.
class AdNetworkManager {
public:
    static constexpr std::string_view NO_ADS_KEY = "NoAds";

    // What the manager needs from the rest of the game; every hook may be left empty.
    struct Hooks {
        // The modal loading indicator, up while a rewarded video plays.
        std::function<void()> showLoading;
        std::function<void()> hideLoading;
        // Tells the player that no video can be watched (ads are switched off or not started).
        std::function<void()> tellNoVideo;
    };
    using BackendFactory = std::function<std::unique_ptr<IAdNetwork>()>;
    using CloseHandler = std::function<void(bool rewarded)>;

    // `store` must outlive the manager; `makeBackend` is called once, by AdNetworkInit.
    AdNetworkManager(services::ProtectedStore& store, BackendFactory makeBackend, Hooks hooks);

    AdNetworkManager(const AdNetworkManager&) = delete;
    AdNetworkManager& operator=(const AdNetworkManager&) = delete;

    // Reads "NoAds", creates the backend and, unless ads are off, starts it.
    void AdNetworkInit();
    // The per-frame poll; nothing before AdNetworkInit or while ads are off.
    void OnFrame();
    void HandleShowResult(AdNetworkState result);

    // Switches ads off for good and remembers it.
    void SetNoAds();

    void InitBanner();
    void CreateBanner();
    void ShowBanner();
    void HideBanner();
    void DestoryBanner();

    // False while ads are off: no video will ever be offered then.
    bool isRewardAvailable();
    // Shows the video when one is ready, otherwise asks for one; either way `closeHandler` replaces
    // the earlier handler and is called with true once a video pays out. While ads are off the
    // player is told no video is available and nothing is requested or stored.
    void ShowRewardAVIAd(CloseHandler closeHandler);
    void ShowInterstitalAd();

    // The manager's object is going away: the banner goes with it.
    void OnDestroyed();

    bool IsNoAds() const { return NoAds; }
    bool IsInit() const { return isInit; }
    IAdNetwork* Backend() const { return adNetwork.get(); }

private:
    void TellNoVideo();

    services::ProtectedStore& store;
    BackendFactory makeBackend;
    Hooks hooks;

    CloseHandler eventAdClose;
    std::unique_ptr<IAdNetwork> adNetwork;
    bool NoAds = false;
    bool isInit = false;
};
