#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/singleton/mono_singleton.h"
#include "engine/loop/sequence.h"
#include "engine/net/http_client.h"
#include "engine/render/texture.h"
#include "services/promotion/promotion_cache.h"
#include "services/promotion/zel_cp_data.h"

namespace services {

// Told when its placement's picture is ready (or known to be missing).
class IZelCrossPromotionObserver {
public:
    virtual ~IZelCrossPromotionObserver() = default;
    virtual void SetImage() = 0;
};

// What the build gives the promotion: the service's address (empty: the promotion stays off and
// asks nothing), this app's key with it, and the data folder its pictures are kept in.
struct ZelCrossPromotionConfig {
    std::string serviceUrl;
    std::string appKey;
    std::filesystem::path dataFolder;
};

// Cross promotion: asks the promotion service whether a campaign for another of the maker's apps
// is on, keeps the campaign's pictures on the device between runs (fetching them again only when the
// campaign's table version changes, one at a time), and once the campaign is on and its pictures are
// done, hands each registered image its picture, in registration order. A tap opens the promoted
// app's store link. Pictures that do not decode, or that are over 4096 pixels a side, leave their
// placement without a picture.
class ZelCrossPromotion : public core::MonoSingleton<ZelCrossPromotion> {
public:
    static constexpr const char* SERVICE_PATH = "/zel_xpm/get_xpm_info";
    static constexpr const char* PREF_VERSION = "ZelXPMVer";

    // Read by every instance when it is created; the app sets it once at start-up.
    static void Configure(ZelCrossPromotionConfig config);
    static const ZelCrossPromotionConfig& Config();

    std::string APP_KEY;
    bool IsEnable = false;
    bool IsCompleted = false;
    ZelCPData data;
    std::shared_ptr<const engine::Texture> textureBanner;
    std::shared_ptr<const engine::Texture> textureIcon;
    std::shared_ptr<const engine::Texture> texturePopup;
    std::shared_ptr<const engine::Texture> textureMessage;
    std::vector<engine::Handle<engine::Component>> listObserver;
    const std::vector<ZelXPMSource> listEnableSource{ZelXPMSource::Banner, ZelXPMSource::Popup};

    void LoadData();
    // `observer` must be a component (the observers are scene images); a second add is ignored.
    void AddObserver(IZelCrossPromotionObserver& observer);
    // std::out_of_range naming "source" for a value outside the enumeration.
    std::shared_ptr<const engine::Texture> GetTexture(ZelXPMSource source) const;
    // std::out_of_range naming "xpmSource" for a value outside the enumeration.
    void OnPressBanner(ZelXPMSource xpmSource);

    // The current-file preference of a placement: "IconName", "BannerName", ...
    static std::string CurrentFileKey(ZelXPMSource source);
    const PromotionCache& Cache() const { return cache_; }

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void OnAnswer(const engine::HttpResponse& response);
    engine::Sequence ImageCachingOrDownload();
    engine::Sequence downloadImage(std::string url, std::string fileName, ZelXPMSource source);
    std::shared_ptr<const engine::Texture>& TextureSlot(ZelXPMSource source);
    bool IsEnabledSource(ZelXPMSource source) const;

    PromotionCache cache_;
    std::string serviceUrl_;
    std::unique_ptr<engine::HttpRequestGroup> requests_;
};

}  // namespace services
