#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/config/common_value.h"
#include "core/progress/interstitial_counters.h"
#include "core/progress/player_data.h"
#include "core/progress/player_data_codec.h"
#include "core/progress/player_progress.h"
#include "core/singleton/mono_singleton.h"

namespace core {

// Owns the player's progress for the whole run, the tuning table "CommonValueDB" and the counters
// that space the interstitial ads. Progress is saved at once whenever it changes (so a killed app
// loses nothing), and again on every pause-state change and on quit.
class GameManager : public MonoSingleton<GameManager> {
public:
    static constexpr std::string_view key_level = PlayerProgressKeys::key_level;
    static constexpr std::string_view key_money = PlayerProgressKeys::key_money;
    static constexpr std::string_view key_select = PlayerProgressKeys::key_select;
    static constexpr std::string_view key_skins = PlayerProgressKeys::key_skins;
    static constexpr std::string_view COMMON_VALUE_ASSET = "CommonValueDB";

    GameManager();

    // The first row's value for the key (exact, case-sensitive); 0 when no row has it.
    float GetCommonValue(std::string_view key) const;

    int GetLevel() const;
    void AddLevel(int amount);
    int GetMoney() const;
    // Remembers the balance before the change as the last money; negative amounts spend.
    void AddMoney(int amount);
    int GetLastMoney() const;
    int GetSkinCount() const;
    void AddSkin(int index);
    bool CheckSkinOwn(int index) const;
    int GetSelected() const;
    void SetSelected(int index);

    // Games started since the last play interstitial; writing 3 shows one and goes back to 0.
    int GetGamePlayCount() const { return counters_.GetGamePlayCount(); }
    void SetGamePlayCount(int value) { counters_.SetGamePlayCount(value); }
    // Levels cleared since the last clear interstitial; writing 3 shows one (pulling a play count of
    // 2 back to 1) and goes back to 0.
    int GetGameClearCount() const { return counters_.GetGameClearCount(); }
    void SetGameClearCount(int value) { counters_.SetGameClearCount(value); }

    // Reads the four enciphered entries as stored now; damaged ones are backed up and start from
    // first-run values. The creation hook loads the record the manager keeps this way.
    PlayerData LoadPlayerData();
    // Writes the four entries in one commit; nothing for a missing record.
    void SavePlayerData(const PlayerData* data);

    const PlayerData& playerData() const;
    const CommonValue& commonValue() const;
    // True when, as this manager was created, no rewarded ad had ever been completed on the device.
    bool isFirstWatch() const { return isFirstWatch_; }
    const std::string& crk() const { return crk_; }

    // Set when the tuning table could not be loaded: start-up stops (the engine is asked to quit)
    // and this says which file, row and field.
    const std::optional<std::string>& StartupError() const { return startupError_; }

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnPhysicsStep() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // Loads progress and the tuning table once; also reached by the first call that needs them, in
    // case a caller asks before the creation hook ran (an instance made inside a scene build).
    void Prepare() const;
    void PrepareNow();
    void SaveNow();
    void OnInterstitialDue(std::string_view trigger);
    PlayerProgress& Progress();
    const PlayerProgress& Progress() const;

    InterstitialCounters counters_;
    std::string crk_;
    CommonValue commonValue_;
    std::optional<PlayerProgress> progress_;
    std::optional<std::string> startupError_;
    bool isFirstWatch_ = true;
    bool prepared_ = false;
};

}  // namespace core
