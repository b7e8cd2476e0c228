// The policy service's answer and the age question's texts made from it, in every language.
#include "fuzz_input.h"
#include "services/agegate/age_gate_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto answer = services::POPUP_SHOWN_STATUS::Parse(fuzz::Text(data, size));
    if (!answer) return 0;
    for (int language = 0; language <= static_cast<int>(engine::SystemLanguage::Vietnamese); ++language) {
        (void)services::AgeGateTextsFor(static_cast<engine::SystemLanguage>(language), *answer);
    }
    return 0;
}
