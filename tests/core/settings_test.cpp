/*
 * Checks how LoadSettings combines a base JSON file, environment variables and an optional
 * override file into one Settings value, and which input it refuses. The tests write their files
 * into a temporary folder and pass the environment as a fixed map, so the results do not depend on
 * the machine. LoadSettings returns either settings or an error text, so each test asserts which
 * of the two it got before reading it. The remaining checks tie Describe to SecretValues: what the
 * one lists as secret must not appear in the text of the other.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "build_paths.h"
#include "core/config/settings.h"
#include "engine/platform/platform_test_support.h"

using core::LoadSettings;
using engine::FixedEnvironment;
using engine::SettingsSources;

namespace {

// A valid base that sets only some keys. Since it loads without errors, a failure in the cases
// below must come from the override or the environment, and a key it leaves out shows the built-in
// default.
constexpr const char* BASE = R"({
  "crk": "Pw4Ghu8Rk2XcbeqvLMaYtnsJF",
  "ProtectedStoreKey": "base-protected-key-0001",
  "GameServerURL": "https://base.example/",
  "LogServerURL": "https://log.base.example",
  "AppsFlyerDevKey": "Hd3KsLq0Tz9mWxV5eBu2Ny"
})";

}  // namespace

TEST(Settings, TheShippedSettingsLoadAndValidate) {
    // No override and an empty environment, so the values come from the shipped file and the
    // defaults alone.
    auto settings = LoadSettings(SettingsSources{
        std::filesystem::path(VELLOWAY_SOURCE_ASSETS) / "settings.json", std::nullopt, FixedEnvironment({})});
    ASSERT_TRUE(settings.ok()) << settings.error();
    EXPECT_EQ(settings->crk, "Pw4Ghu8Rk2XcbeqvLMaYtnsJF");
    EXPECT_EQ(settings->vendor, "local");
    EXPECT_TRUE(settings->gameServerUrl.empty()) << "outside services are off unless configured";
}

TEST(Settings, OverrideFileBeatsEnvironmentWhichBeatsTheBaseFile) {
    test_support::TempFolder folder;
    test_support::WriteFile(folder / "settings.json", BASE);
    test_support::WriteFile(folder / "override.json", R"({"GameServerURL": "http://127.0.0.1:8080/"})");
    // A variable is named VELLOWAY_ plus the key in capitals, so LogServerURL becomes
    // VELLOWAY_LOGSERVERURL.
    auto settings = LoadSettings(SettingsSources{
        folder / "settings.json", folder / "override.json",
        FixedEnvironment({{"VELLOWAY_GAMESERVERURL", "https://env.example/"},
                          {"VELLOWAY_LOGSERVERURL", ""},
                          {"VELLOWAY_ADMOB_BANNERID", "ca-app-pub-3940256099942544/1111111111"}})});
    ASSERT_TRUE(settings.ok()) << settings.error();
    // GameServerURL is set in all three sources and the override wins. LogServerURL is set in the
    // base and as an empty variable: empty counts as set, so it replaces the base address. The
    // store key comes from the base alone, and the bundle name is in none of the sources, so it is
    // the default.
    EXPECT_EQ(settings->gameServerUrl, "http://127.0.0.1:8080/");
    EXPECT_EQ(settings->logServerUrl, "") << "an empty variable switches a service off";
    EXPECT_EQ(settings->adMobBannerId, "ca-app-pub-3940256099942544/1111111111");
    EXPECT_EQ(settings->protectedStoreKey, "base-protected-key-0001");
    EXPECT_EQ(settings->bundleName, "com.velloway.game");
}

TEST(Settings, ErrorsNameTheSourceAndTheKey) {
    struct Case {
        const char* name;
        std::string overrideText;
        std::map<std::string, std::string, std::less<>> environment;
        // Each of these parts must occur in the error text, in any order. Where a source is
        // listed, the message has to lead the user to the right file or variable.
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"unknown key", R"({"GameServerUrl": "x"})", {}, {"override.json", "unknown key \"GameServerUrl\""}},
        {"not a text", R"({"crk": 5})", {}, {"override.json", "\"crk\" must be a text"}},
        {"not JSON", "{", {}, {"override.json", "not valid JSON"}},
        {"bad address from a file",
         R"({"PolicyServerURL": "ftp://x"})",
         {},
         {"\"PolicyServerURL\"", "override.json", "http://"}},
        {"bad address from the environment",
         "{}",
         {{"VELLOWAY_GAMESERVERURL", "gopher://game.example/"}},
         {"\"GameServerURL\"", "VELLOWAY_GAMESERVERURL", "http://"}},
        {"no policy time-out", R"({"PolicyTimeout": "0"})", {}, {"\"PolicyTimeout\"", "above 0"}},
        {"ad unit of another publisher",
         R"({"AdMob_RewardVideoID": "ca-app-pub-1111111111111111/5224354917"})",
         {},
         {"\"AdMob_RewardVideoID\"", "publisher"}},
        {"malformed webhook",
         R"({"JandiWebhookURL": "https://wh.jandi.com/connect-api/webhook/123/abc"})",
         {},
         {"\"JandiWebhookURL\""}},
        {"webhook token in the clear to another host",
         R"({"JandiWebhookURL": "http://wh.jandi.com/connect-api/webhook/12345678/0123456789abcdef0123456789abcdef"})",
         {},
         {"\"JandiWebhookURL\""}},
        {"no time-out", R"({"HttpTimeout": "0"})", {}, {"\"HttpTimeout\"", "above 0"}},
        {"time-out not a number", R"({"HttpConnectTimeout": "soon"})", {}, {"\"HttpConnectTimeout\""}},
        {"missing cipher key", R"({"crk": ""})", {}, {"\"crk\"", "must be set"}},
        {"unknown vendor", R"({"Vendor": "admob"})", {}, {"\"Vendor\"", "local"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no override file is carried over to the next one.
        test_support::TempFolder folder;
        test_support::WriteFile(folder / "settings.json", BASE);
        test_support::WriteFile(folder / "override.json", c.overrideText);
        auto settings = LoadSettings(SettingsSources{folder / "settings.json", folder / "override.json",
                                                     FixedEnvironment(c.environment)});
        // Stops the whole test if a case loads, because there would be no error text to search.
        ASSERT_FALSE(settings.ok());
        for (const std::string& part : c.expected) {
            EXPECT_NE(settings.error().find(part), std::string::npos) << settings.error();
        }
    }
    // A missing base file is an error that names the path; the loader does not fall back to
    // defaults.
    auto missing =
        LoadSettings(SettingsSources{"/nonexistent/settings.json", std::nullopt, FixedEnvironment({})});
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("/nonexistent/settings.json"), std::string::npos);
}

TEST(Settings, DescribeMasksEverySecret) {
    // Filled in directly and not through LoadSettings, so only the masking is tested and no
    // validation takes part.
    core::Settings settings;
    settings.crk = "Pw4Ghu8Rk2XcbeqvLMaYtnsJF";
    settings.protectedStoreKey = "protected-key-123456";
    settings.appsFlyerDevKey = "Hd3KsLq0Tz9mWxV5eBu2Ny";
    settings.jandiWebhookUrl =
        "https://wh.jandi.com/connect-api/webhook/12345678/0123456789abcdef0123456789abcdef";
    settings.gameServerUrl = "https://game.example/";
    const std::string text = settings.Describe();
    // Asks the settings themselves what is secret, so a value added to SecretValues but still
    // printed by Describe fails here.
    for (const std::string& secret : settings.SecretValues()) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    // The two keys, the developer key and the webhook token. Without this count the loop above
    // would also pass on an empty list.
    EXPECT_EQ(settings.SecretValues().size(), 4u);
    EXPECT_NE(text.find("crk = <hidden>"), std::string::npos);
    EXPECT_NE(text.find("GameServerURL = \"https://game.example/\""), std::string::npos);
    // Every known key needs its line, even when unset, so a key added to SettingsKeys but
    // forgotten in Describe is caught.
    for (const std::string& key : core::SettingsKeys()) {
        EXPECT_NE(text.find(key + " = "), std::string::npos) << key;
    }
}

TEST(Settings, TheLocalWebhookIsAllowedAndOnlyItsTokenIsSecret) {
    test_support::TempFolder folder;
    test_support::WriteFile(folder / "settings.json", BASE);
    test_support::WriteFile(folder / "override.json", R"({
      "JandiWebhookURL": "http://127.0.0.1:8123/connect-api/webhook/12345678/0123456789abcdef0123456789abcdef",
      "HttpTimeout": "2.5"})");
    auto settings = LoadSettings(
        SettingsSources{folder / "settings.json", folder / "override.json", FixedEnvironment({})});
    ASSERT_TRUE(settings.ok()) << settings.error();
    // The text "2.5" is read as seconds. The connect time-out is set nowhere, so 5.0 is its
    // default.
    EXPECT_DOUBLE_EQ(settings->HttpTimeoutSeconds(), 2.5);
    EXPECT_DOUBLE_EQ(settings->HttpConnectTimeoutSeconds(), 5.0);
    const auto secrets = settings->SecretValues();
    // The token, the last part of the path, is listed by itself and the full address is not.
    // Masking therefore has to find the token inside longer texts.
    EXPECT_NE(std::find(secrets.begin(), secrets.end(), "0123456789abcdef0123456789abcdef"), secrets.end());
    EXPECT_EQ(std::find(secrets.begin(), secrets.end(), settings->jandiWebhookUrl), secrets.end());
}
