// The localisation files: fonts and string tables, read for every language the game knows.
#include "core/text/localizing_strings.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    // A font is looked up only if the text parses as a font list; the readers below get the same
    // text regardless.
    if (auto fonts = LanguageFonts::Parse(text)) (void)fonts->FontFor(SystemLanguage::Korean);
    // Other and Unknown are included so that the parser also meets values that name no particular
    // language.
    for (const SystemLanguage language :
         {SystemLanguage::English, SystemLanguage::Chinese, SystemLanguage::ChineseSimplified,
          SystemLanguage::ChineseTraditional, SystemLanguage::Japanese, SystemLanguage::Korean,
          SystemLanguage::Other, SystemLanguage::Unknown}) {
        (void)LocalizingStringTable::Parse(text, language);
    }
    (void)SystemLanguageFromLocale(text);
    return 0;
}
