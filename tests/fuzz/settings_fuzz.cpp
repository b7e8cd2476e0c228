// The settings: a JSON file of texts, and the same checks on values from environment variables.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/config/settings.h"
#include "fuzz_input.h"

namespace {

std::filesystem::path SettingsFile() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("velloway-settings-fuzz-" + std::to_string(::getpid()) + ".json");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    {
        std::ofstream out(SettingsFile(), std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // The file as the base; each line of it also stands as the value of one environment variable, so
    // every key's check meets arbitrary text.
    (void)core::LoadSettings(engine::SettingsSources{SettingsFile(), std::nullopt, nullptr});
    const auto lines = fuzz::Lines(text);
    const auto keys = core::SettingsKeys();
    std::map<std::string, std::string, std::less<>> variables;
    for (size_t i = 0; i < lines.size() && i < keys.size(); ++i) {
        variables[engine::SettingsEnvironmentName(keys[i])] = std::string(lines[i]);
    }
    const std::filesystem::path base = SettingsFile().string() + ".base";
    static const bool written = [&] {
        std::ofstream(base)
            << R"({"crk": "fuzz-cipher-key-text", "ProtectedStoreKey": "a protected store key"})";
        return true;
    }();
    (void)written;
    auto settings =
        core::LoadSettings(engine::SettingsSources{base, std::nullopt, engine::FixedEnvironment(variables)});
    if (settings) (void)settings->Describe();
    return 0;
}
