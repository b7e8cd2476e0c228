/*
 * Pins the fixed catalogues: event and sound numbers, clip names, fonts by language and the string
 * table. Several values are tied to data outside the enums, since items hold event numbers and
 * clips are found by name, so a renumbered or renamed member should fail here first. Lookups
 * outside a catalogue must give an empty answer rather than a wrong one. The font test also reads
 * the shipped JSON file.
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
    // A few numbers spread over the range are enough to notice a member inserted or removed before
    // them, since that would shift the later ones.
    EXPECT_EQ(static_cast<int>(EVENT_TYPE::START_GAME), 0);
    EXPECT_EQ(static_cast<int>(EVENT_TYPE::CREATE_POP_TEXT), 23);
    EXPECT_EQ(static_cast<int>(EVENT_TYPE::ON_LOCK), 31);
    EXPECT_EQ(static_cast<int>(EVENT_TYPE::FB_EVENT_INTERSTITIAL), 40);
    EXPECT_EQ(static_cast<int>(EVENT_TYPE::SKIN_UNLOCK), 41);
    EXPECT_EQ(EventTypeName(EVENT_TYPE::ON_GET_MONEY), "ON_GET_MONEY");
    EXPECT_EQ(EventTypeName(EVENT_TYPE::SKIN_UNLOCK), "SKIN_UNLOCK");
    // Catches a member that was added without a name.
    for (int i = 0; i < EVENT_TYPE_COUNT; ++i)
        EXPECT_FALSE(EventTypeName(static_cast<EVENT_TYPE>(i)).empty()) << i;
    // 42 is one past SKIN_UNLOCK, the first number with no name.
    EXPECT_EQ(EventTypeName(static_cast<EVENT_TYPE>(42)), "");
    // The track triggers raise the boost event as plain 13, so this number has to agree with
    // EVENT_ON_GET_BOOST.
    EXPECT_EQ(EventTypeFromNumber(13), EVENT_TYPE::ON_GET_BOOST);
    EXPECT_FALSE(EventTypeFromNumber(42).has_value());
    EXPECT_FALSE(EventTypeFromNumber(-1).has_value());
    EXPECT_EQ(static_cast<int>(DIRECTION::DOWN), 4);
    EXPECT_EQ(static_cast<int>(GROUND_TYPE::CORNER), 3);
}

TEST(SoundType, EveryMemberHasItsClipName) {
    // Rows are in enum order because the loop compares each position with the member's number. Two
    // members may share a clip: GET_JEWEL and UI_GET_JEWEL both use "ui_over_get".
    const std::pair<SOUND_TYPE, const char*> expected[] = {
        {SOUND_TYPE::BUTTON_TOUCH, "common_button_touch"},
        {SOUND_TYPE::POPUP_OPEN, "common_popup_open"},
        {SOUND_TYPE::POPUP_CLOSE, "common_popup_close"},
        {SOUND_TYPE::UI_SKIN_SELECT, "ui_skin_select"},
        {SOUND_TYPE::UI_SKIN_CIRCULATE, "ui_skin_circulate"},
        {SOUND_TYPE::UI_SKIN_GET, "ui_skin_get"},
        {SOUND_TYPE::UI_SKIN_GET2, "ui_skin_get2"},
        {SOUND_TYPE::CHARACTER_START, "crt_start"},
        {SOUND_TYPE::CHARACTER_DEAD, "crt_dead"},
        {SOUND_TYPE::CHARACTER_GOAL, "crt_goal"},
        {SOUND_TYPE::GET_JEWEL, "ui_over_get"},
        {SOUND_TYPE::GET_BOOST, "crt_get_boost"},
        {SOUND_TYPE::CHARACTER_DEAD_2, "crt_dead2"},
        {SOUND_TYPE::UI_OPEN_CLEAR, "ui_over_open"},
        {SOUND_TYPE::UI_GET_JEWEL, "ui_over_get"},
        {SOUND_TYPE::UI_TIMER, "ui_over_timer"},
        {SOUND_TYPE::EFF_EXP, "eff_explosion"},
    };
    // This must stop the test on a mismatch, since the loop below indexes the table up to
    // SOUND_TYPE_COUNT.
    ASSERT_EQ(std::size(expected), static_cast<std::size_t>(SOUND_TYPE_COUNT));
    for (int i = 0; i < SOUND_TYPE_COUNT; ++i) {
        EXPECT_EQ(static_cast<int>(expected[i].first), i);
        EXPECT_EQ(StringEnum::GetStringValue(expected[i].first), expected[i].second);
    }
    // With 17 members numbered from 0, 17 is the first value without a clip.
    EXPECT_EQ(StringEnum::GetStringValue(static_cast<SOUND_TYPE>(17)), std::nullopt);
    EXPECT_EQ(PassSoundClipName(0), "crt_pass_0");
    EXPECT_EQ(PassSoundClipName(7), "crt_pass_7");
}

TEST(Localisation, FontFollowsTheSystemLanguage) {
    struct Case {
        const char* locale;
        SystemLanguage language;
        LanguageFont font;
    };
    // The locales vary in separator and in suffix, such as ".UTF-8" and "@euro". All three Chinese
    // variants use the Japanese font. A known but unlisted language gives Other, while "C" and an
    // empty locale give Unknown; both keep the current font.
    const Case cases[] = {
        {"ko_KR.UTF-8", SystemLanguage::Korean, LanguageFont::Korean},
        {"ja_JP.UTF-8", SystemLanguage::Japanese, LanguageFont::Japanese},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified, LanguageFont::Japanese},
        {"zh-Hant-TW", SystemLanguage::ChineseTraditional, LanguageFont::Japanese},
        {"zh", SystemLanguage::Chinese, LanguageFont::Japanese},
        {"en_US.UTF-8", SystemLanguage::English, LanguageFont::Keep},
        {"de_DE@euro", SystemLanguage::Other, LanguageFont::Keep},
        {"C", SystemLanguage::Unknown, LanguageFont::Keep},
        {"", SystemLanguage::Unknown, LanguageFont::Keep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.language);
        EXPECT_EQ(ChooseLanguageFont(c.language), c.font);
    }

    const auto text = ReadShippedAsset("localization/fonts.json");
    ASSERT_TRUE(text.has_value());
    auto fonts = LanguageFonts::Parse(*text);
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    EXPECT_EQ(fonts->FontFor(SystemLanguage::Korean), fonts->FontKorean);
    EXPECT_EQ(fonts->FontFor(SystemLanguage::English), std::nullopt);
    // Emptying the name shows that the lookup depends on the file's content as well as on the
    // language.
    fonts->FontKorean.clear();
    EXPECT_EQ(fonts->FontFor(SystemLanguage::Korean), std::nullopt);  // an unset font is not applied
}

TEST(Localisation, StringTableGivesEmptyTextForMissingKeysAndLanguages) {
    const char* file = R"({"Korean": {"title": "제목"}, "English": {"title": "Title"}})";
    const auto korean = LocalizingStringTable::Parse(file, SystemLanguage::Korean);
    ASSERT_TRUE(korean.ok());
    EXPECT_EQ(korean->GetLangValue("title"), "제목");
    EXPECT_EQ(korean->GetLangValue("missing"), "");
    // A language without a section is not a parse error; it gives an empty table.
    const auto german = LocalizingStringTable::Parse(file, SystemLanguage::Other);
    ASSERT_TRUE(german.ok());
    EXPECT_EQ(german->Size(), 0u);
    EXPECT_EQ(LocalizingStringTable().GetLangValue("title"), "");
    // A value that is not text, or JSON that is cut short, does fail the parse.
    EXPECT_FALSE(LocalizingStringTable::Parse(R"({"Korean": {"title": 3}})", SystemLanguage::Korean).ok());
    EXPECT_FALSE(LocalizingStringTable::Parse("{", SystemLanguage::Korean).ok());
}

}  // namespace
