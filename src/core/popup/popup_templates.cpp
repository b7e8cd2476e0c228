#include "core/popup/popup_templates.h"

#include "core/popup/popup.h"
#include "core/popup/popup_list.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_registry.h"

namespace core {
namespace {

template <class T>
void RegisterPopup(engine::TemplateRegistry& templates, PopupType type) {
    const std::string name = PopupTemplateName(type);
    if (templates.Has(name)) return;
    templates.Register(name, [](engine::SceneObject& root) { root.AddComponent<T>(); });
}

}  // namespace

std::string PopupTemplateName(PopupType type) {
    return "Popup" + std::string(PopupTypeName(type));
}

void RegisterPopupTemplates(engine::TemplateRegistry& templates) {
    if (!templates.Has(POPUP_LIST_TEMPLATE)) {
        templates.Register(POPUP_LIST_TEMPLATE, [](engine::SceneObject& root) {
            auto& list = root.AddComponent<PopupList>();
            for (int type = 0; type < static_cast<int>(PopupType::Max); ++type) {
                list.listPopupType.push_back(static_cast<PopupType>(type));
                list.listPopupObject.push_back(PopupTemplateName(static_cast<PopupType>(type)));
            }
        });
    }
    RegisterPopup<PopupCommonYesNo>(templates, PopupType::PopupCommonYesNo);
    RegisterPopup<PopupCommonInfo>(templates, PopupType::PopupCommonInfo);
    RegisterPopup<PopupCommonAlarm>(templates, PopupType::PopupCommonAlarm);
    RegisterPopup<PopupTest1>(templates, PopupType::Test1);
    RegisterPopup<RatingPopup>(templates, PopupType::Rating);
}

}  // namespace core
