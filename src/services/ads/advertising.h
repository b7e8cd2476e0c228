#pragma once

#include <functional>
#include <memory>

#include "engine/base/result.h"
#include "engine/scene/handle.h"
#include "services/ads/ad_network_manager.h"
#include "services/ads/admob_settings.h"
#include "services/ads/local_ads_screen.h"
#include "services/ads/local_mobile_ads.h"

namespace engine {
class Engine;
class PreferenceStore;
class TraceWriter;
}  // namespace engine
namespace core {
struct Settings;
}  // namespace core

namespace services {

class EngineProtectedStore;

// What the app lends the advertising subsystem. Everything may be left out.
struct AdvertisingOptions {
    // The platform's protected preference store, where "NoAds" is kept. Without one the switch
    // lasts for this run only.
    engine::PreferenceStore* protectedStore = nullptr;
    // The modal loading indicator (UIManager ShowLoading / HideLoading) and how the player learns
    // that no video can be watched; by default a short notice on the ads' own canvas.
    AdNetworkManager::Hooks hooks;
    // Whether the game scene is the current one; by default, whether a scene named "Game" is loaded.
    std::function<bool()> isGameScene;
    // Every ad call and notification is written here as kind "ad".
    engine::TraceWriter* trace = nullptr;
    // How the local network behaves (load time, fill, countdowns).
    mobileads::LocalAdsConfig local;
    // Headless: nobody taps, so an ad closes itself a moment after its countdown ends.
    bool headless = false;
    float headlessAutoCloseSeconds = 1.0f;
};

// Advertising as connected to this run: the mobile-ads SDK chosen by the "Vendor" setting, the
// screen that shows it, and the ad manager's setup. Dropping it unhooks core's ad calls and the
// store; ads already on screen go with the engine.
class AdvertisingConnection {
public:
    AdvertisingConnection() = default;
    ~AdvertisingConnection();
    AdvertisingConnection(const AdvertisingConnection&) = delete;
    AdvertisingConnection& operator=(const AdvertisingConnection&) = delete;

    const AdMobSettings& Ids() const { return ids_; }
    // The local network and its screen (this build's only vendor).
    const std::shared_ptr<mobileads::LocalMobileAds>& LocalAds() const { return localAds_; }
    LocalAdsScreen* Screen() const { return screen_.Get(); }
    // What an ad manager made later starts with (services::Services().adNetworkSetup, filled by
    // the app); one alive and not yet started at the connection got it already.
    const AdNetworkManager::Setup& ManagerSetup() const { return managerSetup_; }

private:
    friend engine::Result<std::unique_ptr<AdvertisingConnection>> ConnectAdvertising(
        engine::Engine& engine, const core::Settings& settings, AdvertisingOptions options);

    AdMobSettings ids_;
    std::shared_ptr<EngineProtectedStore> store_;
    std::shared_ptr<mobileads::LocalMobileAds> localAds_;
    engine::Handle<LocalAdsScreen> screen_;
    std::function<void()> closeTrace_;
    AdNetworkManager::Setup managerSetup_;
};

// The ids of the build's settings.
AdMobSettings AdMobSettingsFrom(const core::Settings& settings);

// Called once by the app at start-up, after the engine and the platform services exist and
// before the first frame: checks the ids, makes the SDK the "Vendor" setting names and its screen,
// gives every AdNetworkManager its setup, and points core's ad calls (AdNetworkInit,
// ShowInterstitalAd, InitBanner, ShowBanner) at AdNetworkManager::Instance(). An error names the
// setting at fault.
[[nodiscard]] engine::Result<std::unique_ptr<AdvertisingConnection>> ConnectAdvertising(
    engine::Engine& engine, const core::Settings& settings, AdvertisingOptions options = {});

}  // namespace services
