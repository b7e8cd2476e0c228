/*
 * Finds the service host's shared library on disk, opens it, looks up its two entry points and
 * compares interface versions before asking it to start. Each step depends on the one before and
 * returns its own error, so nothing in the module is called until both functions have been found.
 */
#include "tools/local_services.h"

#include <system_error>

#include "engine/platform/shared_library.h"

namespace tools {
namespace {

// The places the module is looked for, nearest first: a build keeps it beside the game (its
// tests one folder below), a package in libexec.
std::vector<std::filesystem::path> ModuleCandidates() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without a readable link the program's folder is unknown, so the bare file name is tried,
    // which is then looked up in the current directory.
    if (error) return {LOCAL_SERVICES_MODULE};
    const std::filesystem::path folder = program.parent_path();
    return {folder / LOCAL_SERVICES_MODULE, folder.parent_path() / LOCAL_SERVICES_MODULE,
            folder.parent_path() / "libexec" / "velloway" / LOCAL_SERVICES_MODULE};
}

}  // namespace

engine::Result<std::unique_ptr<LocalServices>> StartLocalServices(const LocalServicesOptions& options) {
    std::filesystem::path found;
    for (const std::filesystem::path& candidate : ModuleCandidates()) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            found = candidate;
            break;
        }
    }
    if (found.empty()) {
        return engine::Error{std::string("cannot find ") + LOCAL_SERVICES_MODULE +
                             " beside the game or in its libexec folder"};
    }
    auto module = engine::SharedLibrary::Open(found.string());
    if (!module) return engine::Error{module.error()};
    LocalServicesInterfaceFunction interfaceVersion = nullptr;
    StartLocalServicesFunction start = nullptr;
    module->Resolve("velloway_local_services_interface", interfaceVersion);
    module->Resolve("velloway_start_local_services", start);
    // One check covers both lookups, and it has to come before either pointer is called.
    if (auto complete = module->MissingError(); !complete) return engine::Error{complete.error()};
    if (const int version = interfaceVersion(); version != LOCAL_SERVICES_INTERFACE) {
        return engine::Error{found.string() + " speaks version " + std::to_string(version) +
                             " of the local services' calls, the game version " +
                             std::to_string(LOCAL_SERVICES_INTERFACE) + ": it is from another build"};
    }
    // The entry point returns void and reports through this argument. Starting it as an error
    // means a module that leaves it untouched counts as a failure, not as a null success.
    engine::Result<std::unique_ptr<LocalServices>> started = engine::Error{"the module did not answer"};
    start(options, started);
    return started;
}

}  // namespace tools
