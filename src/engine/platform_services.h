#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/result.h"
#include "engine/net/http_client.h"
#include "engine/platform/assets.h"
#include "engine/platform/device_info.h"
#include "engine/platform/environment.h"
#include "engine/platform/layered_settings.h"
#include "engine/platform/log.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/quit_request.h"
#include "engine/platform/url_opener.h"
#include "engine/platform/vibrator.h"
#include "engine/trace/trace_writer.h"

namespace engine {

// What the platform itself takes from the game's settings.
struct PlatformSettings {
    // HMAC key of the protected preference store; never empty.
    std::string protectedStoreKey;
    HttpClientSettings http;
    // The values the log and the trace redact.
    std::vector<std::string> secrets;
};

// Loads the game's settings from `sources` (the assets' settings.json, the environment, the file
// given with --settings), keeps them, and returns what the platform needs of them. The game owns
// the schema; the platform only says where the layers are.
using SettingsLoader = std::function<Result<PlatformSettings>(const SettingsSources& sources)>;

struct PlatformConfig {
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assetsDir;
    std::optional<std::filesystem::path> settingsFile;
    Environment environment = SystemEnvironment();
    // Headless runs may keep preferences in memory only, so that a test never meets an earlier run.
    bool persistentPreferences = true;
    // Lines at this level and above reach the terminal.
    LogLevel terminalLevel = LogLevel::Warning;
    // The run keeps a log file (beside the saves, or in the state folder); a run in a throwaway
    // folder keeps none.
    bool logFile = true;
    SettingsLoader loadSettings;
};

// The platform side of the app, made in one place: data folder, log sinks, assets,
// preference stores (traced), device information, URL opener, vibrator, the HTTP client and the
// quit request.
// Members are declared in dependency order, so they are torn down in the reverse order.
struct PlatformServices {
    std::filesystem::path dataFolder;
    // Held while the saves are kept in the data folder: one running copy per folder.
    std::shared_ptr<const void> dataFolderLock;
    // Where the log file is (empty when it could not be opened).
    std::filesystem::path logFolder;
    std::filesystem::path assetsFolder;
    ScopedLogSink stderrLog;
    ScopedLogSink fileLog;
    ScopedLogSink traceLog;
    std::unique_ptr<AssetSource> assets;
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<PreferenceStore> protectedPreferences;
    std::unique_ptr<DeviceInfo> device;
    std::unique_ptr<UrlOpener> urlOpener;
    std::unique_ptr<Vibrator> vibrator;
    // Sends nothing until someone asks: with no service address set, no request is ever made.
    std::unique_ptr<HttpClient> http;
    QuitRequest quit;
};

// Fails (with a message naming the folder, file or setting) only when the game cannot start: no
// data folder, no assets folder, or broken settings. A preference file that cannot be opened at all
// is logged and replaced by memory for this run. `trace` must outlive the services.
Result<std::unique_ptr<PlatformServices>> CreatePlatformServices(const PlatformConfig& config,
                                                                 TraceWriter& trace);

}  // namespace engine
