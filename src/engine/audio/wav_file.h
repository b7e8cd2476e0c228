#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/audio/pcm_clip.h"
#include "engine/audio/sound_bank.h"
#include "engine/base/result.h"

namespace engine {

// A canonical 44-byte-header RIFF/WAVE image of the clip (PCM, 16-bit, stereo).
std::vector<uint8_t> EncodeWav(const PcmClip& clip);

// Developer helpers for listening to the synthesiser's output.
Result<void> WriteWav(const PcmClip& clip, const std::filesystem::path& path);
// Writes "<name>.wav" for every clip of the bank into the folder, creating it when missing.
Result<void> WriteWavs(const SoundBank& bank, const std::filesystem::path& folder);

}  // namespace engine
