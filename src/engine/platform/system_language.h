#pragma once

#include <string_view>

namespace engine {

// The device's language as the game's localisation asks for it.
enum class SystemLanguage {
    Unknown,
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

std::string_view SystemLanguageName(SystemLanguage language);

// Maps a POSIX locale name ("ko_KR.UTF-8", "zh_TW", "pt_BR@euro", "C") to a language. Chinese is
// told apart by region or script: Taiwan, Hong Kong, Macau and "Hant" are Traditional, mainland
// China, Singapore and "Hans" Simplified, a bare "zh" plain Chinese. "C" and "POSIX" read as English.
SystemLanguage LanguageFromLocale(std::string_view locale);

}  // namespace engine
