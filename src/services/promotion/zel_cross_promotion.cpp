#include "services/promotion/zel_cross_promotion.h"

#include <algorithm>
#include <any>
#include <optional>
#include <stdexcept>

#include "core/log.h"
#include "core/platform/core_services.h"
#include "engine/net/http_awaitable.h"
#include "engine/net/url.h"
#include "engine/window/image_file.h"

namespace services {

namespace {

constexpr const char* TAG = "promotion";

// The function-local static is built on first use, so Configure works however early it is called.
ZelCrossPromotionConfig& SharedConfig() {
    static ZelCrossPromotionConfig config;
    return config;
}

void Warn(const std::string& message) {
    core::Log(core::LogLevel::Warning, TAG, message);
}

using DecodedPicture = std::shared_ptr<engine::Result<engine::Image>>;

// The picture as a texture, or none (logged) when it is not one the game shows.
std::shared_ptr<const engine::Texture> ToTexture(engine::Result<engine::Image> image,
                                                 const std::string& name) {
    if (!image) {
        Warn(image.error());
        return nullptr;
    }
    return std::make_shared<engine::Texture>(std::move(*image), "promotion " + name);
}

std::shared_ptr<const engine::Texture> Decode(std::span<const uint8_t> bytes, const std::string& name) {
    return ToTexture(engine::DecodePicture(bytes, name), name);
}

}  // namespace

void ZelCrossPromotion::Configure(ZelCrossPromotionConfig config) {
    SharedConfig() = std::move(config);
}

const ZelCrossPromotionConfig& ZelCrossPromotion::Config() {
    return SharedConfig();
}

std::string ZelCrossPromotion::CurrentFileKey(ZelXPMSource source) {
    return std::string(ZelXPMSourceName(source)) + "Name";
}

// The settings are copied, so a later Configure does not reach an instance that already exists.
void ZelCrossPromotion::OnCreated() {
    MonoSingleton::OnCreated();
    const ZelCrossPromotionConfig& config = Config();
    APP_KEY = config.appKey;
    serviceUrl_ = config.serviceUrl;
    cache_ = PromotionCache(config.dataFolder);
}

void ZelCrossPromotion::LoadData() {
    if (serviceUrl_.empty()) {
        IsCompleted = true;
        return;
    }
    engine::HttpClient* client = GetEngine().Http();
    if (client == nullptr) {
        Warn("no HTTP client; the campaign stays off");
        IsCompleted = true;
        return;
    }
    if (!requests_) requests_ = std::make_unique<engine::HttpRequestGroup>(*client);
    engine::HttpRequest request = engine::HttpRequest::PostForm(engine::JoinUrl(serviceUrl_, SERVICE_PATH),
                                                                {{"app_key", APP_KEY}, {"device", "aos"}});
    // Read on the client's worker: a huge or deeply nested answer never stalls a frame.
    request.prepare = [](const engine::HttpResponse& response) -> std::any {
        return response.Succeeded() ? ZelCPData::Parse(response.body) : std::nullopt;
    };
    requests_->Send(std::move(request), [this](const engine::HttpResponse& response) { OnAnswer(response); });
}

void ZelCrossPromotion::OnAnswer(const engine::HttpResponse& response) {
    if (response.Succeeded()) {
        const auto* prepared = response.Prepared<std::optional<ZelCPData>>();
        if (auto parsed = prepared ? *prepared : ZelCPData::Parse(response.body)) {
            data = std::move(*parsed);
            IsEnable = data.show_on == 1;
            if (IsEnable) {
                StartSequence(ImageCachingOrDownload());
                return;
            }
        } else {
            Warn("promotion answer is not a record; the campaign stays off");
        }
    } else {
        Warn("promotion service failed (" +
             (response.Finished() ? "status " + std::to_string(response.status) : response.errorText) +
             "); the campaign stays off");
    }
    IsCompleted = true;
}

bool ZelCrossPromotion::IsEnabledSource(ZelXPMSource source) const {
    return std::find(listEnableSource.begin(), listEnableSource.end(), source) != listEnableSource.end();
}

// Gives the slot itself, so that the cache pass and the download can assign to it and GetTexture
// can read it.
std::shared_ptr<const engine::Texture>& ZelCrossPromotion::TextureSlot(ZelXPMSource source) {
    switch (source) {
        case ZelXPMSource::Icon:
            return textureIcon;
        case ZelXPMSource::Banner:
            return textureBanner;
        case ZelXPMSource::Popup:
            return texturePopup;
        case ZelXPMSource::Message:
            return textureMessage;
    }
    throw std::out_of_range("source");
}

// Works in two passes: the first fills slots from cached files when the table version is
// unchanged, the second downloads what is still needed. Icon is listed here but is not in
// listEnableSource, so both passes skip it; Message is not listed and its slot stays as it was.
engine::Sequence ZelCrossPromotion::ImageCachingOrDownload() {
    const ZelCPData_ImageInfo& images = data.xpm_image_info;
    const struct {
        ZelXPMSource source;
        std::string fileName;
    } placements[] = {{ZelXPMSource::Icon, images.icon_name},
                      {ZelXPMSource::Banner, images.banner_name},
                      {ZelXPMSource::Popup, images.front_popup_name}};
    bool needsDownload[3] = {true, true, true};
    const auto& preferences = core::Services().preferences;
    const int tableVersion = data.data_version.table_version;
    // With 3 stored and 4 in the answer the cache pass is skipped, and each enabled placement is
    // downloaded even if its file name is the same.
    if (preferences && preferences->GetInt(PREF_VERSION, 0) == tableVersion) {
        for (int i = 0; i < 3; ++i) {
            const auto& placement = placements[i];
            // Every way out of this pass before a successful decode leaves needsDownload true, so
            // a missing or unreadable file falls through to the download.
            if (!IsEnabledSource(placement.source) || placement.fileName.empty() ||
                !cache_.Exists(placement.fileName))
                continue;
            auto bytes = cache_.Read(placement.fileName);
            if (!bytes) continue;
            // A kept file that no longer decodes is fetched again rather than shown broken.
            if (auto texture = Decode(*bytes, placement.fileName)) {
                TextureSlot(placement.source) = std::move(texture);
                needsDownload[i] = false;
            }
        }
    }
    if (preferences) preferences->SetInt(PREF_VERSION, tableVersion);
    for (int i = 0; i < 3; ++i) {
        const auto& placement = placements[i];
        if (!needsDownload[i] || !IsEnabledSource(placement.source)) continue;
        // Awaiting inside the loop keeps the downloads one at a time. A failed one merely returns,
        // so the loop goes on and IsCompleted is still reached.
        co_await downloadImage(images.url, placement.fileName, placement.source);
    }
    IsCompleted = true;
}

engine::Sequence ZelCrossPromotion::downloadImage(std::string url, std::string fileName,
                                                  ZelXPMSource source) {
    // The name is the service's: one that could leave the picture folder is never fetched or written.
    if (!PromotionCache::IsPlainFileName(fileName)) {
        Warn("refused the picture name \"" + fileName + "\" of the " + std::string(ZelXPMSourceName(source)) +
             " placement");
        co_return;
    }
    engine::HttpRequest request = engine::HttpRequest::Get(url + fileName);
    request.bodyLimit = engine::HttpBodyLimit::Image;
    // Decoded on the client's worker, as large pictures take a while.
    request.prepare = [fileName](const engine::HttpResponse& response) -> std::any {
        if (!response.Succeeded()) return {};
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(response.body.data()),
                                             response.body.size());
        return std::make_shared<engine::Result<engine::Image>>(engine::DecodePicture(bytes, fileName));
    };
    const engine::HttpResponse response = co_await engine::HttpAwaitable(std::move(request));
    if (!response.Succeeded()) {
        Warn("cannot fetch " + fileName + " (" +
             (response.Finished() ? "status " + std::to_string(response.status) : response.errorText) + ")");
        co_return;
    }
    const DecodedPicture* decoded = response.Prepared<DecodedPicture>();
    if (decoded == nullptr || !*decoded) co_return;
    std::shared_ptr<const engine::Texture> texture = ToTexture(std::move(**decoded), fileName);
    if (!texture) co_return;  // nothing stored, nothing shown
    TextureSlot(source) = std::move(texture);
    cache_.Delete(fileName);
    const auto& preferences = core::Services().preferences;
    const std::string key = CurrentFileKey(source);
    if (preferences) {
        if (const auto previous = preferences->GetString(key); previous && cache_.Exists(*previous))
            cache_.Delete(*previous);
    }
    if (auto written = cache_.Write(fileName, response.body); !written) {
        Warn(written.error());
        co_return;
    }
    if (preferences) preferences->SetString(key, fileName);
}

void ZelCrossPromotion::AddObserver(IZelCrossPromotionObserver& observer) {
    // A cross-cast from the interface to the component side of the same object; an observer that
    // is no component is silently ignored. Handles are kept instead of pointers because an
    // observer may be gone before the pictures are done.
    auto* component = dynamic_cast<engine::Component*>(&observer);
    if (component == nullptr) return;
    const engine::Handle<engine::Component> handle(*component);
    if (std::find(listObserver.begin(), listObserver.end(), handle) == listObserver.end())
        listObserver.push_back(handle);
}

std::shared_ptr<const engine::Texture> ZelCrossPromotion::GetTexture(ZelXPMSource source) const {
    if (!IsZelXPMSource(source)) throw std::out_of_range("source");
    // The cast only lets this const getter share the switch in TextureSlot; nothing is changed.
    // The result is null while the placement has no picture.
    return const_cast<ZelCrossPromotion*>(this)->TextureSlot(source);
}

void ZelCrossPromotion::OnPressBanner(ZelXPMSource xpmSource) {
    // Looked up before the empty-link test, so a bad source is reported even when there is no link
    // to open.
    const std::string_view tag = ZelXPMSourceLinkTag(xpmSource, "xpmSource");
    if (data.xpm_url.empty()) return;
    // The added parts begin with "&", so xpm_url is expected to carry a query already: "U?x=1"
    // with key "K" and tag "T" becomes "U?x=1&c=K&af_adset=T".
    const std::string link = data.xpm_url + "&c=" + APP_KEY + "&af_adset=" + std::string(tag);
    if (const auto& open = core::Services().openUrl) open(link);
}

void ZelCrossPromotion::OnFrame() {
    if (!IsEnable || !IsCompleted || listObserver.empty()) return;
    std::vector<engine::Handle<engine::Component>> serving;
    // Emptying the list first serves each registration once. An observer added during SetImage
    // lands in the fresh list and waits for the next frame, instead of disturbing this loop.
    serving.swap(listObserver);
    for (const auto& handle : serving) {
        engine::Component* component = handle.Get();
        // A handle that yields null gives a null observer here too, so one cast covers both a
        // vanished component and a wrong type.
        auto* observer = dynamic_cast<IZelCrossPromotionObserver*>(component);
        if (observer != nullptr)
            GetEngine().Guard("ZelCrossPromotion SetImage", component, [observer] { observer->SetImage(); });
    }
}

}  // namespace services
