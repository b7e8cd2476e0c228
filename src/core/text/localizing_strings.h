#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/result.h"

namespace core {

// The device's language as the platform reports it, reduced to what the game tells apart.
enum class SystemLanguage {
    Unknown,
    English,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Japanese,
    Korean,
    Other,
};

// From a POSIX or BCP 47 locale text ("ko_KR.UTF-8", "zh-Hant-TW", "ja"): what the desktop platform
// has to go on. "C", "POSIX" and empty text are Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

// The language's name as the string table's file spells it ("Korean", "ChineseSimplified").
std::string_view SystemLanguageName(SystemLanguage language);

// Which of the localisation fonts a label takes on a device of that language.
enum class LanguageFont {
    Keep,      // the label keeps its own font
    Japanese,  // a CJK font: Chinese in all its forms and Japanese
    Korean,
};

LanguageFont ChooseLanguageFont(SystemLanguage language);

// The fonts, by family name (looked up through fontconfig); the data file "localization/fonts.json".
struct LanguageFonts {
    std::string FontDefault;  // applied by nothing; kept for labels that want it
    std::string FontJapanese;
    std::string FontKorean;

    // The family to apply on a device of that language; nothing when the label keeps its font,
    // either because of the language or because that font is not set.
    std::optional<std::string> FontFor(SystemLanguage language) const;

    // {"FontDefault": "...", "FontJapanese": "...", "FontKorean": "..."}; a missing field is unset.
    static engine::Result<LanguageFonts> Parse(std::string_view text);
};

// Localised texts by key. The game ships none, so the table is empty and labels keep the texts of
// their templates; a build that wants texts loads them from {"<language name>": {"key": "text"}}.
class LocalizingStringTable {
public:
    // The text for `key`, empty when the table does not have it.
    std::string GetLangValue(std::string_view key) const;

    void Set(std::string key, std::string text);
    void Clear() { dicStringByKey_.clear(); }
    std::size_t Size() const { return dicStringByKey_.size(); }

    // Takes the block of `language`; a file without that language gives an empty table, so every
    // label keeps its template text rather than showing another language's.
    static engine::Result<LocalizingStringTable> Parse(std::string_view text, SystemLanguage language);

private:
    std::map<std::string, std::string, std::less<>> dicStringByKey_;
};

}  // namespace core
