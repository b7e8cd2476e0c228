/*
 * Turns a popup type into fixed text that serves both the trace and the template names, so
 * changing a text here also changes the template looked up for that type.
 */
#include "core/popup/popup_type.h"

namespace core {

std::string_view PopupTypeName(PopupType type) {
    switch (type) {
        case PopupType::PopupNone:
            return "PopupNone";
        case PopupType::PopupCommonYesNo:
            return "PopupCommonYesNo";
        case PopupType::PopupCommonInfo:
            return "PopupCommonInfo";
        case PopupType::PopupCommonAlarm:
            return "PopupCommonAlarm";
        case PopupType::Test1:
            return "Test1";
        case PopupType::GameOver:
            return "GameOver";
        case PopupType::Skin:
            return "Skin";
        case PopupType::Rating:
            return "Rating";
        case PopupType::Max:
            return "Max";
    }
    // Reached only by a value cast from outside the enumeration.
    return {};
}

}  // namespace core
