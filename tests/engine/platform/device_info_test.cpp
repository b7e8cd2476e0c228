/*
 * Checks the device's ids and language as derived from a machine-id file, a data folder and the
 * environment. Files live in temporary folders and the environment is fixed, so the results don't
 * depend on the machine running the tests. Two objects built on the same folder stand for two runs
 * of the program.
 */
#include <gtest/gtest.h>

#include "engine/platform/crypto.h"
#include "engine/platform/device_info.h"
#include "engine/platform/system_device_info.h"
#include "platform_test_support.h"

using engine::FixedEnvironment;
using engine::SystemDeviceInfo;
using engine::SystemLanguage;

TEST(DeviceInfo, IdsAreStableAcrossRunsAndHideTheMachineId) {
    test_support::TempFolder folder;
    const std::string machineId = "4f2a9c0d1e8b47a6b3c5d7e9f0a1b2c3";
    test_support::WriteFile(folder / "machine-id", machineId + "\n");
    const auto environment = FixedEnvironment({});
    const SystemDeviceInfo first(folder.Path(), environment, {folder / "machine-id"});
    const SystemDeviceInfo second(folder.Path(), environment, {folder / "machine-id"});

    EXPECT_EQ(first.DeviceId(), second.DeviceId());
    EXPECT_EQ(first.DeviceId().size(), 32u);
    EXPECT_NE(first.DeviceId(), machineId);
    // Not even the first eight digits of the machine id may show up in the result.
    EXPECT_EQ(first.DeviceId().find(machineId.substr(0, 8)), std::string::npos);
    // Nor may it be the plain hash cut to 32 digits, which anyone knowing the machine id could
    // work out and match.
    EXPECT_NE(first.DeviceId(), engine::ToHex(engine::Sha256(machineId)).substr(0, 32));
    EXPECT_TRUE(engine::IsUuid(first.AdvertisingId())) << first.AdvertisingId();
    EXPECT_EQ(first.AdvertisingId(), second.AdvertisingId());
}

TEST(DeviceInfo, WithoutAMachineIdARandomIdIsMadeOnceAndKept) {
    test_support::TempFolder folder;
    const auto environment = FixedEnvironment({});
    const SystemDeviceInfo first(folder.Path(), environment, {folder / "absent"});
    // The machine-id file doesn't exist, so the two objects share nothing but the folder; equal
    // ids mean the random one was kept there.
    const SystemDeviceInfo second(folder.Path(), environment, {folder / "absent"});
    EXPECT_EQ(first.DeviceId().size(), 32u);
    EXPECT_EQ(first.DeviceId(), second.DeviceId());

    test_support::TempFolder otherInstall;
    // A different folder with the same absent file acts as a separate install, and both of its ids
    // must differ.
    const SystemDeviceInfo other(otherInstall.Path(), environment, {folder / "absent"});
    EXPECT_NE(other.DeviceId(), first.DeviceId());
    EXPECT_NE(other.AdvertisingId(), first.AdvertisingId());
}

TEST(DeviceInfo, LanguageComesFromTheLocale) {
    struct Case {
        std::map<std::string, std::string, std::less<>> environment;
        SystemLanguage expected;
    };
    // LC_ALL wins over LC_MESSAGES, which wins over LANG, and the first entry of LANGUAGE wins
    // over them all: `ko:en` gives Korean despite es_ES. An empty first entry, as in `:it`, does
    // not move on to Italian but leaves the choice to LANG. For Chinese the region picks the
    // script, and a bare `zh` stays general. The C locale and an empty environment both mean
    // English, while an unrecognised language is Unknown.
    const std::vector<Case> cases = {
        {{{"LANG", "ko_KR.UTF-8"}}, SystemLanguage::Korean},
        {{{"LANG", "ja_JP.UTF-8"}}, SystemLanguage::Japanese},
        {{{"LANG", "zh_CN.UTF-8"}}, SystemLanguage::ChineseSimplified},
        {{{"LANG", "zh_TW.UTF-8"}}, SystemLanguage::ChineseTraditional},
        {{{"LANG", "zh_HK"}}, SystemLanguage::ChineseTraditional},
        {{{"LANG", "zh"}}, SystemLanguage::Chinese},
        {{{"LANG", "pt_BR.UTF-8@euro"}}, SystemLanguage::Portuguese},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}}, SystemLanguage::French},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "es_ES"}}, SystemLanguage::Spanish},
        {{{"LANG", "de_DE"}, {"LC_ALL", "es_ES"}, {"LANGUAGE", "ko:en"}}, SystemLanguage::Korean},
        {{{"LANG", "de_DE"}, {"LANGUAGE", ":it"}}, SystemLanguage::German},
        {{{"LANG", "C"}}, SystemLanguage::English},
        {{{"LANG", "xx_YY"}}, SystemLanguage::Unknown},
        {{}, SystemLanguage::English},
    };
    for (const Case& c : cases) {
        const SystemLanguage language = engine::LanguageFromEnvironment(FixedEnvironment(c.environment));
        EXPECT_EQ(language, c.expected) << engine::SystemLanguageName(language);
    }
}

// The two objects differ in language, yet their ids must be equal, so the ids depend neither on it
// nor on chance.
TEST(DeviceInfo, HeadlessValuesAreFixed) {
    const engine::HeadlessDeviceInfo a;
    const engine::HeadlessDeviceInfo b(SystemLanguage::Korean);
    EXPECT_EQ(a.DeviceId(), b.DeviceId());
    EXPECT_EQ(a.AdvertisingId(), b.AdvertisingId());
    EXPECT_TRUE(engine::IsUuid(a.AdvertisingId()));
    EXPECT_EQ(b.Language(), SystemLanguage::Korean);
}
