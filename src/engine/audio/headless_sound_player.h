#pragma once

#include <functional>
#include <string_view>

#include "engine/audio/sound_player.h"

namespace engine {

// A sound player with no audio device: every effect that would be heard is reported instead, so
// tests and the trace see exactly what a player would hear.
class HeadlessSoundPlayer final : public SoundPlayer {
public:
    using PlayListener = std::function<void(std::string_view clipName)>;

    explicit HeadlessSoundPlayer(std::shared_ptr<const SoundBank> bank = SoundBank::Shared(),
                                 AudioLog log = {});

    // One listener; whoever sets it clears it (an empty function) before it goes away.
    void SetPlayListener(PlayListener listener) { listener_ = std::move(listener); }

protected:
    void StartClip(std::string_view clipName, const PcmClip& clip) override;
    void StopClips() override {}
    void ApplyVolumes(bool, float) override {}

private:
    PlayListener listener_;
};

}  // namespace engine
