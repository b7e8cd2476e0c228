#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"
#include "engine/platform/environment.h"

namespace engine {

// Settings as the platform loads them: a flat schema of texts, merged from layers in this order,
// each overriding the one before:
//   1. the schema's defaults,
//   2. the base file (the assets' settings.json),
//   3. environment variables VELLOWAY_<KEY>, the JSON key in upper case
//      (GameServerURL -> VELLOWAY_GAMESERVERURL, AdMob_BannerID -> VELLOWAY_ADMOB_BANNERID),
//   4. the override file (the most explicit choice wins).
// Files are flat JSON objects of texts; a file may give only some keys, and an unknown key is an
// error so that a typo is not silently ignored. The game owns the schema and its checks; this
// header owns the layers, the length limits and the masking of secrets.
struct SettingsSources {
    std::filesystem::path baseFile;
    std::optional<std::filesystem::path> overrideFile;
    Environment environment;
};

// What a setting holds, which bounds how long its text may be.
enum class SettingKind { Id, Address, Key };

// The longest text a setting of `kind` may hold.
std::size_t MaxSettingLength(SettingKind kind);

// One setting of the schema `T`: its JSON key, the member holding its text, what it holds and
// whether it is a secret (never shown, and redacted from the log and the trace). For a secret that
// carries a public part, `secretPart` picks out the part to redact.
template <class T>
struct SettingField {
    const char* key;
    std::string T::*member;
    SettingKind kind = SettingKind::Id;
    bool secret = false;
    std::string (*secretPart)(const std::string& value) = nullptr;
};

// A setting whose value is refused, and why ("must end with \"/\"").
struct SettingProblem {
    std::string key;
    std::string message;
};

// "VELLOWAY_" followed by the key in upper case.
std::string SettingsEnvironmentName(std::string_view key);

// Where one key's text lives while the layers are merged.
struct SettingSlot {
    const char* key;
    std::string* text;
};

// Merges the layers into the slots, remembering where each key came from ("settings file X",
// "environment variable Y"). The error names the file and the key.
Result<void> MergeSettingLayers(const SettingsSources& sources, std::span<const SettingSlot> slots,
                                std::map<std::string, std::string>& origins);

// "setting \"KEY\" MESSAGE", with " (from ORIGIN)" after the key when `origin` is given.
std::string DescribeSettingProblem(const SettingProblem& problem,
                                   std::optional<std::string_view> origin = {});

template <class T>
std::vector<SettingSlot> SettingSlots(std::span<const SettingField<T>> fields, T& settings) {
    std::vector<SettingSlot> slots;
    slots.reserve(fields.size());
    for (const SettingField<T>& field : fields) {
        slots.push_back({field.key, &(settings.*(field.member))});
    }
    return slots;
}

// The first setting longer than its kind allows.
template <class T>
std::optional<SettingProblem> FindLengthProblem(std::span<const SettingField<T>> fields, const T& settings) {
    for (const SettingField<T>& field : fields) {
        const std::size_t limit = MaxSettingLength(field.kind);
        const std::size_t length = (settings.*(field.member)).size();
        if (length > limit) {
            return SettingProblem{field.key, "is " + std::to_string(length) + " characters long; at most " +
                                                 std::to_string(limit) + " are allowed"};
        }
    }
    return std::nullopt;
}

// Starts from `T`'s defaults, merges the layers and checks the result once with `findProblem`. The
// error names the key and where its value came from (or "the built-in default").
template <class T, class FindProblem>
Result<T> LoadLayeredSettings(std::span<const SettingField<T>> fields, const SettingsSources& sources,
                              FindProblem findProblem) {
    T settings;
    std::map<std::string, std::string> origins;
    if (auto merged = MergeSettingLayers(sources, SettingSlots(fields, settings), origins); !merged) {
        return Error{merged.error()};
    }
    if (const std::optional<SettingProblem> problem = findProblem(settings)) {
        const auto origin = origins.find(problem->key);
        return Error{DescribeSettingProblem(
            *problem, origin != origins.end() ? std::string_view(origin->second) : "the built-in default")};
    }
    return settings;
}

// One "Key = value" line per setting, secrets shown as "<hidden>" (or "" when empty).
template <class T>
std::string DescribeSettings(std::span<const SettingField<T>> fields, const T& settings) {
    std::string text;
    for (const SettingField<T>& field : fields) {
        const std::string& value = settings.*(field.member);
        text += field.key;
        text += " = ";
        text += field.secret && !value.empty() ? "<hidden>" : "\"" + value + "\"";
        text += '\n';
    }
    return text;
}

// The non-empty secret values (or their secret parts), for redaction.
template <class T>
std::vector<std::string> SecretSettingValues(std::span<const SettingField<T>> fields, const T& settings) {
    std::vector<std::string> secrets;
    for (const SettingField<T>& field : fields) {
        const std::string& value = settings.*(field.member);
        if (!field.secret || value.empty()) continue;
        secrets.push_back(field.secretPart != nullptr ? field.secretPart(value) : value);
    }
    return secrets;
}

}  // namespace engine
