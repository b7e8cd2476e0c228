#include "engine/platform/device_info.h"

#include "engine/platform/crypto.h"

namespace engine {
namespace {

constexpr size_t DEVICE_ID_HEX = 32;

}  // namespace

SystemLanguage LanguageFromEnvironment(const Environment& environment) {
    // LANGUAGE is a list of preferences ("ko:en"); its first entry is the language of messages.
    if (const auto list = environment("LANGUAGE"); list && !list->empty()) {
        const std::string first = list->substr(0, list->find(':'));
        // Without a colon the whole value is used; a value such as ":en" has an empty first entry
        // and falls through to the locale variables.
        if (!first.empty()) return LanguageFromLocale(first);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const auto value = environment(name); value && !value->empty()) {
            return LanguageFromLocale(*value);
        }
    }
    return SystemLanguage::English;
}

std::string HeadlessDeviceInfo::DeviceId() const {
    return ToHex(Sha256("velloway headless device")).substr(0, DEVICE_ID_HEX);
}

}  // namespace engine
