/*
 * Maps sound roles to the clip names they play, by table for enumerated effects and by number for
 * pass sounds.
 */
#include "core/sound/sound_type.h"

#include <array>

namespace core {

namespace {

// Indexed by the enumeration's numeric value, so the order must follow it. Entries 10 and 14 share
// one clip, "ui_over_get".
constexpr std::array<std::string_view, SOUND_TYPE_COUNT> CLIP_NAMES = {
    "common_button_touch", "common_popup_open", "common_popup_close", "ui_skin_select", "ui_skin_circulate",
    "ui_skin_get",         "ui_skin_get2",      "crt_start",          "crt_dead",       "crt_goal",
    "ui_over_get",         "crt_get_boost",     "crt_dead2",          "ui_over_open",   "ui_over_get",
    "ui_over_timer",       "eff_explosion",
};

}  // namespace

std::optional<std::string_view> StringValueOf(SOUND_TYPE value) {
    const auto index = static_cast<std::int32_t>(value);
    if (index < 0 || index >= SOUND_TYPE_COUNT) return std::nullopt;
    return CLIP_NAMES[static_cast<std::size_t>(index)];
}

std::string PassSoundClipName(int passStack) {
    return "crt_pass_" + std::to_string(passStack);
}

}  // namespace core
