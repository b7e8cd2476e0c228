#pragma once

#include <string_view>

namespace core {

// Every kind of popup; templates are paired with these in the popup list.
enum class PopupType : int {
    PopupNone = -1,
    PopupCommonYesNo = 0,
    PopupCommonInfo = 1,
    PopupCommonAlarm = 2,
    Test1 = 3,
    GameOver = 4,
    Skin = 5,
    Rating = 6,
    Max = 7,  // the count of real types
};

// A vocabulary of button roles; no operation takes it.
enum class PopupEventType : int { OK = 0, Yes = 1, No = 2, Close = 3 };

// The member's name ("GameOver"), as the trace shows it; empty outside the enumeration.
std::string_view PopupTypeName(PopupType type);

}  // namespace core
