/*
 * Command-line program that starts the service host, prints the settings that point the game at it
 * and runs until it is interrupted. Bad arguments exit with 2, a failed start with 1. The main
 * thread only waits for the stop flag, while requests are handled and printed by the server's
 * threads.
 */
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>

#include "engine/platform/data_folder.h"
#include "engine/platform/environment.h"
#include "tools/service_host/service_host.h"
#include "tools/service_host/service_host_options.h"

namespace {

// The type a signal handler may portably write; volatile makes the waiting loop read it again each
// time.
volatile std::sig_atomic_t stopRequested = 0;

// Only sets the flag, because joining threads is not allowed inside a signal handler; main does
// the stopping.
void RequestStop(int) {
    stopRequested = 1;
}

}  // namespace

int main(int argc, char** argv) {
    auto command = tools::ParseServiceHostArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!command) {
        std::cerr << "velloway-services: " << command.error() << "\nTry 'velloway-services --help'.\n";
        return 2;
    }
    if (command->help) {
        std::cout << tools::ServiceHostHelp();
        return 0;
    }
    tools::ServiceHostOptions options = command->options;
    if (options.dataDir.empty()) {
        auto folder = engine::ResolveDataFolder(std::nullopt, engine::SystemEnvironment());
        if (!folder) {
            std::cerr << "velloway-services: " << folder.error() << "\n";
            return 1;
        }
        options.dataDir = *folder / "services";
    }
    // Static, so the lambda can use it without a capture.
    static std::mutex printing;
    options.printLine = [](std::string_view line) {
        std::lock_guard lock(printing);
        std::cout << line << std::endl;
    };
    auto host = tools::ServiceHost::Start(std::move(options));
    if (!host) {
        std::cerr << "velloway-services: " << host.error() << "\n";
        return 1;
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    {
        // Requests may already arrive, and the lock keeps their lines out of the middle of the
        // settings block.
        std::lock_guard lock(printing);
        std::cout << "velloway-services listening on " << (*host)->Address() << "\n"
                  << "requests are kept in " << (*host)->Requests().File().string() << "\n"
                  << "settings for the game (a --settings file):\n{\n";
        const auto settings = (*host)->GameSettings();
        size_t i = 0;
        for (const auto& [key, value] : settings) {
            // JSON allows no trailing comma, so with six settings the first five lines get one.
            std::cout << "  \"" << key << "\": \"" << value << "\"" << (++i < settings.size() ? "," : "")
                      << "\n";
        }
        std::cout << "}" << std::endl;
    }
    while (stopRequested == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    (*host)->Stop();
    return 0;
}
