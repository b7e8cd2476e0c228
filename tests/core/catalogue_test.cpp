/*
 * Fixes the values that the core catalogues must keep: numbers and names of enum members, clip
 * names of sounds, and the way from a locale to a language, a font and its texts. The checks call
 * plain functions and parsers, and no state is shared between the tests. Only the font table is
 * read from the shipped assets; the string tables are written inline.
 */
#include <gtest/gtest.h>

#include "asset_text.h"
#include "core/events/event_type.h"
#include "core/game_enums.h"
#include "core/sound/sound_type.h"
#include "core/sound/string_enum.h"
#include "core/text/localizing_strings.h"

namespace {

TEST(EventType, NumbersAndNamesAreFixed) {
    // Spot checks along the enum: a member inserted or removed in the middle shifts the numbers
    // after it and fails here.
    EXPECT_EQ(static_cast<int>(core::EVENT_TYPE::START_GAME), 0);
    EXPECT_EQ(static_cast<int>(core::EVENT_TYPE::CREATE_POP_TEXT), 23);
    EXPECT_EQ(static_cast<int>(core::EVENT_TYPE::ON_LOCK), 31);
    EXPECT_EQ(static_cast<int>(core::EVENT_TYPE::FB_EVENT_INTERSTITIAL), 40);
    EXPECT_EQ(static_cast<int>(core::EVENT_TYPE::SKIN_UNLOCK), 41);
    EXPECT_EQ(core::EventTypeName(core::EVENT_TYPE::ON_GET_MONEY), "ON_GET_MONEY");
    EXPECT_EQ(core::EventTypeName(core::EVENT_TYPE::SKIN_UNLOCK), "SKIN_UNLOCK");
    for (int i = 0; i < core::EVENT_TYPE_COUNT; ++i)
        EXPECT_FALSE(core::EventTypeName(static_cast<core::EVENT_TYPE>(i)).empty()) << i;
    // 41 is the last number that is accepted, so 42 is the first one outside. Turned into a name
    // it gives empty text, and as a number it gives no event at all, like -1.
    EXPECT_EQ(core::EventTypeName(static_cast<core::EVENT_TYPE>(42)), "");
    EXPECT_EQ(core::EventTypeFromNumber(13), core::EVENT_TYPE::ON_GET_BOOST);
    EXPECT_FALSE(core::EventTypeFromNumber(42).has_value());
    EXPECT_FALSE(core::EventTypeFromNumber(-1).has_value());
    EXPECT_EQ(static_cast<int>(core::DIRECTION::DOWN), 4);
    EXPECT_EQ(static_cast<int>(core::GROUND_TYPE::CORNER), 3);
}

TEST(SoundType, EveryMemberHasItsClipName) {
    // The rows must stand in enum order, because the loop compares each index with the member's
    // number. GET_JEWEL and UI_GET_JEWEL share the clip "ui_over_get", so a clip name does not
    // lead back to a single member.
    const std::pair<core::SOUND_TYPE, const char*> expected[] = {
        {core::SOUND_TYPE::BUTTON_TOUCH, "common_button_touch"},
        {core::SOUND_TYPE::POPUP_OPEN, "common_popup_open"},
        {core::SOUND_TYPE::POPUP_CLOSE, "common_popup_close"},
        {core::SOUND_TYPE::UI_SKIN_SELECT, "ui_skin_select"},
        {core::SOUND_TYPE::UI_SKIN_CIRCULATE, "ui_skin_circulate"},
        {core::SOUND_TYPE::UI_SKIN_GET, "ui_skin_get"},
        {core::SOUND_TYPE::UI_SKIN_GET2, "ui_skin_get2"},
        {core::SOUND_TYPE::CHARACTER_START, "crt_start"},
        {core::SOUND_TYPE::CHARACTER_DEAD, "crt_dead"},
        {core::SOUND_TYPE::CHARACTER_GOAL, "crt_goal"},
        {core::SOUND_TYPE::GET_JEWEL, "ui_over_get"},
        {core::SOUND_TYPE::GET_BOOST, "crt_get_boost"},
        {core::SOUND_TYPE::CHARACTER_DEAD_2, "crt_dead2"},
        {core::SOUND_TYPE::UI_OPEN_CLEAR, "ui_over_open"},
        {core::SOUND_TYPE::UI_GET_JEWEL, "ui_over_get"},
        {core::SOUND_TYPE::UI_TIMER, "ui_over_timer"},
        {core::SOUND_TYPE::EFF_EXP, "eff_explosion"},
    };
    // Must stop the test on a mismatch: the loop runs to SOUND_TYPE_COUNT and would read past a
    // shorter table.
    ASSERT_EQ(std::size(expected), static_cast<std::size_t>(core::SOUND_TYPE_COUNT));
    for (int i = 0; i < core::SOUND_TYPE_COUNT; ++i) {
        EXPECT_EQ(static_cast<int>(expected[i].first), i);
        EXPECT_EQ(core::StringEnum::GetStringValue(expected[i].first), expected[i].second);
    }
    // The table's 17 members are numbered 0 to 16, so 17 is the first without a clip and gives an
    // empty optional.
    EXPECT_EQ(core::StringEnum::GetStringValue(static_cast<core::SOUND_TYPE>(17)), std::nullopt);
    EXPECT_EQ(core::PassSoundClipName(0), "crt_pass_0");
    EXPECT_EQ(core::PassSoundClipName(7), "crt_pass_7");
}

TEST(Localisation, FontFollowsTheSystemLanguage) {
    struct Case {
        const char* locale;
        core::SystemLanguage language;
        core::LanguageFont font;
    };
    // The locales vary in form: "_" or "-" between the parts, an encoding after ".", a modifier
    // after "@". A language without a member of its own, such as German, is Other, while "C" and
    // an empty locale say nothing and are Unknown. All three Chinese variants use the Japanese
    // font, and Keep applies none.
    const Case cases[] = {
        {"ko_KR.UTF-8", core::SystemLanguage::Korean, core::LanguageFont::Korean},
        {"ja_JP.UTF-8", core::SystemLanguage::Japanese, core::LanguageFont::Japanese},
        {"zh_CN.UTF-8", core::SystemLanguage::ChineseSimplified, core::LanguageFont::Japanese},
        {"zh-Hant-TW", core::SystemLanguage::ChineseTraditional, core::LanguageFont::Japanese},
        {"zh", core::SystemLanguage::Chinese, core::LanguageFont::Japanese},
        {"en_US.UTF-8", core::SystemLanguage::English, core::LanguageFont::Keep},
        {"de_DE@euro", core::SystemLanguage::Other, core::LanguageFont::Keep},
        {"C", core::SystemLanguage::Unknown, core::LanguageFont::Keep},
        {"", core::SystemLanguage::Unknown, core::LanguageFont::Keep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // The two steps are checked apart: the font is chosen from the expected language, so an
        // error in reading the locale does not fail both.
        EXPECT_EQ(core::SystemLanguageFromLocale(c.locale), c.language);
        EXPECT_EQ(core::ChooseLanguageFont(c.language), c.font);
    }

    const auto text = ReadShippedAsset("localization/fonts.json");
    ASSERT_TRUE(text.has_value());
    auto fonts = core::LanguageFonts::Parse(*text);
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    EXPECT_EQ(fonts->FontFor(core::SystemLanguage::Korean), fonts->FontKorean);
    EXPECT_EQ(fonts->FontFor(core::SystemLanguage::English), std::nullopt);
    // Clears the name in the loaded copy only, to reach the unset case that the shipped file may
    // not contain.
    fonts->FontKorean.clear();
    EXPECT_EQ(fonts->FontFor(core::SystemLanguage::Korean), std::nullopt);  // an unset font is not applied
}

TEST(Localisation, StringTableGivesEmptyTextForMissingKeysAndLanguages) {
    const char* file = R"({"Korean": {"title": "제목"}, "English": {"title": "Title"}})";
    const auto korean = core::LocalizingStringTable::Parse(file, core::SystemLanguage::Korean);
    ASSERT_TRUE(korean.ok());
    EXPECT_EQ(korean->GetLangValue("title"), "제목");
    EXPECT_EQ(korean->GetLangValue("missing"), "");
    // A language absent from the file is not a parse error; it gives a valid table of size 0, and
    // lookups in it return empty text.
    const auto german = core::LocalizingStringTable::Parse(file, core::SystemLanguage::Other);
    ASSERT_TRUE(german.ok());
    EXPECT_EQ(german->Size(), 0u);
    EXPECT_EQ(core::LocalizingStringTable().GetLangValue("title"), "");
    // A text of the wrong type is refused outright, unlike a missing one.
    EXPECT_FALSE(
        core::LocalizingStringTable::Parse(R"({"Korean": {"title": 3}})", core::SystemLanguage::Korean).ok());
    EXPECT_FALSE(core::LocalizingStringTable::Parse("{", core::SystemLanguage::Korean).ok());
}

}  // namespace
