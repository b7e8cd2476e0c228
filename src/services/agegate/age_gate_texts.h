#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/system_language.h"

namespace services {

// The policy service's answer (JSON): whether this app must ask for the player's age.
struct POPUP_SHOWN_STATUS {
    int popup_on_android = 0;
    int popup_on_ios = 0;  // not used on this platform
    std::string string_en;
    std::string string_kr;

    // The answer as a record; nothing for text that is not a JSON object. Fields that are missing or
    // of another type keep their defaults, as the service's other clients read them.
    static std::optional<POPUP_SHOWN_STATUS> Parse(std::string_view json);
};

// The age question's three texts in the device's language.
struct AgeGateTexts {
    std::string prompt;
    std::string description;
    std::string button;
};

// French, German, Italian, Japanese, Korean and Spanish have their own texts; every other language
// reads English. The service's `string_kr` and `string_en`, when not empty, replace the Korean and
// the English description.
AgeGateTexts AgeGateTextsFor(engine::SystemLanguage language, const POPUP_SHOWN_STATUS& answer);

}  // namespace services
