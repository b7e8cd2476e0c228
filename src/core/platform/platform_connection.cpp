/*
 * Replaces the headless defaults in the process-wide core services with callables and adapters
 * that forward to the platform's own objects. For the optional platform parts, a null one leaves
 * its default standing. The adapters hold plain pointers or references and own nothing, so they
 * must not be called once the platform objects are gone; the destructor takes them out again by
 * resetting the whole set.
 */
#include "core/platform/platform_connection.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "core/config/settings.h"
#include "core/log.h"
#include "core/platform/core_services.h"
#include "core/platform/engine_preference_store.h"
#include "core/utils/vibration.h"
#include "engine/platform_services.h"

namespace core {
namespace {

class PlatformVibration : public VibrationService {
public:
    explicit PlatformVibration(engine::Vibrator& vibrator) : vibrator_(vibrator) {}
    void Vibrate(std::int64_t milliseconds) override {
        // The cap is applied in 64 bits before the narrowing to int, so a request of 5,000,000,000
        // ms becomes 60,000 instead of a wrapped number.
        vibrator_.Vibrate(static_cast<int>(std::min<std::int64_t>(milliseconds, 60'000)));
    }

private:
    engine::Vibrator& vibrator_;
};

SystemLanguage CoreLanguage(engine::SystemLanguage language) {
    switch (language) {
        case engine::SystemLanguage::Unknown:
            return SystemLanguage::Unknown;
        case engine::SystemLanguage::English:
            return SystemLanguage::English;
        case engine::SystemLanguage::Chinese:
            return SystemLanguage::Chinese;
        case engine::SystemLanguage::ChineseSimplified:
            return SystemLanguage::ChineseSimplified;
        case engine::SystemLanguage::ChineseTraditional:
            return SystemLanguage::ChineseTraditional;
        case engine::SystemLanguage::Japanese:
            return SystemLanguage::Japanese;
        case engine::SystemLanguage::Korean:
            return SystemLanguage::Korean;
        // Languages without a case above, including one added to the engine later, become Other;
        // Unknown stays its own value.
        default:
            return SystemLanguage::Other;
    }
}

LocalDateTime LocalNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2 and
    // leaves as 2024 and 3; the day needs no shift.
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace

class PlatformConnectionParts {
public:
    // The lasting strong reference to the vibration adapter: the core services get a weak one,
    // which expires once the connection is destroyed.
    std::shared_ptr<PlatformVibration> vibration;
};

PlatformConnection::PlatformConnection(engine::PlatformServices& platform, const Settings& settings)
    : parts_(std::make_unique<PlatformConnectionParts>()) {
    CoreServices& services = Services();

    if (platform.preferences)
        services.preferences = std::make_shared<EnginePreferenceStore>(*platform.preferences);
    services.crk = settings.crk;
    services.appsFlyerDevKey = settings.appsFlyerDevKey;
    services.gameSettings.BundleName = settings.bundleName;
    services.gameSettings.storePageUrl = settings.storePageUrl;
    services.gameSettings.GameServerURL = settings.gameServerUrl;
    services.gameSettings.ZelCrossPromotionAppID = settings.zelCrossPromotionAppId;

    if (const engine::AssetSource* assets = platform.assets.get()) {
        services.loadDataAsset = [assets](std::string_view name) { return assets->LoadData(name); };
        services.loadTextAsset = [assets](std::string_view name) -> std::optional<std::string> {
            // A missing text is an ordinary answer and stays quiet, while one that exists but
            // fails to load is logged first; the caller gets nullopt in both cases.
            if (!assets->HasText(name)) return std::nullopt;
            auto text = assets->LoadText(name);
            if (!text) {
                Log(LogLevel::Error, "assets", text.error());
                return std::nullopt;
            }
            return std::move(*text);
        };
    }
    if (const engine::DeviceInfo* device = platform.device.get()) {
        services.platformDeviceId = [device] { return device->DeviceId(); };
        services.systemLanguage = [device] { return CoreLanguage(device->Language()); };
        services.requestAdvertisingId = [device](AdvertisingIdCallback callback) {
            // The answer comes before the request returns, so a caller must have its state ready
            // before asking.
            if (callback) callback(device->AdvertisingId(), true, {});
        };
    }
    if (engine::UrlOpener* opener = platform.urlOpener.get()) {
        // A refused address is logged by the opener; the game goes on either way.
        services.openUrl = [opener](std::string_view url) { (void)opener->Open(url); };
    }
    if (platform.vibrator) {
        parts_->vibration = std::make_shared<PlatformVibration>(*platform.vibrator);
        services.vibration = parts_->vibration;
    }
    services.localNow = LocalNow;
    services.utcNowUnixSeconds = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
}

PlatformConnection::~PlatformConnection() {
    // Runs before parts_ is destroyed, so no callable made above stays behind with a pointer to a
    // platform object.
    ResetServices();
}

}  // namespace core
