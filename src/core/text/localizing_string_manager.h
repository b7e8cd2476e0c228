#pragma once

#include <string>
#include <string_view>

#include "core/singleton/mono_singleton.h"
#include "core/text/localizing_strings.h"

namespace engine {
class UiLabel;
}

namespace core {

// What localisation needs of a UI label: its font family and its text.
class LocalizableLabel {
public:
    virtual ~LocalizableLabel() = default;
    virtual void SetLabelFont(std::string_view fontFamily) = 0;
    virtual void SetLabelText(std::string_view text) = 0;
};

// A canvas label seen by localisation: the font family and the text go to the label.
class UiLabelLocalizable : public LocalizableLabel {
public:
    explicit UiLabelLocalizable(engine::UiLabel& label) : label_(label) {}
    void SetLabelFont(std::string_view fontFamily) override;
    void SetLabelText(std::string_view text) override;

private:
    engine::UiLabel& label_;
};

// Swaps a label's font for the device's language (a CJK font for Chinese and Japanese, a Korean one
// for Korean) and looks localised texts up by key. The game fills no texts, so labels keep the texts
// of their templates and only the font swap shows.
class LocalizingStringManager : public MonoSingleton<LocalizingStringManager> {
public:
    // Font families, set by the scene that holds the manager (from "localization/fonts.json").
    std::string FontDefault;
    std::string FontJapanese;
    std::string FontKorean;
    LocalizingStringTable dicStringByKey;

    // The text for the key; empty when the table has none.
    std::string GetLangValue(std::string_view key) const;
    // The language's font, when it has one and that font is set; otherwise the label keeps its font.
    void SetFont(LocalizableLabel& label) const;
    void SetFont(engine::UiLabel& label) const;
    // SetFont, then the key's text (empty when the key is absent).
    void SetLangValue(LocalizableLabel& label, std::string_view key) const;

    // The family a label takes on this device; nothing when it keeps its own.
    std::optional<std::string> FontForDevice() const;
    // Takes the three families from the fonts file; an error names the file and the field.
    engine::Result<void> LoadFonts(std::string_view fontsFileText);
};

// On a label's object: gives the label the language's font, and the text of StringKey when the
// table has one, when it first becomes active.
class LocalizingText : public engine::Component {
public:
    std::string StringKey;

    void Refresh();

protected:
    void OnFirstActive() override { Refresh(); }
};

}  // namespace core
