/*
 * Keeps the single set of platform hooks the core code calls through, filled at first use with
 * defaults that need no device: files come from the assets folder, while the clock, device id and
 * language are fixed. Callers get a mutable reference, so they can replace single hooks. A back
 * key is first offered to the ad hook, and otherwise left as a flag that the game manager picks up
 * on its physics step.
 */
#include "core/platform/core_services.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/log.h"
#include "core/popup/popup_manager.h"
#include "core/ui/attribution.h"
#include "engine/audio/headless_sound_player.h"
#include "engine/canvas/ui_input.h"
#include "engine/engine.h"
#include "engine/platform/assets.h"

namespace core {
namespace {

// Binary mode keeps line endings as stored. A file that cannot be opened gives nothing, while an
// empty one gives an empty string.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Asset names are plain relative names, so that no name can reach outside the assets folder.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    // Whole path parts are compared, so "a/../b" is refused while "a..b" and the subfolder name
    // "a/b" pass.
    for (const auto& part : std::filesystem::path(name)) {
        if (part == ".." || part == ".") return false;
    }
    return true;
}

// Looked up on each call rather than captured, since the hooks can be made before an engine exists
// and outlive it.
engine::UiInput* CurrentUiInput() {
    return engine::Engine::HasCurrent() ? engine::UiInput::Find(engine::Engine::Current()) : nullptr;
}

CoreServices MakeDefaults() {
    CoreServices services;
    const std::filesystem::path folder = engine::DefaultAssetsFolder();
    // The folder is captured by value because the hook outlives this function. "CommonValueDB"
    // becomes data/CommonValueDB.json, whereas loadTextAsset takes the full file name.
    services.loadDataAsset = [folder](std::string_view name) -> engine::Result<std::string> {
        if (!IsPlainName(name)) return engine::Error{"bad data asset name \"" + std::string(name) + "\""};
        const std::filesystem::path file = folder / "data" / (std::string(name) + ".json");
        auto text = ReadFile(file);
        if (!text)
            return engine::Error{"data asset \"" + std::string(name) + "\" not found (" + file.string() +
                                 ")"};
        return std::move(*text);
    };
    services.loadTextAsset = [folder](std::string_view name) -> std::optional<std::string> {
        if (!IsPlainName(name)) return std::nullopt;
        return ReadFile(folder / std::string(name));
    };
    services.soundPlayer = std::make_shared<engine::HeadlessSoundPlayer>(engine::SoundBank::NamesOnly());
    services.platformDeviceId = [] { return std::string("headless-device"); };
    services.systemLanguage = [] { return SystemLanguage::English; };
    // Drops the callback uncalled, so a requester gets no answer under the defaults.
    services.requestAdvertisingId = [](AdvertisingIdCallback) {};
    services.localNow = [] { return LocalDateTime{}; };
    services.utcNowUnixSeconds = [] { return std::int64_t{0}; };
    services.openUrl = [](std::string_view) {};
    services.warmUpShaders = [] {};
    services.releaseUnusedAssets = [] {};
    services.initAppEvents = [] {};
    services.attribution = std::make_shared<LocalAttribution>();
    services.uiInput.isPresent = [] { return CurrentUiInput() != nullptr; };
    services.uiInput.setEnabled = [](bool enabled) {
        if (engine::UiInput* input = CurrentUiInput()) input->SetEnabled(enabled);
    };
    return services;
}

}  // namespace

CoreServices& Services() {
    static CoreServices services = MakeDefaults();
    return services;
}

void ResetServices() {
    // Assigns into the same object, so references from Services() stay valid, but raw pointers
    // taken from its shared members may not.
    Services() = MakeDefaults();
}

void ReportBackKey() {
    CoreServices& services = Services();
    // The hook is tested first because it may be unset; a true result means the ad used the key
    // and the game must not quit.
    if (services.adNetwork.takeBackKey && services.adNetwork.takeBackKey()) {
        Log(LogLevel::Info, "back key", "taken by the full-screen ad");
        return;
    }
    // Open popups do not take it: the back key quits the game at once, whatever is open. Only a
    // full-screen ad, which on a phone is an activity of its own in front of the game, sees it first.
    services.backKeyPressed = true;
}

}  // namespace core
