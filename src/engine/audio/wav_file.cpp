#include "engine/audio/wav_file.h"

#include <fstream>
#include <string>
#include <system_error>

namespace engine {
namespace {

void PutText(std::vector<uint8_t>& out, const char (&text)[5]) {
    out.insert(out.end(), text, text + 4);
}

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> EncodeWav(const PcmClip& clip) {
    constexpr uint32_t BYTES_PER_SAMPLE = 2;
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * BYTES_PER_SAMPLE);
    const uint32_t blockAlign = PcmClip::CHANNELS * BYTES_PER_SAMPLE;
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutText(out, "RIFF");
    PutLittleEndian(out, 36 + dataBytes, 4);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);  // integer PCM
    PutLittleEndian(out, PcmClip::CHANNELS, 2);
    PutLittleEndian(out, static_cast<uint32_t>(clip.sampleRate), 4);
    PutLittleEndian(out, static_cast<uint32_t>(clip.sampleRate) * blockAlign, 4);
    PutLittleEndian(out, blockAlign, 2);
    PutLittleEndian(out, BYTES_PER_SAMPLE * 8, 2);
    PutText(out, "data");
    PutLittleEndian(out, dataBytes, 4);
    for (int16_t sample : clip.samples) PutLittleEndian(out, static_cast<uint16_t>(sample), 2);
    return out;
}

Result<void> WriteWav(const PcmClip& clip, const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = EncodeWav(clip);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return Error{"cannot open " + path.string() + " for writing"};
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) return Error{"cannot write " + path.string()};
    return {};
}

Result<void> WriteWavs(const SoundBank& bank, const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return Error{"cannot create " + folder.string() + ": " + error.message()};
    for (const std::string& name : bank.Names()) {
        Result<void> written = WriteWav(*bank.Find(name), folder / (name + ".wav"));
        if (!written) return written;
    }
    return {};
}

}  // namespace engine
