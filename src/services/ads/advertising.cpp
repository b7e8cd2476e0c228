/*
 * Wires the advertising parts together for one run. ConnectAdvertising checks the settings, builds
 * the local network and its screen, prepares the manager's setup and points core's ad calls at the
 * manager. The callbacks it hands out can outlive the connection, so they share ownership of what
 * they use or go through a gate or handle that can become empty. Destroying the connection takes
 * back the calls, the store and the trace.
 */
#include "services/ads/advertising.h"

#include <string>
#include <utility>

#include "core/config/settings.h"
#include "core/platform/core_services.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/trace/trace_writer.h"
#include "services/ads/ad_network_admob.h"
#include "services/engine_protected_store.h"

namespace services {
namespace {

constexpr const char* NO_VIDEO_NOTICE = "No video available right now";

// The trace outlives nothing: the connection closes this gate when it goes, and the SDK's records
// stop with it.
struct TraceGate {
    // Null means that tracing is off, either from the start or since the connection closed.
    engine::TraceWriter* writer = nullptr;
};

TraceSink GatedTrace(const std::shared_ptr<TraceGate>& gate) {
    // The sink shares ownership of the gate, so it can still be called after the connection has
    // gone; it then finds no writer and drops the record.
    return [gate](const nlohmann::ordered_json& record) {
        if (!gate->writer) return;
        nlohmann::ordered_json fields = record;
        fields.erase("kind");  // the writer puts its own first
        gate->writer->Ad(fields);
    };
}

}  // namespace

AdMobSettings AdMobSettingsFrom(const core::Settings& settings) {
    AdMobSettings ids;
    ids.AdMob_AppID = settings.adMobAppId;
    ids.AdMob_BannerID = settings.adMobBannerId;
    ids.AdMob_InterstitialID = settings.adMobInterstitialId;
    ids.AdMob_RewardVideoID = settings.adMobRewardVideoId;
    ids.AdMob_BannerID_Child = settings.adMobBannerIdChild;
    ids.AdMob_InterstitialID_Child = settings.adMobInterstitialIdChild;
    ids.AdMob_RewardVideoID_Child = settings.adMobRewardVideoIdChild;
    return ids;
}

engine::Result<std::unique_ptr<AdvertisingConnection>> ConnectAdvertising(engine::Engine& engine,
                                                                          const core::Settings& settings,
                                                                          AdvertisingOptions options) {
    if (settings.vendor != "local") {
        return engine::Error{"setting Vendor: \"" + settings.vendor + "\" has no ad network in this build"};
    }
    auto connection = std::make_unique<AdvertisingConnection>();
    connection->ids_ = AdMobSettingsFrom(settings);
    // Field names from Validate get the "setting " prefix. Returning here destroys the half-built
    // connection, whose destructor therefore has to cope with empty members.
    if (auto valid = connection->ids_.Validate(); !valid) {
        return engine::Error{"setting " + valid.error()};
    }

    auto gate = std::make_shared<TraceGate>();
    gate->writer = options.trace;
    connection->closeTrace_ = [gate] { gate->writer = nullptr; };
    connection->localAds_ = std::make_shared<mobileads::LocalMobileAds>(options.local, GatedTrace(gate));

    LocalAdsScreen::Options screenOptions;
    // Without headless the auto-close option keeps its default.
    if (options.headless) screenOptions.autoCloseAfterSeconds = options.headlessAutoCloseSeconds;
    LocalAdsScreen& screen = CreateLocalAdsScreen(engine, connection->localAds_, screenOptions);
    connection->screen_ = engine::Handle<LocalAdsScreen>(screen);

    AdNetworkManager::Setup setup;
    if (options.protectedStore) {
        // The manager's setup shares this store, and the connection keeps its own pointer so that
        // it can detach it later. With no platform store, the manager falls back to one in memory.
        connection->store_ = std::make_shared<EngineProtectedStore>(*options.protectedStore);
        setup.store = connection->store_;
    }
    std::function<bool()> isGameScene = options.isGameScene;
    if (!isGameScene) {
        // Holds the engine by reference, so the engine must outlive each backend that uses this
        // callback.
        isGameScene = [&engine] { return engine.Scenes().Find("Game") != nullptr; };
    }
    std::shared_ptr<mobileads::MobileAds> sdk = connection->localAds_;
    // The factory captures copies of the ids and the SDK pointer, not the connection, so a manager
    // may run it at any later time.
    const AdMobSettings ids = connection->ids_;
    setup.makeBackend = [sdk, ids, isGameScene] {
        return std::make_unique<AdNetworkAdMob>(sdk, ids, isGameScene);
    };
    setup.hooks = std::move(options.hooks);
    const engine::Handle<LocalAdsScreen> screenHandle = connection->screen_;
    // Wraps the caller's hook: the old function is moved into the lambda before the lambda takes
    // its place. The trace is written either way, and the notice appears only when the caller gave
    // no hook and the screen still exists.
    setup.hooks.tellNoVideo = [gate, screenHandle, tell = std::move(setup.hooks.tellNoVideo)] {
        if (gate->writer) gate->writer->Ad({{"action", "no_video"}});
        if (tell) {
            tell();
        } else if (LocalAdsScreen* screen = screenHandle.Get()) {
            screen->ShowNotice(NO_VIDEO_NOTICE);
        }
    };
    connection->managerSetup_ = setup;
    // A manager that has started has already made its backend from its setup, so only one that has
    // not is configured here.
    if (AdNetworkManager* existing = AdNetworkManager::Existing(); existing && !existing->IsInit()) {
        existing->Configure(setup);
    }

    core::AdNetworkCalls& calls = core::Services().adNetwork;
    // These look the manager up at each call instead of keeping a pointer to it.
    calls.AdNetworkInit = [] { AdNetworkManager::Instance()->AdNetworkInit(); };
    calls.ShowInterstitalAd = [] { AdNetworkManager::Instance()->ShowInterstitalAd(); };
    calls.InitBanner = [] { AdNetworkManager::Instance()->InitBanner(); };
    calls.ShowBanner = [] { AdNetworkManager::Instance()->ShowBanner(); };
    // True means that the key was used up. With an interstitial 2 s into a 5 s countdown, nothing
    // closes but the key is still taken, so it does not reach the game behind the ad.
    calls.takeBackKey = [ads = connection->localAds_] {
        const std::optional<mobileads::FullScreenAdView> showing = ads->ShowingAd();
        if (!showing) return false;
        if (showing->closeAllowed) ads->RequestClose();
        return true;
    };
    return connection;
}

// The manager and its backend may live on with shared copies of the store and the network, so both
// are cut off here explicitly. After a failed id check store_ and closeTrace_ are still empty,
// hence the tests.
AdvertisingConnection::~AdvertisingConnection() {
    core::Services().adNetwork = {};
    if (store_) store_->Detach();
    if (closeTrace_) closeTrace_();
}

}  // namespace services
