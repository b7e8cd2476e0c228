#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "core/singleton/mono_singleton.h"
#include "services/ads/ad_network.h"
#include "services/protected_store.h"

namespace services {

// The game's one entry to advertising: banner, interstitials and rewarded videos through one
// backend, with the player's ad switch "NoAds" from the protected store. Once a frame it polls the
// backend and turns a finished rewarded video into the caller's handler. Its object survives scene
// loads.
class AdNetworkManager : public core::MonoSingleton<AdNetworkManager> {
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

    // Where "NoAds" is kept, how the backend is made (once, by AdNetworkInit) and the hooks.
    struct Setup {
        std::shared_ptr<services::ProtectedStore> store;
        BackendFactory makeBackend;
        Hooks hooks;
    };

    // A manager starts with services::Services().adNetworkSetup when there is one. Replaces this instance's
    // setup; takes effect at the next AdNetworkInit (hooks at once).
    void Configure(Setup setup);

    // Reads "NoAds", creates the backend and, unless ads are off, starts it. Runs once.
    void AdNetworkInit();
    // The per-frame poll; nothing before AdNetworkInit or while ads are off.
    void OnFrame() override;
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

    bool IsNoAds() const { return NoAds; }
    bool IsInit() const { return isInit; }
    IAdNetwork* Backend() const { return adNetwork.get(); }

protected:
    void OnCreated() override;
    // The manager's object is going away: the banner goes with it.
    void OnDestroyed() override;

private:
    void TellNoVideo();
    services::ProtectedStore& Store();

    Setup setup_;
    CloseHandler eventAdClose;
    std::unique_ptr<IAdNetwork> adNetwork;
    bool NoAds = false;
    bool isInit = false;
};

}  // namespace services
