#include "app/core_wiring.h"

#include <ctime>

#include "app/core_preference_store.h"
#include "core/log.h"
#include "core/progress/player_data_codec.h"
#include "engine/audio/sound_player.h"
#include "engine/loop/engine.h"
#include "engine/platform/log.h"

namespace app {
namespace {

// 2026-01-01 00:00:00 UTC: where the headless clock starts.
constexpr std::int64_t HEADLESS_EPOCH = 1767225600;

engine::LogLevel ToEngineLevel(core::LogLevel level) {
    switch (level) {
        case core::LogLevel::Info:
            return engine::LogLevel::Info;
        case core::LogLevel::Warning:
            return engine::LogLevel::Warning;
        case core::LogLevel::Error:
            return engine::LogLevel::Error;
    }
    return engine::LogLevel::Error;
}

LocalDateTime ToLocalDateTime(const std::tm& time) {
    return LocalDateTime{time.tm_year + 1900, time.tm_mon + 1, time.tm_mday,
                         time.tm_hour,        time.tm_min,     time.tm_sec};
}

}  // namespace

SystemLanguage ToCoreLanguage(engine::SystemLanguage language) {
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
        default:
            return SystemLanguage::Other;
    }
}

CoreServicesConnection::CoreServicesConnection(engine::Engine& engine, engine::PlatformServices& platform,
                                               std::shared_ptr<engine::SoundPlayer> soundPlayer,
                                               bool headless)
    : platform_(platform) {
    core::SetLogSink([](core::LogLevel level, std::string_view tag, std::string_view message) {
        engine::Log::Write(ToEngineLevel(level), tag, message);
    });

    core::CoreServices& services = core::Services();
    const engine::Settings& settings = platform.settings;
    services.preferences = std::make_shared<CorePreferenceStore>(*platform.preferences);
    services.crk = settings.crk;
    services.appsFlyerDevKey = settings.appsFlyerDevKey;
    services.gameSettings.BundleName = settings.bundleName;
    services.gameSettings.GameServerURL = settings.gameServerUrl;
    services.gameSettings.ZelCrossPromotionAppID = settings.zelCrossPromotionAppId;

    const engine::AssetSource& assets = *platform.assets;
    services.loadDataAsset = [&assets](std::string_view name) { return assets.LoadData(name); };
    services.loadTextAsset = [&assets](std::string_view name) -> std::optional<std::string> {
        if (!assets.HasText(name)) return std::nullopt;
        auto text = assets.LoadText(name);
        if (!text) {
            engine::Log::Error("assets", text.error());
            return std::nullopt;
        }
        return std::move(*text);
    };
    services.soundPlayer = std::move(soundPlayer);

    const engine::DeviceInfo& device = *platform.device;
    services.platformDeviceId = [&device] { return device.DeviceId(); };
    services.systemLanguage = [&device] { return ToCoreLanguage(device.Language()); };
    services.requestAdvertisingId = [this](core::AdvertisingIdCallback callback) {
        if (callback) pendingAdvertisingId_.push_back(std::move(callback));
    };

    if (headless) {
        services.utcNowUnixSeconds = [&engine] {
            return HEADLESS_EPOCH + static_cast<std::int64_t>(engine.UnscaledTime());
        };
        services.localNow = [&engine] {
            const std::time_t now = HEADLESS_EPOCH + static_cast<std::time_t>(engine.UnscaledTime());
            std::tm utc{};
            gmtime_r(&now, &utc);
            return ToLocalDateTime(utc);
        };
    } else {
        services.utcNowUnixSeconds = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
        services.localNow = [] {
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            return ToLocalDateTime(local);
        };
    }

    engine::UrlOpener& urlOpener = *platform.urlOpener;
    services.openUrl = [&urlOpener](std::string_view url) {
        // A refused address is logged by the opener; the game carries on either way.
        (void)urlOpener.Open(url);
    };
}

CoreServicesConnection::~CoreServicesConnection() {
    core::ResetServices();
    core::SetLogSink({});
}

void CoreServicesConnection::OnInput(engine::Engine&) {
    if (pendingAdvertisingId_.empty()) return;
    std::vector<core::AdvertisingIdCallback> answering;
    answering.swap(pendingAdvertisingId_);
    const std::string id = platform_.device->AdvertisingId();
    for (auto& callback : answering) callback(id, true, {});
}

engine::Result<void> SetSavedLevel(int level) {
    core::CoreServices& services = core::Services();
    if (!services.preferences) return engine::Error{"no preference store"};
    core::LoadedPlayerData loaded = core::LoadPlayerData(*services.preferences, services.crk);
    loaded.data.level = level;
    return core::SavePlayerData(*services.preferences, services.crk, &loaded.data);
}

}  // namespace app
