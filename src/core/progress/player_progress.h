#pragma once

#include <functional>

#include "core/progress/player_data_codec.h"

namespace core {

// The player's progress during a run and the operations the game changes it by. Every operation
// that changes the level, the jewels, the owned skins or the selected skin reports the new record
// at once, so the owner can save it straight away instead of losing it to a killed app.
class PlayerProgress {
public:
    using Changed = std::function<void(const PlayerData& data)>;

    explicit PlayerProgress(core::LoadedPlayerData loaded, Changed onChanged = {});

    const PlayerData& Data() const { return data_; }

    int GetLevel() const { return data_.level; }
    // `amount` may be negative (the developer level tool steps down).
    void AddLevel(int amount);

    int GetMoney() const { return data_.money; }
    // Remembers the balance before the change as the last money; negative amounts spend.
    void AddMoney(int amount);
    int GetLastMoney() const { return lastMoney_; }

    int GetSkinCount() const { return static_cast<int>(data_.skins.size()); }
    // Appends, even a skin already owned: the list keeps the order skins were obtained in.
    void AddSkin(int index);
    bool CheckSkinOwn(int index) const;

    int GetSelected() const { return data_.selected; }
    void SetSelected(int index);

    // Jewel amounts held as floats (tuning values) go in truncated toward zero; amounts beyond the
    // int range saturate rather than overflow.
    static int AmountFromFloat(float amount);

private:
    void Report() const;

    PlayerData data_;
    int lastMoney_ = 0;
    Changed onChanged_;
};

}  // namespace core
