/*
 * Refuses output paths that would overwrite something the run reads or keeps. CheckOutputTargets
 * takes the files and folders named by the options, compares each with the kept places and then
 * the files with each other. CheckPrintedTableTarget does the like for a redirected standard
 * output, which has no path here and is known only by its device and inode. Both return the first
 * conflict they find and write nothing themselves.
 */
#include "app/output_guard.h"

#include <array>
#include <optional>
#include <string_view>
#include <system_error>

#include <sys/stat.h>

namespace app {
namespace {

namespace fs = std::filesystem;

// What the run keeps in its data folder; SQLite's journals and the moved-aside copies share the
// database names as prefixes.
constexpr std::array<std::string_view, 8> DATA_FILE_PREFIXES = {
    "preferences.db", "protected.db",   "velloway.log",     "app_events.jsonl",
    "device_id",      "advertising_id", "velloway.log.old", "velloway.lock"};
// Folders of the data folder whose every file is kept: the local host's requests and the
// promotion's pictures.
constexpr std::array<std::string_view, 3> DATA_SUBFOLDERS = {"local-services", "services", "promotion"};

fs::path Resolved(const fs::path& path) {
    std::error_code error;
    // Follows links in the part of the path that exists and tidies the rest, so an output file not
    // created yet can be compared too. If that fails, the path is only made absolute and cleaned
    // up as text.
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::absolute(path).lexically_normal() : resolved;
}

// An inode number is unique only within its device, so both have to match.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> IdOf(const fs::path& path) {
    struct stat info {};
    // stat follows symbolic links, so a link yields the id of the file it points to. A path that
    // cannot be reached has no id.
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileId{info.st_dev, info.st_ino};
}

// The same file by name after links are followed, or the same file on disk (a hard link).
bool SameFile(const fs::path& a, const fs::path& b) {
    if (Resolved(a) == Resolved(b)) return true;
    const auto first = IdOf(a);
    // The test of first matters: two files that do not exist both have an empty id, and those
    // would compare as equal.
    return first && first == IdOf(b);
}

bool InsideOrEqual(const fs::path& file, const fs::path& folder, bool allowEqual) {
    if (folder.empty()) return false;
    const fs::path resolvedFolder = Resolved(folder);
    const fs::path resolvedFile = Resolved(file);
    auto part = resolvedFile.begin();
    // Compared element by element and not as text, so /data/game2/a does not count as inside
    // /data/game.
    for (const fs::path& element : resolvedFolder) {
        // A trailing slash leaves an empty last element, which must not be matched against the
        // file's path.
        if (element.empty()) continue;
        if (part == resolvedFile.end() || *part != element) return false;
        ++part;
    }
    // The whole folder path matched. For folder /a/b, the file /a/b/c has c left and is inside;
    // /a/b itself has nothing left, and allowEqual decides.
    return part != resolvedFile.end() || allowEqual;
}

bool Inside(const fs::path& file, const fs::path& folder) {
    return InsideOrEqual(file, folder, false);
}

// A hard link elsewhere to a file of `folder` (the folder is small: the game's assets).
std::optional<fs::path> LinkedFileIn(const fs::path& file, const fs::path& folder) {
    const auto id = IdOf(file);
    // A file that does not exist yet cannot be a hard link, so the folder need not be walked.
    if (!id) return std::nullopt;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && IdOf(it->path()) == id) return it->path();
    }
    return std::nullopt;
}

engine::Error Conflict(const OutputFile& output, const std::string& other) {
    return engine::Error{output.option + " " + output.path.string() + " is " + other + "; writing " +
                         (output.option == "--trace" ? "the trace" : "it") +
                         " would destroy it (choose another file)"};
}

// What, if anything, the run reads or keeps at `file`.
std::optional<std::string> KeptUse(const Options& options, const KeptPlaces& places, const fs::path& file) {
    if (options.inputFile && SameFile(file, *options.inputFile)) return "the --input script";
    if (options.settingsFile && SameFile(file, *options.settingsFile)) return "the --settings file";
    if (Inside(file, places.assetsFolder)) return "inside the assets folder " + places.assetsFolder.string();
    if (const auto linked = LinkedFileIn(file, places.assetsFolder))
        return "the file " + linked->string() + " of the assets folder";
    for (const fs::path& folder : {places.dataFolder, places.stateFolder}) {
        if (!Inside(file, folder)) continue;
        // For folder /d and file /d/services/a.txt this is services/a.txt, whose first element is
        // services.
        const fs::path relative = Resolved(file).lexically_relative(Resolved(folder));
        const std::string first = relative.begin()->string();
        for (const std::string_view name : DATA_SUBFOLDERS) {
            // The second test asks for more than one element, so a plain file named services
            // directly in the folder is not taken for something inside that subfolder.
            if (first == name && relative.begin() != --relative.end())
                return "inside " + std::string(name) + "/ of the data folder";
        }
        // The bare file name is tested, so a match counts at any depth below the folder. Testing
        // the prefix also covers names such as preferences.db-wal.
        const std::string name = Resolved(file).filename().string();
        for (const std::string_view prefix : DATA_FILE_PREFIXES) {
            if (name.starts_with(prefix)) return "the saved file " + name + " of the data folder";
        }
    }
    // A link elsewhere to a save still reaches it.
    for (const fs::path& folder : {places.dataFolder, places.stateFolder}) {
        if (folder.empty()) continue;
        for (const std::string_view name : DATA_FILE_PREFIXES) {
            if (SameFile(file, folder / name)) return "the saved file " + std::string(name);
            // A link has a name of its own, so the prefix test above cannot catch it; each
            // possible side file is spelt out and compared by identity instead. Names that do not
            // exist have no id and match only by path.
            for (const char* suffix : {"-wal", "-shm", "-journal"}) {
                if (SameFile(file, folder / (std::string(name) + suffix)))
                    return "the saved file " + std::string(name) + suffix;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<OutputFile> OutputFiles(const Options& options) {
    std::vector<OutputFile> files;
    if (options.traceFile) files.push_back({"--trace", *options.traceFile});
    // Each screenshot request adds an entry, so two shots into the same file are found as a
    // conflict between outputs.
    for (const ScreenshotRequest& shot : options.screenshots) files.push_back({"--screenshot", shot.file});
    if (options.recordLevel) files.push_back({"--record-level", *options.recordLevel});
    if (options.recordInput) files.push_back({"--record-input", *options.recordInput});
    if (options.pipelineStatesOut) files.push_back({"--pipeline-states-out", *options.pipelineStatesOut});
    return files;
}

engine::Result<void> CheckOutputTargets(const Options& options, const KeptPlaces& places) {
    const std::vector<OutputFile> files = OutputFiles(options);
    for (size_t i = 0; i < files.size(); ++i) {
        if (auto use = KeptUse(options, places, files[i].path)) return Conflict(files[i], *use);
        std::error_code error;
        if (fs::is_directory(files[i].path, error)) return Conflict(files[i], "a folder");
        // Looking only at earlier entries tests each pair once and never a file against itself: of
        // three files the pairs are 1-0, 2-0 and 2-1.
        for (size_t j = 0; j < i; ++j) {
            if (SameFile(files[i].path, files[j].path))
                return Conflict(files[i],
                                "also the file of " + files[j].option + " " + files[j].path.string());
        }
    }
    std::vector<OutputFile> folders;
    if (options.editorOut) folders.push_back({"--editor-out", *options.editorOut});
    if (options.outDir) folders.push_back({"--out-dir", *options.outDir});
    for (const OutputFile& folder : folders) {
        // Unlike an output file, a folder may be the assets folder itself, so equality is refused
        // as well.
        if (InsideOrEqual(folder.path, places.assetsFolder, true))
            return Conflict(folder, "inside the assets folder " + places.assetsFolder.string());
        std::error_code error;
        // A plain file in the way is the editor's to report when it saves; a kept one is refused.
        if (fs::exists(folder.path, error) && !fs::is_directory(folder.path, error)) {
            if (auto use = KeptUse(options, places, folder.path)) return Conflict(folder, *use);
        }
        for (const OutputFile& file : files) {
            // Only JSON files clash with the saved maps: with --editor-out /maps, a trace to
            // /maps/t.json is refused and one to /maps/t.txt is accepted.
            if (folder.option == "--editor-out" && Inside(file.path, folder.path) &&
                Resolved(file.path).extension() == ".json")
                return Conflict(file, "inside the --editor-out folder, where maps are saved");
        }
    }
    return {};
}

engine::Result<void> CheckPrintedTableTarget(int outputDescriptor, const KeptPlaces& places,
                                             const fs::path& mapsFolder) {
    struct stat info {};
    // A terminal or a pipe holds no file that printing could destroy, so only a regular file is
    // looked at further.
    if (::fstat(outputDescriptor, &info) != 0 || !S_ISREG(info.st_mode)) return {};
    const FileId output{info.st_dev, info.st_ino};
    auto refuse = [](const std::string& what) {
        return engine::Error{"the standard output of --gather-maps is " + what +
                             "; print the table into another file"};
    };
    std::error_code error;
    for (const fs::path& folder : {places.assetsFolder, mapsFolder}) {
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            // Comparing ids also finds a file that was reached through a link under another name.
            if (it->is_regular_file(error) && IdOf(it->path()) == output) return refuse(it->path().string());
        }
        error.clear();
    }
    for (const fs::path& folder : {places.dataFolder, places.stateFolder}) {
        if (folder.empty()) continue;
        for (const std::string_view name : DATA_FILE_PREFIXES) {
            // A save that does not exist has an empty id, which never equals that of the output.
            if (IdOf(folder / name) == output) return refuse("the saved file " + std::string(name));
        }
    }
    return {};
}

}  // namespace app
