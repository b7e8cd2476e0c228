/*
 * Starts the platform services as a whole in headless mode and checks where files go, what reaches
 * the trace, and how a start fails. Each test fills a PlatformConfig with a small settings loader
 * and a fixed environment, so neither a game's real settings nor the variables of the machine
 * matter. The trace test starts the services twice on one data folder, to show that the second run
 * reads what the first one stored.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "build_paths.h"
#include "engine/platform/platform_test_support.h"
#include "engine/platform_services.h"

using engine::CreatePlatformServices;
using engine::FixedEnvironment;
using engine::PlatformConfig;

namespace {

// Handed to the platform through the settings, so a log message that contains it must show "***"
// in its place.
constexpr const char* SECRET = "Pw4Ghu8Rk2XcbeqvLMaYtnsJF";

// A game's settings stand-in: the platform only learns its store key, time-outs and secrets. It
// fails, naming the file, when the base file holds "broken".
engine::SettingsLoader FixedSettings() {
    return [](const engine::SettingsSources& sources) -> engine::Result<engine::PlatformSettings> {
        std::ifstream in(sources.baseFile);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Reading through the buffer iterators does not change the state of the stream, so !in is
        // true when the file could not be opened and not when it is merely empty.
        if (!in || text.find("broken") != std::string::npos) {
            return engine::Error{"setting \"crk\" (from " + sources.baseFile.string() + ") is broken"};
        }
        engine::PlatformSettings settings;
        settings.protectedStoreKey = "a protected store key";
        settings.secrets = {SECRET};
        return settings;
    };
}

}  // namespace

TEST(PlatformServices, TheLogGoesToTheStateFolderAndTheSavesToTheDataFolder) {
    test_support::TempFolder folder;
    engine::TraceWriter trace;
    PlatformConfig config;
    config.loadSettings = FixedSettings();
    config.headless = true;
    config.assetsDir = VELLOWAY_SOURCE_ASSETS;
    // With dataDir left unset, the folders are taken from these two variables, each with
    // "velloway" added.
    config.environment = FixedEnvironment(
        {{"XDG_DATA_HOME", (folder / "data").string()}, {"XDG_STATE_HOME", (folder / "state").string()}});
    test_support::LogCapture quiet;
    auto services = CreatePlatformServices(config, trace);
    ASSERT_TRUE(services.ok()) << services.error();
    EXPECT_EQ((*services)->dataFolder, folder / "data/velloway");
    EXPECT_EQ((*services)->logFolder, folder / "state/velloway");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "state/velloway/velloway.log"));
    EXPECT_FALSE(std::filesystem::exists(folder / "data/velloway/velloway.log"));
}

TEST(PlatformServices, AHeadlessRunTracesPreferenceWritesAndLogsWithoutSecrets) {
    test_support::TempFolder folder;
    std::vector<std::string> lines;
    engine::TraceWriter trace;
    // The sink gets a view of the line, so the text is copied. The vector is declared before the
    // trace writer and therefore outlives it.
    trace.OpenSink([&](std::string_view line) { lines.emplace_back(line); });
    PlatformConfig config;
    config.loadSettings = FixedSettings();
    config.headless = true;
    // An explicit data folder takes the log file too, unlike the split into data and state folders
    // in the test above.
    config.dataDir = folder / "data";
    config.assetsDir = VELLOWAY_SOURCE_ASSETS;
    config.environment = FixedEnvironment({});
    {
        test_support::LogCapture quiet;
        auto services = CreatePlatformServices(config, trace);
        ASSERT_TRUE(services.ok()) << services.error();
        auto& platform = **services;
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / "data/velloway.log"));
        EXPECT_EQ(platform.device->PlatformName(), "Headless");

        platform.preferences->SetInt("pd_level", 2);
        ASSERT_TRUE(platform.preferences->Save().ok());
        // No Save follows this write, yet the second run must find the value.
        platform.protectedPreferences->SetInt("NoAds", 1);
        EXPECT_EQ(platform.protectedPreferences->GetInt("NoAds"), 1);
        platform.vibrator->Vibrate(50);
        engine::Log::Warning("prefs", std::string("bad key ") + SECRET);
    }
    // Ends the test before the fixed indexes below could read past the end. They also fix the
    // order of the lines: vibrate comes directly after the "NoAds" write, so the GetInt between
    // them leaves no trace line.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_NE(lines[0].find(R"("kind":"prefs","action":"set","key":"pd_level","value":2})"),
              std::string::npos);
    EXPECT_NE(lines[1].find(R"("kind":"prefs","action":"save"})"), std::string::npos);
    EXPECT_NE(lines[2].find(R"("key":"NoAds","value":1})"), std::string::npos);
    EXPECT_NE(lines[3].find(R"("kind":"vibrate","ms":50})"), std::string::npos);
    EXPECT_NE(lines[4].find(R"("kind":"log","level":"warning","tag":"prefs","message":"bad key ***"})"),
              std::string::npos)
        << lines[4];
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(folder.Path().string()), std::string::npos)
            << "paths make traces differ: " << line;
    }

    // The next run finds what the first one saved.
    test_support::LogCapture quiet;
    auto again = CreatePlatformServices(config, trace);
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ((*again)->preferences->GetInt("pd_level"), 2);
    EXPECT_EQ((*again)->protectedPreferences->GetInt("NoAds"), 1);
}

TEST(PlatformServices, BrokenSettingsStopStartUpWithTheirMessage) {
    test_support::TempFolder folder;
    // The loader opens this file as its base file and fails on the word "broken"; its message must
    // come through with both the setting and the file name.
    test_support::WriteFile(folder / "assets/settings.json", "broken");
    engine::TraceWriter trace;
    PlatformConfig config;
    config.loadSettings = FixedSettings();
    config.headless = true;
    config.dataDir = folder / "data";
    config.assetsDir = folder / "assets";
    config.environment = FixedEnvironment({});
    test_support::LogCapture quiet;
    auto services = CreatePlatformServices(config, trace);
    ASSERT_FALSE(services.ok());
    EXPECT_NE(services.error().find("\"crk\""), std::string::npos) << services.error();
    EXPECT_NE(services.error().find("settings.json"), std::string::npos) << services.error();

    config.loadSettings = nullptr;
    EXPECT_FALSE(CreatePlatformServices(config, trace).ok()) << "no settings, no start";

    // The loader is still null here, so the message has to name the missing folder and not just
    // the lack of settings.
    config.assetsDir = folder / "no-such-assets";
    auto missing = CreatePlatformServices(config, trace);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("no-such-assets"), std::string::npos) << missing.error();
}
