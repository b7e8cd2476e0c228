/*
 * Maps a locale text such as "ko_KR.UTF-8" to a SystemLanguage, and a SystemLanguage to its name.
 * LanguageFromLocale cuts the text down to its language code, leaves Chinese to ChineseVariant,
 * and looks other codes up in ENTRIES and then in ALIASES; a code found in neither is Unknown.
 * SystemLanguageName scans the same ENTRIES, and with only constant tables shared, no call affects
 * another.
 */
#include "engine/platform/system_language.h"

#include <array>
#include <string>
#include <utility>

namespace engine {
namespace {

struct Entry {
    SystemLanguage language;
    std::string_view name;
    std::string_view code;  // ISO 639-1, empty where a region decides
};

// The size must equal the number of rows, since missing rows would become zeroed entries. The two
// Chinese variants have no code because ChineseVariant chooses them.
constexpr std::array<Entry, 43> ENTRIES = {{
    {SystemLanguage::Unknown, "Unknown", ""},
    {SystemLanguage::Afrikaans, "Afrikaans", "af"},
    {SystemLanguage::Arabic, "Arabic", "ar"},
    {SystemLanguage::Basque, "Basque", "eu"},
    {SystemLanguage::Belarusian, "Belarusian", "be"},
    {SystemLanguage::Bulgarian, "Bulgarian", "bg"},
    {SystemLanguage::Catalan, "Catalan", "ca"},
    {SystemLanguage::Chinese, "Chinese", "zh"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", ""},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", ""},
    {SystemLanguage::Czech, "Czech", "cs"},
    {SystemLanguage::Danish, "Danish", "da"},
    {SystemLanguage::Dutch, "Dutch", "nl"},
    {SystemLanguage::English, "English", "en"},
    {SystemLanguage::Estonian, "Estonian", "et"},
    {SystemLanguage::Faroese, "Faroese", "fo"},
    {SystemLanguage::Finnish, "Finnish", "fi"},
    {SystemLanguage::French, "French", "fr"},
    {SystemLanguage::German, "German", "de"},
    {SystemLanguage::Greek, "Greek", "el"},
    {SystemLanguage::Hebrew, "Hebrew", "he"},
    {SystemLanguage::Hungarian, "Hungarian", "hu"},
    {SystemLanguage::Icelandic, "Icelandic", "is"},
    {SystemLanguage::Indonesian, "Indonesian", "id"},
    {SystemLanguage::Italian, "Italian", "it"},
    {SystemLanguage::Japanese, "Japanese", "ja"},
    {SystemLanguage::Korean, "Korean", "ko"},
    {SystemLanguage::Latvian, "Latvian", "lv"},
    {SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    {SystemLanguage::Norwegian, "Norwegian", "no"},
    {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"},
    {SystemLanguage::Romanian, "Romanian", "ro"},
    {SystemLanguage::Russian, "Russian", "ru"},
    {SystemLanguage::SerboCroatian, "SerboCroatian", "sh"},
    {SystemLanguage::Slovak, "Slovak", "sk"},
    {SystemLanguage::Slovenian, "Slovenian", "sl"},
    {SystemLanguage::Spanish, "Spanish", "es"},
    {SystemLanguage::Swedish, "Swedish", "sv"},
    {SystemLanguage::Thai, "Thai", "th"},
    {SystemLanguage::Turkish, "Turkish", "tr"},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    {SystemLanguage::Vietnamese, "Vietnamese", "vi"},
}};

// Other codes that name one of the languages above.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 7> ALIASES = {{
    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},
    {"iw", SystemLanguage::Hebrew},
    {"in", SystemLanguage::Indonesian},
    {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian},
}};

// Changes only A to Z, whatever the process locale is, so codes compare the same way everywhere.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// Searches for region and script marks anywhere in the rest, so "TW" and "Hant-TW" both give
// ChineseTraditional. An empty rest, or one without a known mark, gives plain Chinese.
SystemLanguage ChineseVariant(std::string_view rest) {
    const std::string lower = Lower(rest);
    for (std::string_view traditional : {"tw", "hk", "mo", "hant"}) {
        if (lower.find(traditional) != std::string::npos) {
            return SystemLanguage::ChineseTraditional;
        }
    }
    for (std::string_view simplified : {"cn", "sg", "hans"}) {
        if (lower.find(simplified) != std::string::npos) {
            return SystemLanguage::ChineseSimplified;
        }
    }
    return SystemLanguage::Chinese;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    for (const Entry& entry : ENTRIES) {
        if (entry.language == language) {
            return entry.name;
        }
    }
    // Reached by a value without a row in the table, such as a number cast to the enum.
    return "Unknown";
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // Drop the encoding and modifier: "pt_BR.UTF-8@euro" -> "pt_BR".
    locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
    if (locale == "C" || locale == "POSIX") {
        return SystemLanguage::English;
    }
    // "pt_BR" splits at 2 into "pt" and "BR"; "ko" has no separator, so all of it is the code.
    const size_t split = std::min(locale.find('_'), locale.find('-'));
    const std::string code = Lower(locale.substr(0, split));
    // Without this test npos + 1 would wrap to 0 and rest would be the whole locale.
    const std::string_view rest =
        split == std::string_view::npos ? std::string_view() : locale.substr(split + 1);
    // An empty locale ends here, as does one that starts with a separator, such as "_KR".
    if (code.empty()) {
        return SystemLanguage::Unknown;
    }
    // Must precede the table scan, where "zh" would match plain Chinese and the region would be
    // lost.
    if (code == "zh") {
        return ChineseVariant(rest);
    }
    for (const Entry& entry : ENTRIES) {
        if (!entry.code.empty() && entry.code == code) {
            return entry.language;
        }
    }
    // "nb_NO" has no row in ENTRIES and becomes Norwegian here.
    for (const auto& [alias, language] : ALIASES) {
        if (alias == code) {
            return language;
        }
    }
    return SystemLanguage::Unknown;
}

}  // namespace engine
