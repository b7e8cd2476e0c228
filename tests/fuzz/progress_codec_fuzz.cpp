// Saved progress: Base64, the cipher, numbers and the skins list, and a whole load over entries of
// the input's lines.
#include "core/base64.h"
#include "core/functions.h"
#include "core/progress/player_data_codec.h"
#include "core/text/number_text.h"
#include "fuzz_input.h"

namespace {

constexpr std::string_view KEY = "Pw4Ghu8Rk2XcbeqvLMaYtnsJF";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    (void)core::Base64Decode(text);
    (void)core::Functions::Decrypt(text, KEY);
    (void)core::ParseDecimalInt(text);
    (void)core::ParseSkins(text);

    // Lines 1 to 4 as stored entries; a line starting with '=' is enciphered first so that the
    // deciphered text itself meets the number and list readers.
    core::MemoryProgressStore store;
    const auto lines = fuzz::Lines(text);
    const std::string_view keys[] = {core::PlayerProgressKeys::key_level, core::PlayerProgressKeys::key_money,
                                     core::PlayerProgressKeys::key_select,
                                     core::PlayerProgressKeys::key_skins};
    for (size_t i = 0; i < lines.size() && i < 4; ++i) {
        std::string value(lines[i]);
        if (value.starts_with('=')) {
            auto sealed = core::Functions::Encrypt(value.substr(1), KEY);
            if (!sealed) continue;
            value = *sealed;
        }
        store.Put(std::string(keys[i]), value);
    }
    const auto loaded = core::LoadPlayerData(store, KEY);
    if (loaded.data.level < 0 || loaded.data.level > core::MAX_SAVED_LEVEL || loaded.data.money < 0)
        __builtin_trap();
    (void)core::SavePlayerData(store, KEY, &loaded.data);
    return 0;
}
