// The localisation files: fonts and string tables, read for every language the game knows.
#include "core/text/localizing_strings.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    // Every reader gets the whole input, and a failed parse of the fonts does not stop the string
    // tables below.
    if (auto fonts = core::LanguageFonts::Parse(text)) (void)fonts->FontFor(core::SystemLanguage::Korean);
    // The languages are listed by hand, so one added to the enum is not tried here until it joins
    // this list.
    for (const core::SystemLanguage language :
         {core::SystemLanguage::English, core::SystemLanguage::Chinese,
          core::SystemLanguage::ChineseSimplified, core::SystemLanguage::ChineseTraditional,
          core::SystemLanguage::Japanese, core::SystemLanguage::Korean, core::SystemLanguage::Other,
          core::SystemLanguage::Unknown}) {
        (void)core::LocalizingStringTable::Parse(text, language);
    }
    (void)core::SystemLanguageFromLocale(text);
    return 0;
}
