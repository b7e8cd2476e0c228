/*
 * Checks how stored or shipped text becomes start-up state: the app configuration, the server
 * settings, the last login time and the device preferences. The configuration tests work on the
 * global ConfigData, which their fixture resets around each test; the others use local values.
 * Text that cannot be read must still leave usable state behind, and the tests with a LogCapture
 * also count the lines logged for it.
 */
#include <gtest/gtest.h>

#include "asset_text.h"
#include "core/config/device_preferences.h"
#include "core/config/game_settings.h"
#include "core/config/global_setting.h"
#include "log_capture.h"

namespace {

class GlobalSettingTest : public testing::Test {
protected:
    // ConfigData is static and outlives a test, so a version loaded by one test would otherwise
    // still be there for the next.
    void SetUp() override { core::GlobalSetting::ConfigData = core::ConfigJson(); }
    void TearDown() override { core::GlobalSetting::ConfigData = core::ConfigJson(); }
};

TEST_F(GlobalSettingTest, VersionArithmetic) {
    struct Case {
        const char* version;
        int number;
        const char* content;
        int code;
    };
    const Case cases[] = {
        {"1.2.3", 100203, "1.2", 100000},
        {"2.10.5", 201005, "2.10", 200000},
        {"0.1.0", 100, "0.1", 0},
        {"3.0.7.9", 300007, "3.0", 300000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        core::GlobalSetting::LoadConfigData(std::string(R"({"AppVersion": ")") + c.version + "\"}");
        EXPECT_EQ(core::GlobalSetting::ConfigData.AppVersion, c.version);
        EXPECT_EQ(core::GlobalSetting::ConfigData.AppVersionNumber, c.number);
        EXPECT_EQ(core::GlobalSetting::ConfigData.AppContentVersion, c.content);
        EXPECT_EQ(core::GlobalSetting::ConfigData.AppVersionCode, c.code);
    }
}

TEST_F(GlobalSettingTest, AMissingAssetKeepsTheDefaultsSilently) {
    LogCapture log;
    // No text at all is a normal case and logs nothing, unlike text that is present but does not
    // parse.
    core::GlobalSetting::LoadConfigData(std::nullopt);
    EXPECT_EQ(core::GlobalSetting::ConfigData, core::ConfigJson());
    EXPECT_EQ(core::GlobalSetting::ConfigData.AppVersionNumber, 100000);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(GlobalSettingTest, AConfigurationThatDoesNotParseKeepsWhatWasLoadedAndIsLogged) {
    core::GlobalSetting::LoadConfigData(R"({"AppVersion": "1.2.3"})");
    // Copied before the broken texts are tried, so a load that changed some fields before failing
    // would show as a difference.
    const core::ConfigJson good = core::GlobalSetting::ConfigData;
    // In turn: too few parts, a letter, an empty part, a negative part, a number instead of text,
    // no AppVersion, a result too large for int (99999 * 100000 = 9999900000), a list at the root,
    // and text that is not JSON.
    const char* broken[] = {
        R"({"AppVersion": "1.2"})",
        R"({"AppVersion": "1.x.3"})",
        R"({"AppVersion": "1..3"})",
        R"({"AppVersion": "1.2.-3"})",
        R"({"AppVersion": 123})",
        R"({"AppContentVersion": "1.0"})",
        R"({"AppVersion": "99999.0.0"})",
        "[\"1.2.3\"]",
        "{not json",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        LogCapture log;
        core::GlobalSetting::LoadConfigData(std::string(text));
        EXPECT_EQ(core::GlobalSetting::ConfigData, good);
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST_F(GlobalSettingTest, TheShippedConfigurationLoads) {
    const auto text = ReadShippedAsset("config.json.android");
    ASSERT_TRUE(text.has_value());
    ASSERT_TRUE(core::ParseConfigJson(*text).ok()) << core::ParseConfigJson(*text).error();
    EXPECT_EQ(core::GlobalSetting::FPS, 50);
    EXPECT_EQ(core::GlobalSetting::storeMarket, core::StoreMarket::GooglePlay);
    EXPECT_EQ(static_cast<int>(core::StoreMarket::OneStore), 4);
}

TEST(GameSettings, DefaultsAreValidAndABadServerAddressIsRefused) {
    core::GameSettings settings;
    EXPECT_TRUE(settings.Validate().ok());
    settings.GameServerURL = "https://game.example/api/";
    EXPECT_TRUE(settings.Validate().ok());
    // Refused for a missing final slash, for the ftp scheme and for having no scheme.
    for (const char* url : {"https://game.example/api", "ftp://game.example/", "game.example/"}) {
        settings.GameServerURL = url;
        EXPECT_FALSE(settings.Validate().ok()) << url;
    }
    // The loop leaves a refused address behind; clearing it takes that cause away before the
    // bundle name with '&' is tried.
    settings.GameServerURL.clear();
    settings.BundleName = "com.x&y";
    EXPECT_FALSE(settings.Validate().ok());
}

TEST(LastLogin, FirstStartThenSecondStartReadsItBack) {
    const core::LocalDateTime first{2025, 2, 28, 9, 5, 7};
    const auto start1 = core::ReadLastLogin(std::nullopt, first);
    EXPECT_TRUE(start1.IsFirstAppInstall);
    EXPECT_EQ(start1.lastLoginDateTime, first);
    EXPECT_EQ(start1.textToStore, "02/28/2025 09:05:07");

    const core::LocalDateTime second{2025, 3, 1, 21, 0, 0};
    // The text written by the first start is the input of the second, which reports the earlier
    // time but hands back its own time for storing.
    const auto start2 = core::ReadLastLogin(start1.textToStore, second);
    EXPECT_FALSE(start2.IsFirstAppInstall);
    EXPECT_EQ(start2.lastLoginDateTime, first);
    EXPECT_EQ(start2.textToStore, "03/01/2025 21:00:00");

    EXPECT_TRUE(core::ReadLastLogin(std::string(), second).IsFirstAppInstall);
}

TEST(LastLogin, AnUnreadableTimeIsAnEarlierStartAtNowAndIsLogged) {
    const core::LocalDateTime now{2025, 3, 1, 21, 0, 0};
    // The dates fail on the calendar (2025 has no February 29, there is no month 13), on hour 24,
    // on a one-digit month and on trailing text. Something was stored, so none of them counts as a
    // first install.
    for (const char* text : {"yesterday", "02/29/2025 10:00:00", "13/01/2025 10:00:00", "02/28/2025 24:00:00",
                             "2/28/2025 10:00:00", "02/28/2025 10:00:00 PM"}) {
        SCOPED_TRACE(text);
        LogCapture log;
        const auto login = core::ReadLastLogin(std::string(text), now);
        EXPECT_FALSE(login.IsFirstAppInstall);
        EXPECT_EQ(login.lastLoginDateTime, now);
        EXPECT_EQ(log.lines.size(), 1u);
    }
    EXPECT_TRUE(core::ParseLoginDateTime("02/29/2024 23:59:59").has_value());
}

TEST(DevicePreferences, SoundOptionsAndPurchases) {
    // Stored 0 and 2 both read as off, while 1 reads as on.
    const auto off = core::SoundOptions::FromStored(0, 2);
    EXPECT_FALSE(off.IsOnSoundBGM);
    EXPECT_FALSE(off.IsOnSoundEffect);
    EXPECT_EQ(off.MusicVolume(), 0.0f);
    EXPECT_TRUE(core::SoundOptions::FromStored(1, 1).IsOnSoundEffect);

    core::PayInfo pay;
    EXPECT_FALSE(pay.IsPayUser());
    pay.AddPurchase(4.99f, 1735000000);
    EXPECT_TRUE(pay.IsPayUser());
    EXPECT_EQ(pay.PayCount, 1);
    EXPECT_FLOAT_EQ(pay.PayTotalDollar, 4.99f);
    EXPECT_EQ(pay.LastPayUnixTimeStamp, 1735000000);
}

}  // namespace
