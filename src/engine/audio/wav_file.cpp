/*
 * Serialises a clip to a WAV image in memory, then puts that image on disk. The buffer is sized up
 * front and filled front to back through one moving cursor, so the order of the writer calls is
 * the file layout. Saving a bank repeats the single-clip path for each name, and file failures
 * come back as Error values.
 */
#include "engine/audio/wav_file.h"

#include <fstream>
#include <string>
#include <system_error>

namespace engine {
namespace {

// Writes little-endian fields into a buffer sized up front.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
    // The array type takes exactly four letters plus the terminator, so a tag of another length
    // does not compile.
    void Text(const char (&text)[5]) {
        for (int i = 0; i < 4; ++i) out_[at_++] = static_cast<uint8_t>(text[i]);
    }
    void Number(uint32_t value, int bytes) {
        // Shifting makes the result independent of the host's byte order: 44100 (0xAC44) in two
        // bytes gives 44 AC.
        for (int i = 0; i < bytes; ++i) out_[at_++] = static_cast<uint8_t>(value >> (8 * i));
    }

private:
    std::vector<uint8_t>& out_;
    size_t at_ = 0;
};

}  // namespace

std::vector<uint8_t> EncodeWav(const PcmClip& clip) {
    constexpr uint32_t HEADER_BYTES = 44;
    constexpr uint32_t BYTES_PER_SAMPLE = 2;
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * BYTES_PER_SAMPLE);
    const uint32_t blockAlign = PcmClip::CHANNELS * BYTES_PER_SAMPLE;
    std::vector<uint8_t> out(HEADER_BYTES + dataBytes);
    ByteWriter writer(out);
    writer.Text("RIFF");
    // The RIFF size leaves out the tag and this field, hence minus 8: 100 data bytes give 136.
    writer.Number(HEADER_BYTES - 8 + dataBytes, 4);
    writer.Text("WAVE");
    writer.Text("fmt ");
    writer.Number(16, 4);
    writer.Number(1, 2);  // integer PCM
    writer.Number(PcmClip::CHANNELS, 2);
    writer.Number(static_cast<uint32_t>(clip.sampleRate), 4);
    writer.Number(static_cast<uint32_t>(clip.sampleRate) * blockAlign, 4);
    writer.Number(blockAlign, 2);
    writer.Number(BYTES_PER_SAMPLE * 8, 2);
    writer.Text("data");
    writer.Number(dataBytes, 4);
    for (int16_t sample : clip.samples) writer.Number(static_cast<uint16_t>(sample), 2);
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
    // The first failure ends the loop; files written before it stay.
    for (const std::string& name : bank.Names()) {
        Result<void> written = WriteWav(*bank.Find(name), folder / (name + ".wav"));
        if (!written) return written;
    }
    return {};
}

}  // namespace engine
