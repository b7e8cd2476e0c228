#pragma once

#include "engine/audio/sound_player.h"

namespace engine {

// A sound player with no audio device, for tests, bots and headless runs: nothing is heard, and
// the play listener sees exactly what a player would have heard.
class HeadlessSoundPlayer final : public SoundPlayer {
public:
    explicit HeadlessSoundPlayer(std::shared_ptr<const SoundBank> bank = SoundBank::Shared(),
                                 AudioLog log = {})
        : SoundPlayer(std::move(bank), std::move(log)) {}

protected:
    void StartClip(std::string_view, const PcmClip&) override {}
    void StopClips() override {}
    void ApplyVolumes(bool, float) override {}
};

}  // namespace engine
