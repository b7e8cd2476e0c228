/*
 * Checks how settings are put together from built-in defaults, a base file, the environment and an
 * override file, and how a failed load names the layer that brought the bad value. The load test
 * writes its JSON layers into a temporary folder and runs the engine's loader on them with a fixed
 * environment, so the variables of the machine play no part. The other test skips loading and
 * checks how a filled struct is described and which part of it counts as secret.
 */
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>

#include "engine/platform/layered_settings.h"
#include "platform_test_support.h"

namespace {

// A schema of two settings, the way a game declares its own.
struct Tiny {
    std::string host = "https://default.example";
    std::string token;
};

// The value needs at least 4 characters: for a shorter one the unsigned subtraction wraps round
// and substr throws std::out_of_range. FindTinyProblem keeps shorter tokens out of loaded
// settings.
std::string LastFour(const std::string& value) {
    return value.substr(value.size() - 4);
}

const engine::SettingField<Tiny> TINY_FIELDS[] = {
    {"HostURL", &Tiny::host, engine::SettingKind::Address},
    {"Token", &Tiny::token, engine::SettingKind::Id, true, LastFour},
};

std::span<const engine::SettingField<Tiny>> TinyFields() {
    return TINY_FIELDS;
}

// The length limits of the schema come first, so a value that is too long is reported before a
// token that is too short. The default token is empty and fails the second check, so a load
// succeeds only if some layer sets a token.
std::optional<engine::SettingProblem> FindTinyProblem(const Tiny& tiny) {
    if (auto tooLong = engine::FindLengthProblem(TinyFields(), tiny)) return tooLong;
    if (tiny.token.size() < 4) return engine::SettingProblem{"Token", "must have at least 4 characters"};
    return std::nullopt;
}

// Calls that share a folder overwrite each other's base.json. An override.json left by an earlier
// call does no harm, since its path is passed on only when this call has an override.
engine::Result<Tiny> Load(const test_support::TempFolder& folder, const std::string& base,
                          std::optional<std::string> override,
                          std::map<std::string, std::string, std::less<>> environment = {}) {
    test_support::WriteFile(folder / "base.json", base);
    std::optional<std::filesystem::path> overrideFile;
    if (override) {
        test_support::WriteFile(folder / "override.json", *override);
        overrideFile = folder / "override.json";
    }
    return engine::LoadLayeredSettings(
        TinyFields(),
        engine::SettingsSources{folder / "base.json", overrideFile, engine::FixedEnvironment(environment)},
        FindTinyProblem);
}

}  // namespace

TEST(LayeredSettings, LaterLayersWinAndAProblemNamesTheLayerItCameFrom) {
    test_support::TempFolder folder;
    // Host is set by the environment and the override file, and the override wins; token is set by
    // the base file and the environment, and the environment wins. Together they fix the order:
    // base, environment, override.
    auto tiny = Load(folder, R"({"Token": "base-token"})", R"({"HostURL": "https://override.example"})",
                     {{"VELLOWAY_TOKEN", "environment-token"}, {"VELLOWAY_HOSTURL", "https://env.example"}});
    ASSERT_TRUE(tiny.ok()) << tiny.error();
    EXPECT_EQ(tiny->host, "https://override.example");
    EXPECT_EQ(tiny->token, "environment-token");

    const struct {
        const char* name;
        std::string base;
        std::optional<std::string> override;
        std::map<std::string, std::string, std::less<>> environment;
        std::string expected;
    } cases[] = {
        {"default", "{}", std::nullopt, {}, "setting \"Token\" (from the built-in default) must have"},
        {"environment",
         "{}",
         std::nullopt,
         {{"VELLOWAY_TOKEN", "x"}},
         "(from environment variable VELLOWAY_TOKEN)"},
        {"override file", R"({"Token": "long enough"})", R"({"Token": "x"})", {}, "override.json)"},
        {"too long for an address",
         R"({"Token": "abcd", "HostURL": ")" + std::string(2049, 'a') + "\"}",
         std::nullopt,
         {},
         "\"HostURL\" (from settings file"},
        {"unknown key", R"({"Token": "abcd", "Tokn": "x"})", std::nullopt, {}, "unknown key \"Tokn\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto failed = Load(folder, c.base, c.override, c.environment);
        ASSERT_FALSE(failed.ok());
        EXPECT_NE(failed.error().find(c.expected), std::string::npos) << failed.error();
    }
}

TEST(LayeredSettings, SecretsAreMaskedAndOnlyTheirSecretPartIsRedacted) {
    Tiny tiny;
    tiny.token = "public-part-9876";
    const std::string text = engine::DescribeSettings(TinyFields(), tiny);
    EXPECT_EQ(text, "HostURL = \"https://default.example\"\nToken = <hidden>\n");
    EXPECT_EQ(engine::SecretSettingValues(TinyFields(), tiny), std::vector<std::string>{"9876"});
    // An empty token is shown as empty rather than hidden, and must give no secret value; LastFour
    // would throw on it.
    tiny.token.clear();
    EXPECT_NE(engine::DescribeSettings(TinyFields(), tiny).find("Token = \"\""), std::string::npos);
    EXPECT_TRUE(engine::SecretSettingValues(TinyFields(), tiny).empty());
}
