#include "core/text/localizing_string_manager.h"

#include "core/platform/core_services.h"

namespace {

SystemLanguage DeviceLanguage() {
    const auto& language = core::Services().systemLanguage;
    return language ? language() : SystemLanguage::Unknown;
}

}  // namespace

std::string LocalizingStringManager::GetLangValue(std::string_view key) const {
    return dicStringByKey.GetLangValue(key);
}

std::optional<std::string> LocalizingStringManager::FontForDevice() const {
    const LanguageFonts fonts{FontDefault, FontJapanese, FontKorean};
    return fonts.FontFor(DeviceLanguage());
}

void LocalizingStringManager::SetFont(LocalizableLabel& label) const {
    if (const auto font = FontForDevice()) label.SetLabelFont(*font);
}

void LocalizingStringManager::SetLangValue(LocalizableLabel& label, std::string_view key) const {
    SetFont(label);
    label.SetLabelText(GetLangValue(key));
}

engine::Result<void> LocalizingStringManager::LoadFonts(std::string_view fontsFileText) {
    auto fonts = LanguageFonts::Parse(fontsFileText);
    if (!fonts) return engine::Error{"localization/fonts.json: " + fonts.error()};
    FontDefault = fonts->FontDefault;
    FontJapanese = fonts->FontJapanese;
    FontKorean = fonts->FontKorean;
    return {};
}

LocalizableLabel* LocalizingText::FindLabel() const {
    return Object().GetComponent<LocalizableLabel>();
}

void LocalizingText::Refresh() {
    LocalizableLabel* label = FindLabel();
    if (label == nullptr) return;
    const LocalizingStringManager& strings = *LocalizingStringManager::Instance();
    strings.SetFont(*label);
    if (std::string text = strings.GetLangValue(StringKey); !text.empty()) label->SetLabelText(text);
}
