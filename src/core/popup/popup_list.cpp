/*
 * Turns the two parallel lists into a map in OnCreated, which TemplateFor then searches, so the
 * lists must be filled before that.
 */
#include "core/popup/popup_list.h"

#include <algorithm>

#include "core/log.h"

namespace core {

void PopupList::OnCreated() {
    if (listPopupType.size() != listPopupObject.size()) {
        core::Log(core::LogLevel::Warning, "popup",
                  "popup list pairs " + std::to_string(listPopupType.size()) + " types with " +
                      std::to_string(listPopupObject.size()) + " templates; the extra entries are ignored");
    }
    const std::size_t count = std::min(listPopupType.size(), listPopupObject.size());
    // emplace keeps the first template given for a repeated type. Three types with two templates
    // make two pairs, and the third type gets none.
    for (std::size_t i = 0; i < count; ++i) dicPopupList.emplace(listPopupType[i], listPopupObject[i]);
}

const std::string* PopupList::TemplateFor(PopupType type) const {
    const auto found = dicPopupList.find(type);
    return found != dicPopupList.end() ? &found->second : nullptr;
}

}  // namespace core
