/*
 * Connects the font and text tables to actual labels. The device language picks a font family, a
 * key picks a text, and both reach a label through one small interface, so canvas labels need only
 * an adapter. A label component applies both to its own object.
 */
#include "core/text/localizing_string_manager.h"

#include "core/platform/core_services.h"
#include "engine/canvas/ui_label.h"
#include "engine/scene/scene_object.h"

namespace core {

namespace {

// Without a platform language source the answer is Unknown, for which no font is chosen.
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

// The families are assigned only after the whole text has parsed, so an error leaves the earlier
// ones in place.
engine::Result<void> LocalizingStringManager::LoadFonts(std::string_view fontsFileText) {
    auto fonts = LanguageFonts::Parse(fontsFileText);
    if (!fonts) return engine::Error{"localization/fonts.json: " + fonts.error()};
    FontDefault = fonts->FontDefault;
    FontJapanese = fonts->FontJapanese;
    FontKorean = fonts->FontKorean;
    return {};
}

void UiLabelLocalizable::SetLabelFont(std::string_view fontFamily) {
    label_.SetFont(std::string(fontFamily));
}

void UiLabelLocalizable::SetLabelText(std::string_view text) {
    label_.SetText(std::string(text));
}

void LocalizingStringManager::SetFont(engine::UiLabel& label) const {
    UiLabelLocalizable localizable(label);
    SetFont(localizable);
}

// A localizable component on the object wins; otherwise a canvas label is wrapped. The wrapper
// lives in the optional, which must outlast the last use of the pointer.
void LocalizingText::Refresh() {
    LocalizableLabel* label = Object().GetComponent<LocalizableLabel>();
    std::optional<UiLabelLocalizable> canvasLabel;
    if (label == nullptr) {
        if (engine::UiLabel* found = Object().GetComponent<engine::UiLabel>())
            label = &canvasLabel.emplace(*found);
    }
    if (label == nullptr) return;
    const LocalizingStringManager& strings = *LocalizingStringManager::Instance();
    strings.SetFont(*label);
    // An absent key leaves the label's present text, unlike SetLangValue, which would blank it.
    if (std::string text = strings.GetLangValue(StringKey); !text.empty()) label->SetLabelText(text);
}

}  // namespace core
