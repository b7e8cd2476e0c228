/*
 * Merges setting texts from a base file, the environment and an optional override file into slots
 * that point at the caller's strings. Each layer writes straight over the one before and records
 * its source in origins, so an error message can later name the last writer. A failed merge leaves
 * earlier writes in place, so the caller must discard the settings then.
 */
#include "engine/platform/layered_settings.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/json_text.h"

namespace engine {
namespace {

// The limits count bytes, and a text exactly at its limit passes.
constexpr std::size_t MAX_ADDRESS_LENGTH = 2048;
constexpr std::size_t MAX_KEY_LENGTH = 4096;
// Ids and names are short; this only keeps a pasted blob from travelling into every request.
constexpr std::size_t MAX_ID_LENGTH = 256;

// The match is case-sensitive: "gameserverurl" in a file does not find the slot "GameServerURL"
// and is refused as unknown.
const SettingSlot* FindSlot(std::span<const SettingSlot> slots, std::string_view key) {
    for (const SettingSlot& slot : slots) {
        if (key == slot.key) {
            return &slot;
        }
    }
    return nullptr;
}

// Reads one settings file into the slots, remembering where each key came from.
Result<void> MergeFile(const std::filesystem::path& file, std::span<const SettingSlot> slots,
                       std::map<std::string, std::string>& origins) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Error{"settings file not found or unreadable: " + file.string()};
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = ParseJsonText(text.str(), "settings file " + file.string());
    if (!parsed) {
        return Error{parsed.error()};
    }
    const nlohmann::json& json = *parsed;
    if (!json.is_object()) {
        return Error{"settings file " + file.string() + " must hold one JSON object"};
    }
    for (const auto& [key, value] : json.items()) {
        const SettingSlot* slot = FindSlot(slots, key);
        if (slot == nullptr) {
            return Error{"settings file " + file.string() + ": unknown key \"" + key + "\""};
        }
        if (!value.is_string()) {
            return Error{"settings file " + file.string() + ": \"" + key + "\" must be a text"};
        }
        *slot->text = value.get<std::string>();
        origins[key] = "settings file " + file.string();
    }
    return {};
}

}  // namespace

std::size_t MaxSettingLength(SettingKind kind) {
    switch (kind) {
        case SettingKind::Address:
            return MAX_ADDRESS_LENGTH;
        case SettingKind::Key:
            return MAX_KEY_LENGTH;
        case SettingKind::Id:
            break;
    }
    return MAX_ID_LENGTH;
}

// Keys that differ only in case would share one variable.
std::string SettingsEnvironmentName(std::string_view key) {
    std::string name = "VELLOWAY_";
    for (const char c : key) {
        // toupper is undefined for a negative char, hence the cast to unsigned char first.
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

Result<void> MergeSettingLayers(const SettingsSources& sources, std::span<const SettingSlot> slots,
                                std::map<std::string, std::string>& origins) {
    if (auto merged = MergeFile(sources.baseFile, slots, origins); !merged) {
        return merged;
    }
    // Calling an empty std::function throws, so sources without an environment skip this layer.
    if (sources.environment) {
        for (const SettingSlot& slot : slots) {
            const std::string name = SettingsEnvironmentName(slot.key);
            // A variable that is set but empty still counts and replaces the text with an empty
            // one.
            if (const auto value = sources.environment(name)) {
                *slot.text = *value;
                origins[slot.key] = "environment variable " + name;
            }
        }
    }
    if (sources.overrideFile) {
        return MergeFile(*sources.overrideFile, slots, origins);
    }
    return {};
}

// Key GameServerURL, message "is empty" and origin "environment variable VELLOWAY_GAMESERVERURL"
// give: setting "GameServerURL" (from environment variable VELLOWAY_GAMESERVERURL) is empty.
std::string DescribeSettingProblem(const SettingProblem& problem, std::optional<std::string_view> origin) {
    std::string text = "setting \"" + problem.key + "\" ";
    if (origin) {
        text += "(from " + std::string(*origin) + ") ";
    }
    return text + problem.message;
}

}  // namespace engine
