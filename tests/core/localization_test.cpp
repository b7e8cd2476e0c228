/*
 * Checks that a label gets the font for the device language and, if it has a known key, the text
 * for that key. A LocalizingStringManager holds the fonts and strings, and a LocalizingText next
 * to the label applies them once the engine runs a frame. Language, fonts and strings therefore
 * have to be set before that frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text/localizing_string_manager.h"
#include "core_fixture.h"
#include "engine/canvas/ui_label.h"
#include "engine/scene/scene_manager.h"

namespace {

// A label that only remembers what localisation did to it.
class FakeLabel : public engine::Component, public core::LocalizableLabel {
public:
    void SetLabelFont(std::string_view fontFamily) override { font = fontFamily; }
    void SetLabelText(std::string_view value) override { text = value; }

    // Start values that differ from all the manager's fonts and strings, so an untouched label can
    // be told from a changed one.
    std::string font = "Label Font";
    std::string text = "Template text";
};

class Localization : public CoreFixture {
protected:
    // The base fixture has already built the engine by now. The manager goes into the keep-alive
    // scene, and tests reach it again through Instance().
    Localization() {
        auto& manager = engine->Scenes()
                            .KeepAlive()
                            .CreateObject("Strings")
                            .AddComponent<core::LocalizingStringManager>();
        manager.FontDefault = "DejaVu Sans";
        manager.FontJapanese = "Noto Sans CJK JP";
        manager.FontKorean = "Noto Sans CJK KR";
    }

    FakeLabel& LabelWithLocalizingText(std::string key = {}) {
        engine::SceneObject& object = engine->Scenes().KeepAlive().CreateObject("Label");
        FakeLabel& label = object.AddComponent<FakeLabel>();
        // The key is set after the component is added but before Frame(), which is when the label
        // is filled in; setting it later would miss that step.
        object.AddComponent<core::LocalizingText>().StringKey = std::move(key);
        engine->Frame();
        return label;
    }
};

TEST_F(Localization, LabelTakesTheFontOfTheDeviceLanguageAndKeepsItsText) {
    // All three Chinese settings share the Japanese font, while languages without a font of their
    // own leave the label's font alone.
    const std::pair<core::SystemLanguage, const char*> cases[] = {
        {core::SystemLanguage::Korean, "Noto Sans CJK KR"},
        {core::SystemLanguage::Japanese, "Noto Sans CJK JP"},
        {core::SystemLanguage::Chinese, "Noto Sans CJK JP"},
        {core::SystemLanguage::ChineseSimplified, "Noto Sans CJK JP"},
        {core::SystemLanguage::ChineseTraditional, "Noto Sans CJK JP"},
        {core::SystemLanguage::English, "Label Font"},
        {core::SystemLanguage::Other, "Label Font"},
    };
    for (const auto& [language, font] : cases) {
        SCOPED_TRACE(std::string(core::SystemLanguageName(language)));
        // The callback takes its own copy of the language, so it does not depend on the loop
        // variable.
        core::Services().systemLanguage = [language = language] { return language; };
        const FakeLabel& label = LabelWithLocalizingText();
        EXPECT_EQ(label.font, font);
        EXPECT_EQ(label.text, "Template text");
    }
}

TEST_F(Localization, UnsetFontKeepsTheLabelsFontAndAKeyedTextReplacesTheTemplateText) {
    core::Services().systemLanguage = [] { return core::SystemLanguage::Korean; };
    // An empty font name means there is nothing to apply, so the label keeps its font even though
    // the language is Korean. The text is looked up separately and is still replaced.
    core::LocalizingStringManager::Instance()->FontKorean.clear();
    core::LocalizingStringManager::Instance()->dicStringByKey.Set("title", "제목");

    const FakeLabel& keyed = LabelWithLocalizingText("title");
    EXPECT_EQ(keyed.font, "Label Font");
    EXPECT_EQ(keyed.text, "제목");
    // A key without an entry leaves the template text in place instead of blanking the label.
    EXPECT_EQ(LabelWithLocalizingText("missing").text, "Template text");
}

}  // namespace

namespace {

// Repeats the check with the engine's own label in place of the fake, and the style it reports
// must carry the new font as well. No key is set, so the text stays.
TEST_F(Localization, CanvasLabelTakesTheChosenFontAndKeepsItsText) {
    core::Services().systemLanguage = [] { return core::SystemLanguage::Japanese; };
    engine::SceneObject& object = engine->Scenes().KeepAlive().CreateObject("Label");
    auto& label = object.AddComponent<engine::UiLabel>();
    label.text = "LEVEL 1";
    object.AddComponent<core::LocalizingText>();
    engine->Frame();
    EXPECT_EQ(label.font, "Noto Sans CJK JP");
    EXPECT_EQ(label.Style().font, "Noto Sans CJK JP");
    EXPECT_EQ(label.text, "LEVEL 1");
}

}  // namespace
