/*
 * Backs the mobile-ads interface with a local ad network, so ads can be created, loaded and shown
 * without the vendor's SDK. Each ad object is a thin front: it keeps no ad state, only an id that
 * the network assigned in Create, and turns every call into a call on the network with that id.
 * The network is shared between LocalMobileAds, its sole strong owner here, and the ad objects,
 * which lock it per call. Results come back later through the handlers, once Update has advanced
 * the network.
 */
#include "services/ads/local_mobile_ads.h"

#include <utility>

namespace services::mobileads {
namespace {

// Base of the local ad objects: a weak link to the network and the object's id there, so an
// object that outlives the SDK simply stops doing anything.
class LocalAdObject {
public:
    LocalAdObject(std::weak_ptr<LocalAdNetwork> network, int id) : network_(std::move(network)), id_(id) {}
    // Dropping an ad gives its id back to the network. The derived classes declare no destructor,
    // because this one runs as part of theirs when they are deleted through the interface's
    // virtual destructor.
    ~LocalAdObject() {
        if (auto network = network_.lock()) network->Release(id_);
    }
    // A copy would carry the same id and release it a second time.
    LocalAdObject(const LocalAdObject&) = delete;
    LocalAdObject& operator=(const LocalAdObject&) = delete;

protected:
    // The locked pointer lives until the action returns, so the network cannot be destroyed
    // halfway through a call.
    template <class F>
    void Do(F&& action) const {
        if (auto network = network_.lock()) action(*network, id_);
    }
    // T is deduced from the fallback, which fixes the return type: 0.0f makes it float, false
    // makes it bool.
    template <class T, class F>
    T Ask(F&& question, T fallback) const {
        if (auto network = network_.lock()) return question(*network, id_);
        return fallback;
    }

private:
    std::weak_ptr<LocalAdNetwork> network_;
    int id_;
};

class LocalBannerView : public BannerView, private LocalAdObject {
public:
    using LocalAdObject::LocalAdObject;
    void SetHandlers(AdHandlers handlers) override {
        Do([&](LocalAdNetwork& n, int id) { n.SetHandlers(id, std::move(handlers)); });
    }
    void LoadAd(const AdRequest& request) override {
        // Null for the unit id: a banner's unit was already given to Create.
        Do([&](LocalAdNetwork& n, int id) { n.Load(id, request, nullptr); });
    }
    void Show() override {
        Do([](LocalAdNetwork& n, int id) { n.Show(id); });
    }
    void Hide() override {
        Do([](LocalAdNetwork& n, int id) { n.Hide(id); });
    }
    void Destroy() override {
        Do([](LocalAdNetwork& n, int id) { n.Destroy(id); });
    }
    float GetHeightInPixels() const override {
        return Ask([](LocalAdNetwork& n, int id) { return n.HeightInPixels(id); }, 0.0f);
    }
};

class LocalInterstitialAd : public InterstitialAd, private LocalAdObject {
public:
    using LocalAdObject::LocalAdObject;
    void SetHandlers(AdHandlers handlers) override {
        Do([&](LocalAdNetwork& n, int id) { n.SetHandlers(id, std::move(handlers)); });
    }
    void LoadAd(const AdRequest& request) override {
        Do([&](LocalAdNetwork& n, int id) { n.Load(id, request, nullptr); });
    }
    bool IsLoaded() const override {
        return Ask([](LocalAdNetwork& n, int id) { return n.IsLoaded(id); }, false);
    }
    void Show() override {
        Do([](LocalAdNetwork& n, int id) { n.Show(id); });
    }
    void Destroy() override {
        Do([](LocalAdNetwork& n, int id) { n.Destroy(id); });
    }
};

class LocalRewardBasedVideoAd : public RewardBasedVideoAd, private LocalAdObject {
public:
    using LocalAdObject::LocalAdObject;
    void SetHandlers(RewardedVideoHandlers handlers) override {
        Do([&](LocalAdNetwork& n, int id) { n.SetRewardedHandlers(id, std::move(handlers)); });
    }
    void LoadAd(const AdRequest& request, const std::string& adUnitId) override {
        // The rewarded object was created with no unit id, so each load names its own.
        Do([&](LocalAdNetwork& n, int id) { n.Load(id, request, &adUnitId); });
    }
    bool IsLoaded() const override {
        return Ask([](LocalAdNetwork& n, int id) { return n.IsLoaded(id); }, false);
    }
    void Show() override {
        Do([](LocalAdNetwork& n, int id) { n.Show(id); });
    }
};

// The ordered JSON type keeps insertion order, so a record reads kind, action, then whatever the
// caller adds.
nlohmann::ordered_json CallRecord(std::string_view action) {
    nlohmann::ordered_json record;
    record["kind"] = "ad";
    record["action"] = std::string(action);
    return record;
}

}  // namespace

LocalMobileAds::LocalMobileAds(LocalAdsConfig config, services::TraceSink trace)
    : network_(std::make_shared<LocalAdNetwork>(std::move(config), std::move(trace))) {
    const int id = network_->Create(AdFormat::Rewarded, {}, AdSize::Banner, AdPosition::Bottom);
    rewardBasedVideo_ = std::make_unique<LocalRewardBasedVideoAd>(network_, id);
}

// Members are destroyed in reverse order: the rewarded video goes first and can still release its
// id, then the network. Banners and interstitials that live longer find their weak link expired.
LocalMobileAds::~LocalMobileAds() = default;

void LocalMobileAds::SetiOSAppPauseOnBackground(bool pause) {
    auto record = CallRecord("set_ios_app_pause_on_background");
    record["pause"] = pause;
    network_->Trace(record);
}

void LocalMobileAds::Initialize(const std::string& appId) {
    initialized_ = true;
    auto record = CallRecord("initialize");
    record["app"] = appId;
    network_->Trace(record);
}

void LocalMobileAds::InitializeAppLovin() {
    network_->Trace(CallRecord("initialize_applovin"));
}

std::unique_ptr<BannerView> LocalMobileAds::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                             AdPosition position) {
    const int id = network_->Create(AdFormat::Banner, adUnitId, size, position);
    return std::make_unique<LocalBannerView>(network_, id);
}

std::unique_ptr<InterstitialAd> LocalMobileAds::CreateInterstitialAd(const std::string& adUnitId) {
    const int id = network_->Create(AdFormat::Interstitial, adUnitId, AdSize::Banner, AdPosition::Bottom);
    return std::make_unique<LocalInterstitialAd>(network_, id);
}

void LocalMobileAds::SetScreenSize(int widthPixels, int heightPixels) {
    // A zero or negative size leaves the previous screen and density untouched.
    if (widthPixels <= 0 || heightPixels <= 0) return;
    LocalAdsConfig& config = network_->Config();
    config.screenWidthPixels = widthPixels;
    config.screenHeightPixels = heightPixels;
    // A screen 1080 pixels wide gets density 3.0, so 50 density-independent pixels cover 150 real
    // ones. The height plays no part.
    config.screenDensity = static_cast<float>(widthPixels) / 360.0f;
}

void LocalMobileAds::Update(float dt) {
    network_->Update(dt);
}

}  // namespace services::mobileads
