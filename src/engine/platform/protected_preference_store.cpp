/*
 * Seals each value into one string before handing it to the store underneath, and unseals it on
 * the way back. Set goes through Seal, which turns the value into a type letter and a text and has
 * Tag bind both to the key. Get cuts that string at fixed offsets, recomputes the tag and parses
 * the text only when the tags agree, so Seal and Get must change together. Get and Set share
 * reported_, which limits the warning to one per key until the key is set again.
 */
#include "engine/platform/protected_preference_store.h"

#include <cassert>
#include <charconv>

#include "engine/platform/crypto.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

constexpr const char* TAG = "prefs";
// Stored form: "v1:" + 64 hex digits of the tag + ":" + type letter + value text.
constexpr std::string_view PREFIX = "v1:";
// HMAC-SHA256 yields 32 bytes, hence 64 hex digits; Get finds the type letter and the text by this
// width.
constexpr size_t TAG_HEX = 64;

std::string ValueText(const PreferenceValue& value, char& type) {
    if (const int* number = std::get_if<int>(&value)) {
        type = 'i';
        return std::to_string(*number);
    }
    if (const float* real = std::get_if<float>(&value)) {
        type = 'f';
        char buffer[32];
        // Without a precision, to_chars writes the shortest text that from_chars reads back as the
        // same float, whatever the locale.
        const auto result = std::to_chars(buffer, buffer + sizeof(buffer), *real);
        return std::string(buffer, result.ptr);
    }
    type = 's';
    return std::get<std::string>(value);
}

std::optional<PreferenceValue> ParseValue(char type, std::string_view text) {
    const char* end = text.data() + text.size();
    switch (type) {
        case 'i': {
            int number = 0;
            const auto result = std::from_chars(text.data(), end, number);
            // The whole text must be consumed: "12x" parses as 12 but stops before the end, so it
            // is refused.
            if (result.ec != std::errc() || result.ptr != end) {
                return std::nullopt;
            }
            return PreferenceValue(number);
        }
        case 'f': {
            float real = 0.0f;
            const auto result = std::from_chars(text.data(), end, real);
            if (result.ec != std::errc() || result.ptr != end) {
                return std::nullopt;
            }
            return PreferenceValue(real);
        }
        case 's':
            return PreferenceValue(std::string(text));
        default:
            return std::nullopt;
    }
}

}  // namespace

ProtectedPreferenceStore::ProtectedPreferenceStore(std::unique_ptr<PreferenceStore> storage,
                                                   std::string hmacKey)
    : storage_(std::move(storage)), hmacKey_(std::move(hmacKey)) {
    assert(storage_ != nullptr && "a protected store needs a store underneath");
    assert(!hmacKey_.empty() && "the protected store's key comes from the settings and is never empty");
}

std::string ProtectedPreferenceStore::Tag(std::string_view key, char type, std::string_view text) const {
    // The key's length goes first so that no key/value split can be mistaken for another.
    std::string message = std::to_string(key.size());
    // The colon ends the length digits. Key "gold" holding the int 5 gives the message "4:goldi5".
    message += ':';
    message += key;
    message += type;
    message += text;
    return ToHex(HmacSha256(hmacKey_, message));
}

std::string ProtectedPreferenceStore::Seal(std::string_view key, const PreferenceValue& value) const {
    char type = 's';
    const std::string text = ValueText(value, type);
    std::string sealed(PREFIX);
    sealed += Tag(key, type, text);
    sealed += ':';
    sealed += type;
    sealed += text;
    return sealed;
}

std::optional<PreferenceValue> ProtectedPreferenceStore::Get(std::string_view key) const {
    const std::optional<PreferenceValue> stored = storage_->Get(key);
    if (!stored) {
        return std::nullopt;
    }
    std::optional<PreferenceValue> value;
    // The shortest sealed text is 3 + 64 + 2 = 69 characters, an empty string value. The second
    // colon sits at index 67, the type letter at 68 and the value text from 69. The size test
    // comes first so that these indexes exist.
    if (const auto* sealed = std::get_if<std::string>(&*stored);
        sealed != nullptr && sealed->size() >= PREFIX.size() + TAG_HEX + 2 && sealed->starts_with(PREFIX) &&
        (*sealed)[PREFIX.size() + TAG_HEX] == ':') {
        const std::string_view tag = std::string_view(*sealed).substr(PREFIX.size(), TAG_HEX);
        const char type = (*sealed)[PREFIX.size() + TAG_HEX + 1];
        const std::string_view text = std::string_view(*sealed).substr(PREFIX.size() + TAG_HEX + 2);
        if (ConstantTimeEquals(tag, Tag(key, type, text))) {
            value = ParseValue(type, text);
        }
    }
    // insert reports true only for a key not yet in the set, so repeated reads of a bad entry log
    // one warning.
    if (!value && reported_.insert(std::string(key)).second) {
        Log::Warning(TAG, "the protected preference \"" + std::string(key) +
                              "\" fails its integrity check and is treated as absent");
    }
    return value;
}

void ProtectedPreferenceStore::Set(std::string_view key, PreferenceValue value) {
    // A fresh value ends the old complaint, so a later failure of this key is logged again.
    if (const auto found = reported_.find(key); found != reported_.end()) {
        reported_.erase(found);
    }
    storage_->Set(key, Seal(key, value));
}

void ProtectedPreferenceStore::DeleteKey(std::string_view key) {
    storage_->DeleteKey(key);
}

void ProtectedPreferenceStore::DeleteAll() {
    storage_->DeleteAll();
}

Result<void> ProtectedPreferenceStore::Save() {
    return storage_->Save();
}

}  // namespace engine
