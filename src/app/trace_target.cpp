/*
 * Refuses a trace path that would overwrite a file the run needs. Paths are compared after links
 * are resolved, and then by identity on disk, so another spelling of the same file is caught too.
 * The assets folder is closed to the trace entirely, the data folder just for the known names.
 * Nothing is opened or changed here, so the check has to come before the trace is opened.
 */
#include "app/trace_target.h"

#include <array>
#include <string_view>
#include <system_error>

namespace app {
namespace {

namespace fs = std::filesystem;

// What the run keeps in its data folder; SQLite's journals and the moved-aside copies share the
// database names as prefixes.
constexpr std::array<std::string_view, 7> DATA_FILE_PREFIXES = {
    "preferences.db", "protected.db",   "velloway.log",    "app_events.jsonl",
    "device_id",      "advertising_id", "velloway.log.old"};

fs::path Resolved(const fs::path& path) {
    std::error_code error;
    // weakly_canonical resolves the part of the path that exists and keeps the rest, which suits a
    // trace file not created yet.
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::absolute(path).lexically_normal() : resolved;
}

// The same file by name after links are followed, or the same file on disk (a hard link).
bool SameFile(const fs::path& a, const fs::path& b) {
    if (Resolved(a) == Resolved(b)) return true;
    std::error_code error;
    // equivalent reports an error when the files cannot be compared, for example when neither
    // exists; that counts as different.
    return fs::equivalent(a, b, error) && !error;
}

// Compares whole path elements, not text: /data/assets2/x is not inside /data/assets, though the
// strings share a beginning.
bool Inside(const fs::path& file, const fs::path& folder) {
    const fs::path resolvedFolder = Resolved(folder);
    const fs::path resolvedFile = Resolved(file);
    auto part = resolvedFile.begin();
    for (const fs::path& element : resolvedFolder) {
        // A trailing slash on the folder yields an empty last element, which would match nothing.
        if (element.empty()) continue;
        if (part == resolvedFile.end() || *part != element) return false;
        ++part;
    }
    // Something must be left over, so the folder is not inside itself.
    return part != resolvedFile.end();
}

engine::Error Conflict(const fs::path& trace, const std::string& other) {
    return engine::Error{"--trace " + trace.string() + " is " + other +
                         "; writing the trace would destroy it (choose another file)"};
}

}  // namespace

engine::Result<void> CheckTraceTarget(const Options& options, const fs::path& assetsFolder,
                                      const fs::path& dataFolder) {
    if (!options.traceFile) return {};
    const fs::path& trace = *options.traceFile;
    if (options.inputFile && SameFile(trace, *options.inputFile))
        return Conflict(trace, "the --input script");
    if (options.settingsFile && SameFile(trace, *options.settingsFile)) {
        return Conflict(trace, "the --settings file");
    }
    if (Inside(trace, assetsFolder))
        return Conflict(trace, "inside the assets folder " + assetsFolder.string());
    if (Inside(trace, dataFolder)) {
        // The resolved name is tested, so a link is judged by its target. "preferences.db-wal" is
        // refused through the prefix "preferences.db"; "trace.jsonl" passes.
        const std::string name = Resolved(trace).filename().string();
        for (const std::string_view prefix : DATA_FILE_PREFIXES) {
            if (name.starts_with(prefix))
                return Conflict(trace, "the saved file " + name + " of the data folder");
        }
    }
    // A link elsewhere to a save still reaches it.
    for (const std::string_view name : DATA_FILE_PREFIXES) {
        if (SameFile(trace, dataFolder / name)) return Conflict(trace, "the saved file " + std::string(name));
    }
    return {};
}

}  // namespace app
