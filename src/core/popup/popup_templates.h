#pragma once

#include <string>

#include "core/popup/popup_type.h"

namespace engine {
class TemplateRegistry;
}

namespace core {

// The template the popup list pairs with each type: "Popup" followed by the type's name
// ("PopupGameOver", "PopupRating"). The result screen and the skin shop register theirs under
// these names.
std::string PopupTemplateName(PopupType type);

// The popup list's template, pairing every real type with its template name.
inline constexpr const char* POPUP_LIST_TEMPLATE = "PopupList";

// The rating request's two pills: "Rate" opens the store page, "Later" declines.
inline constexpr const char* RATING_OK_BUTTON = "RatingOkButton";
inline constexpr const char* RATING_CLOSE_BUTTON = "RatingCloseButton";

// Registers the popup list and the core's own popups: the three generic boxes, the rating request
// and the test popup. Names already registered are left alone, so a build may bring its own.
void RegisterPopupTemplates(engine::TemplateRegistry& templates);

}  // namespace core
