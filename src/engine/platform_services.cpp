/*
 * Builds the platform services in an order where each step relies on earlier ones: data folder and
 * its lock, log sinks, assets folder, settings, then the stores, device, opener and HTTP client
 * that use them. An error return destroys the partly filled services object, and what it owns goes
 * with it. Headless runs differ in their device information, URL opener and, if so configured, in
 * keeping preferences in memory.
 */
#include "engine/platform_services.h"

#include "engine/platform/data_folder.h"
#include "engine/platform/data_folder_lock.h"
#include "engine/platform/memory_preference_store.h"
#include "engine/platform/protected_preference_store.h"
#include "engine/platform/sqlite_preference_store.h"
#include "engine/platform/system_device_info.h"
#include "engine/platform/traced_preference_store.h"

namespace engine {
namespace {

constexpr const char* TAG = "platform";

// Never returns null: a database that fails to open is logged and replaced by a memory store, so
// callers need no error path.
std::unique_ptr<PreferenceStore> OpenStore(const std::filesystem::path& file, bool persistent) {
    if (!persistent) {
        return std::make_unique<MemoryPreferenceStore>();
    }
    auto opened = SqlitePreferenceStore::Open(file);
    if (!opened) {
        Log::Error("prefs", opened.error() + "; preferences are kept in memory only for this run");
        return std::make_unique<MemoryPreferenceStore>();
    }
    return std::move(*opened);
}

}  // namespace

Result<std::unique_ptr<PlatformServices>> CreatePlatformServices(const PlatformConfig& config,
                                                                 TraceWriter& trace) {
    auto services = std::make_unique<PlatformServices>();

    auto dataFolder = ResolveDataFolder(config.dataDir, config.environment);
    if (!dataFolder) {
        return Error{dataFolder.error()};
    }
    services->dataFolder = *dataFolder;
    // Only a headless run with persistentPreferences off is not persistent; a run with a window
    // keeps its preferences whatever that flag says.
    const bool persistent = config.persistentPreferences || !config.headless;
    if (persistent) {
        // Taken before the log file and databases are opened, so a second copy on the same folder
        // stops here without touching them. A run that is not persistent takes no lock.
        auto lock = DataFolderLock::Acquire(services->dataFolder);
        if (!lock) return Error{lock.error()};
        services->dataFolderLock = std::make_shared<const DataFolderLock>(std::move(*lock));
    }
    services->stderrLog = ScopedLogSink(Log::AddStderrSink(config.terminalLevel));
    // The log is state, not data: it goes where the XDG spec keeps such files, apart from the saves.
    if (!config.logFile) {
        // Nothing to keep.
    } else if (auto stateFolder = ResolveStateFolder(config.dataDir, config.environment); !stateFolder) {
        // A missing state folder or a log file that cannot be opened costs only the log file: both
        // end in a warning and the start goes on.
        Log::Warning(TAG, stateFolder.error() + "; no log file this run");
    } else if (auto fileSink = Log::AddFileSink(*stateFolder / "velloway.log"); fileSink) {
        services->logFolder = *stateFolder;
        services->fileLog = ScopedLogSink(*fileSink);
    } else {
        Log::Warning(TAG, fileSink.error());
    }
    // Paths differ between machines and runs; they are logged below the level the trace records.
    Log::Debug(TAG, "data folder " + services->dataFolder.string());

    services->assetsFolder = config.assetsDir ? *config.assetsDir : DefaultAssetsFolder();
    std::error_code error;
    // The error code overload makes a folder that cannot be examined count as missing instead of
    // throwing.
    if (!std::filesystem::is_directory(services->assetsFolder, error)) {
        return Error{"the assets folder " + services->assetsFolder.string() + " does not exist"};
    }
    Log::Debug(TAG, "assets folder " + services->assetsFolder.string());

    if (!config.loadSettings) {
        return Error{"no settings loader was given"};
    }
    auto settings = config.loadSettings(
        SettingsSources{services->assetsFolder / "settings.json", config.settingsFile, config.environment});
    if (!settings) {
        return Error{settings.error()};
    }
    // The secrets are set before the trace sink is added, so no log line reaches the trace before
    // it knows what to redact. Lines logged earlier in this function do not reach the trace
    // through this sink.
    Log::SetSecrets(settings->secrets);
    trace.SetSecrets(settings->secrets);
    services->traceLog = ScopedLogSink(LogLevel::Info, [&trace](const LogRecord& record) {
        trace.Log(LogLevelName(record.level), record.tag, record.message);
    });

    services->assets = std::make_unique<DirectoryAssetSource>(services->assetsFolder);

    services->preferences = std::make_unique<TracedPreferenceStore>(
        OpenStore(services->dataFolder / "preferences.db", persistent), trace);
    // Tracing is the outer layer, so it sees the calls as the game makes them, before
    // ProtectedPreferenceStore handles them. The two stores use separate database files.
    services->protectedPreferences = std::make_unique<TracedPreferenceStore>(
        std::make_unique<ProtectedPreferenceStore>(
            OpenStore(services->dataFolder / "protected.db", persistent), settings->protectedStoreKey),
        trace);

    if (config.headless) {
        // The language is the one thing a headless run takes from its environment, so that a run
        // (a test) can be told which language the player speaks.
        services->device = std::make_unique<HeadlessDeviceInfo>(LanguageFromEnvironment(config.environment));
        services->urlOpener = std::make_unique<HeadlessUrlOpener>(trace);
    } else {
        services->device = std::make_unique<SystemDeviceInfo>(services->dataFolder, config.environment);
        services->urlOpener = MakeSystemUrlOpener(trace);
    }
    services->vibrator = std::make_unique<TracedVibrator>(trace);
    services->http = std::make_unique<HttpClient>(settings->http, &trace);
    return services;
}

}  // namespace engine
