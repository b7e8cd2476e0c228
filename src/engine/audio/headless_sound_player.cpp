/*
 * Plays nothing: starting a clip only passes its name to the listener, if one is set.
 */
#include "engine/audio/headless_sound_player.h"

namespace engine {

HeadlessSoundPlayer::HeadlessSoundPlayer(std::shared_ptr<const SoundBank> bank, AudioLog log)
    : SoundPlayer(std::move(bank), std::move(log)) {}

void HeadlessSoundPlayer::StartClip(std::string_view clipName, const PcmClip&) {
    if (listener_) listener_(clipName);
}

}  // namespace engine
