#pragma once

#include <string>
#include <string_view>

#include "core/config/device_preferences.h"
#include "core/singleton/mono_singleton.h"

namespace core {

// Owns the device-level settings that are not game progress, kept in the clear in the preference
// store: the device identifier, the sound options, the purchase statistics and the last login.
// There is one per run, placed in the first scene and reached through Instance() by everyone; it
// reads its entries when it first becomes active, or at the first purchase if that comes sooner.
// A second one would take the first one's login stamp for an earlier start.
class PlayerDataManager : public MonoSingleton<PlayerDataManager> {
public:
    static constexpr std::string_view KEY_DEVICE_ID = DevicePreferenceKeys::KEY_DEVICE_ID;
    static constexpr std::string_view KEY_OPTION_SOUND_BGM = DevicePreferenceKeys::KEY_OPTION_SOUND_BGM;
    static constexpr std::string_view KEY_OPTION_SOUND_EFFECT = DevicePreferenceKeys::KEY_OPTION_SOUND_EFFECT;

    // The stored identifier, or the platform's one stored now; it never changes once written.
    static std::string GetDeviceID();
    // A new process starts with an empty cache; tests call this to play the next run.
    static void ForgetCachedDeviceID();

    // Writes "P_Count", "P_Total" and "P_Date" and commits them.
    void SavePayInfo();
    // A completed purchase of that price: counted, time-stamped and saved.
    void AddPurchase(float dollars);

    bool IsOnSoundEffect() const { return sound_.IsOnSoundEffect; }
    bool IsOnSoundBGM() const { return sound_.IsOnSoundBGM; }
    // True until the last login is loaded, then true only when no earlier start was recorded.
    bool IsFirstAppInstall() const { return lastLogin_.IsFirstAppInstall; }
    const LocalDateTime& lastLoginDateTime() const { return lastLogin_.lastLoginDateTime; }
    PayInfo& Pay() { return pay_; }
    const PayInfo& Pay() const { return pay_; }

protected:
    void OnFirstActive() override;

private:
    // Reads the stored entries and stamps this start, once.
    void EnsureLoaded();

    bool loaded_ = false;
    SoundOptions sound_;
    PayInfo pay_;
    LastLogin lastLogin_;
};

}  // namespace core
