/*
 * Runs the core against a headless platform and follows values both ways: settings, language and
 * assets come in through the core services, while the device id and money go out to the platform's
 * preference store. The connection's lifetime is the subject: inside the scope the services lead
 * to the platform, after it they are back on defaults.
 */
#include <gtest/gtest.h>

#include <memory>

#include "build_paths.h"
#include "core/config/player_data_manager.h"
#include "core/config/settings.h"
#include "core/game/game_manager.h"
#include "core/platform/core_services.h"
#include "core/platform/platform_connection.h"
#include "engine/engine.h"
#include "engine/platform/device_info.h"
#include "engine/platform/memory_preference_store.h"
#include "engine/platform_services.h"

namespace {

TEST(PlatformConnectionTest, CoreReadsSettingsDeviceAndAssetsAndSavesIntoThePlatformStore) {
    // The services are shared by the whole process, so the test starts from their defaults.
    core::ResetServices();
    engine::PlatformServices platform;
    core::Settings settings;
    settings.crk = "Pw4Ghu8Rk2XcbeqvLMaYtnsJF";
    settings.bundleName = "com.example.runner";
    settings.appsFlyerDevKey = "key";
    platform.preferences = std::make_unique<engine::MemoryPreferenceStore>();
    platform.device = std::make_unique<engine::HeadlessDeviceInfo>(engine::SystemLanguage::Korean);
    platform.assets = std::make_unique<engine::DirectoryAssetSource>(VELLOWAY_SOURCE_ASSETS);
    {
        core::PlatformConnection connection(platform, settings);
        const core::CoreServices& services = core::Services();
        EXPECT_EQ(services.crk, "Pw4Ghu8Rk2XcbeqvLMaYtnsJF");
        EXPECT_EQ(services.gameSettings.BundleName, "com.example.runner");
        EXPECT_EQ(services.systemLanguage(), core::SystemLanguage::Korean);
        EXPECT_TRUE(services.loadTextAsset("config.json.android").has_value());
        EXPECT_FALSE(services.loadTextAsset("no-such-asset").has_value());

        // Declared after the connection, the engine is destroyed before it, so its objects go
        // while the services still reach the platform.
        engine::Engine engine;
        // An id cached by an earlier test would be returned without asking this platform's device.
        core::PlayerDataManager::ForgetCachedDeviceID();
        const std::string deviceId = core::PlayerDataManager::GetDeviceID();
        EXPECT_EQ(deviceId, platform.device->DeviceId());
        EXPECT_EQ(platform.preferences->GetString("Device"), deviceId);
        core::GameManager::Instance()->AddMoney(5);
        EXPECT_TRUE(platform.preferences->HasKey("pd_money"));
    }
    // Gone, the core is back on its own defaults and no longer reaches the platform's objects.
    EXPECT_TRUE(core::Services().crk.empty());
    EXPECT_EQ(core::Services().systemLanguage(), core::SystemLanguage::English);
    core::PlayerDataManager::ForgetCachedDeviceID();
}

}  // namespace
