/*
 * Loads the device-level settings once from the preference store and writes changes back. Both
 * OnFirstActive and AddPurchase go through EnsureLoaded, so whichever comes first does the
 * reading, applies the sound options and stamps this start. The device identifier takes a separate
 * path through a static cache and needs no instance.
 */
#include "core/config/player_data_manager.h"

#include "core/log.h"
#include "core/platform/core_services.h"
#include "core/sound/game_sound.h"

namespace core {

namespace {

constexpr std::string_view TAG = "preferences";

std::string& CachedDeviceID() {
    static std::string deviceID;
    return deviceID;
}

// A failed save is only logged; callers carry on with the values they hold in memory.
void Commit(core::PreferenceStore& store, std::string_view what) {
    const auto saved = store.Save();
    if (!saved)
        core::Log(core::LogLevel::Error, TAG,
                  "could not save the " + std::string(what) + ": " + saved.error());
}

}  // namespace

// Asks the cache, then the store, then the platform, and stops at the first non-empty answer. An
// empty result is not remembered as final, so a later call tries again.
std::string PlayerDataManager::GetDeviceID() {
    std::string& deviceID = CachedDeviceID();
    core::CoreServices& services = core::Services();
    core::PreferenceStore* store = services.preferences.get();
    if (deviceID.empty() && store != nullptr) deviceID = store->GetStringOr(KEY_DEVICE_ID, "");
    if (deviceID.empty() && services.platformDeviceId) {
        deviceID = services.platformDeviceId();
        // Without a store the platform's identifier still lives in the cache until the process
        // ends.
        if (store != nullptr && !deviceID.empty()) {
            store->SetString(KEY_DEVICE_ID, deviceID);
            Commit(*store, "device identifier");
        }
    }
    return deviceID;
}

void PlayerDataManager::ForgetCachedDeviceID() {
    CachedDeviceID().clear();
}

void PlayerDataManager::SavePayInfo() {
    core::PreferenceStore* store = core::Services().preferences.get();
    if (store == nullptr) return;
    store->SetInt(DevicePreferenceKeys::KEY_PAY_COUNT, pay_.PayCount);
    store->SetFloat(DevicePreferenceKeys::KEY_PAY_TOTAL, pay_.PayTotalDollar);
    store->SetInt(DevicePreferenceKeys::KEY_PAY_DATE, pay_.LastPayUnixTimeStamp);
    Commit(*store, "purchase statistics");
}

void PlayerDataManager::AddPurchase(float dollars) {
    // A purchase that came before the first frame must not save over statistics not yet read.
    EnsureLoaded();
    const auto& now = core::Services().utcNowUnixSeconds;
    pay_.AddPurchase(dollars, now ? now() : 0);
    SavePayInfo();
}

void PlayerDataManager::OnFirstActive() {
    EnsureLoaded();
}

void PlayerDataManager::EnsureLoaded() {
    if (loaded_) return;
    core::CoreServices& services = core::Services();
    core::PreferenceStore* store = services.preferences.get();
    if (store == nullptr) return;
    // Set only once a store exists, so a call made before that leaves the loading to a later one.
    // It must not run twice: the second pass would read the stamp written below as an earlier
    // start.
    loaded_ = true;

    pay_.PayCount = store->GetInt(DevicePreferenceKeys::KEY_PAY_COUNT, 0);
    pay_.PayTotalDollar = store->GetFloat(DevicePreferenceKeys::KEY_PAY_TOTAL, 0.0f);
    pay_.LastPayUnixTimeStamp = store->GetInt(DevicePreferenceKeys::KEY_PAY_DATE, 0);

    sound_ = SoundOptions::FromStored(store->GetInt(KEY_OPTION_SOUND_BGM, 1),
                                      store->GetInt(KEY_OPTION_SOUND_EFFECT, 1));
    GameSound::SetMusicVolume(sound_.MusicVolume());
    if (!sound_.IsOnSoundEffect) {
        GameSound::StopAllEffects();
        GameSound::SetEffectsEnabled(false);
    }
    GameSound::RestoreMuteAll();

    const LocalDateTime now = services.localNow ? services.localNow() : LocalDateTime{};
    // The old entry has to be read before the next line overwrites it.
    lastLogin_ = ReadLastLogin(store->GetString(DevicePreferenceKeys::KEY_LAST_LOGIN), now);
    store->SetString(DevicePreferenceKeys::KEY_LAST_LOGIN, lastLogin_.textToStore);
    Commit(*store, "last login time");
}

}  // namespace core
