/*
 * Turns a locale text into a language, and a language into a font family or a table of texts. Both
 * parsers work on JSON objects, return an error instead of a partly filled result, and treat
 * absent entries as unset. The language's name is the link between the enumeration and the blocks
 * of the strings file.
 */
#include "core/text/localizing_strings.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/base/json_text.h"

namespace core {

namespace {

// Going through unsigned char matters: tolower is undefined for negative values, which a plain
// char can hold for bytes above 127.
std::string Lowercase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The callers look fields up by name, so any other top-level JSON value, such as an array, is
// turned into an error here.
engine::Result<nlohmann::json> ParseObject(std::string_view text, std::string_view what) {
    auto root = engine::ParseJsonText(text, what);
    if (!root) return engine::Error{root.error()};
    if (!root->is_object()) return engine::Error{std::string(what) + ": the top level is not a JSON object"};
    return root;
}

}  // namespace

// Compares in lower case after cutting the encoding and modifier. "ko_KR.UTF-8" becomes "ko_kr",
// whose language part "ko" gives Korean; "C.UTF-8" becomes "c" and gives Unknown. A real language
// outside the list gives Other.
SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    const std::string lower = Lowercase(locale.substr(0, locale.find_first_of(".@")));
    if (lower.empty() || lower == "c" || lower == "posix") return SystemLanguage::Unknown;
    const std::string language = lower.substr(0, lower.find_first_of("_-"));
    if (language == "en") return SystemLanguage::English;
    if (language == "ja") return SystemLanguage::Japanese;
    if (language == "ko") return SystemLanguage::Korean;
    if (language == "zh") {
        // The script or the region decides: "zh-Hant-TW" matches by "hant", "zh_HK" by its ending.
        // The test uses the whole lowered text, since the language part holds only "zh".
        if (lower.find("hant") != std::string::npos || lower.ends_with("tw") || lower.ends_with("hk") ||
            lower.ends_with("mo")) {
            return SystemLanguage::ChineseTraditional;
        }
        if (lower.find("hans") != std::string::npos || lower.ends_with("cn") || lower.ends_with("sg")) {
            return SystemLanguage::ChineseSimplified;
        }
        // Plain "zh", or a region not listed above, stays the general Chinese.
        return SystemLanguage::Chinese;
    }
    return SystemLanguage::Other;
}

// These spellings are also the block names looked up in the strings file, so changing one here
// stops its block from being found.
std::string_view SystemLanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::Chinese:
            return "Chinese";
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case SystemLanguage::Japanese:
            return "Japanese";
        case SystemLanguage::Korean:
            return "Korean";
        case SystemLanguage::Other:
            return "Other";
        case SystemLanguage::Unknown:
            break;
    }
    return "Unknown";
}

LanguageFont ChooseLanguageFont(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
        case SystemLanguage::Japanese:
            return LanguageFont::Japanese;
        case SystemLanguage::Korean:
            return LanguageFont::Korean;
        default:
            return LanguageFont::Keep;
    }
}

// Two cases give nothing: a language that keeps the label's font, and a family left empty. English
// therefore gets nothing even when FontDefault is set.
std::optional<std::string> LanguageFonts::FontFor(SystemLanguage language) const {
    const std::string* font = nullptr;
    switch (ChooseLanguageFont(language)) {
        case LanguageFont::Japanese:
            font = &FontJapanese;
            break;
        case LanguageFont::Korean:
            font = &FontKorean;
            break;
        case LanguageFont::Keep:
            break;
    }
    if (font == nullptr || font->empty()) return std::nullopt;
    return *font;
}

engine::Result<LanguageFonts> LanguageFonts::Parse(std::string_view text) {
    auto root = ParseObject(text, "fonts");
    if (!root) return engine::Error{root.error()};
    LanguageFonts fonts;
    // Pairs each field name with the member it fills, so a new font needs one more row here. The
    // pointers refer to the local result, which is returned only if no field fails.
    const std::pair<const char*, std::string*> fields[] = {{"FontDefault", &fonts.FontDefault},
                                                           {"FontJapanese", &fonts.FontJapanese},
                                                           {"FontKorean", &fonts.FontKorean}};
    for (const auto& [name, target] : fields) {
        const auto found = root->find(name);
        if (found == root->end()) continue;
        // A field that is present but null also ends here; only an absent one counts as unset.
        if (!found->is_string())
            return engine::Error{std::string("fonts: field \"") + name + "\" is not a text"};
        *target = found->get<std::string>();
    }
    return fonts;
}

// The map's std::less<> comparator lets the view be searched for without building a string.
std::string LocalizingStringTable::GetLangValue(std::string_view key) const {
    const auto found = dicStringByKey_.find(key);
    return found == dicStringByKey_.end() ? std::string() : found->second;
}

void LocalizingStringTable::Set(std::string key, std::string text) {
    // A key that is already present has its text replaced.
    dicStringByKey_[std::move(key)] = std::move(text);
}

engine::Result<LocalizingStringTable> LocalizingStringTable::Parse(std::string_view text,
                                                                   SystemLanguage language) {
    auto root = ParseObject(text, "strings");
    if (!root) return engine::Error{root.error()};
    LocalizingStringTable table;
    // The name must match exactly: a ChineseSimplified device does not fall back to a "Chinese"
    // block. Blocks of other languages are not checked.
    const auto block = root->find(std::string(SystemLanguageName(language)));
    if (block == root->end()) return table;
    if (!block->is_object()) {
        return engine::Error{"strings: \"" + std::string(SystemLanguageName(language)) +
                             "\" is not a JSON object"};
    }
    for (const auto& [key, value] : block->items()) {
        // One value that is not a text rejects the whole table, and the error names its language
        // and key.
        if (!value.is_string()) {
            return engine::Error{"strings: \"" + std::string(SystemLanguageName(language)) + "\", key \"" +
                                 key + "\" is not a text"};
        }
        table.Set(key, value.get<std::string>());
    }
    return table;
}

}  // namespace core
