#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/popup/popup_type.h"
#include "engine/scene/component.h"

namespace core {

// Pairs each popup type with the template its popups are made from: the i-th type with the i-th
// template name, set by whoever builds the list.
class PopupList : public engine::Component {
public:
    std::vector<PopupType> listPopupType;
    std::vector<std::string> listPopupObject;
    std::map<PopupType, std::string> dicPopupList;

    // The template name for the type; nothing when the list has none.
    const std::string* TemplateFor(PopupType type) const;

protected:
    void OnCreated() override;
};

}  // namespace core
