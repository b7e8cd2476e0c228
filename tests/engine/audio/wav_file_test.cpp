/*
 * Writes clips from the shared bank to WAV files in a temporary folder and checks the result byte
 * by byte, and checks the error for a path that cannot be written. The header is read at fixed
 * offsets, so the tests also pin the plain 44-byte layout with no extra chunks. Each test starts
 * with its folder absent and removes it afterwards.
 */
#include "engine/audio/wav_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/sound_bank.h"

namespace fs = std::filesystem;

namespace {

// Builds a number from its lowest byte up: 44 AC 00 00 in hex gives 0x44 + 0xAC00 = 44100. The
// width may be at most 4, and the caller must make sure that the bytes exist.
uint32_t ReadLittleEndian(const std::vector<uint8_t>& bytes, size_t at, int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

// A file that cannot be opened yields an empty vector, which the caller's size check then catches.
std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class WavFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the path keeps tests that run at the same time out of each other's
        // folders.
        folder_ =
            fs::temp_directory_path() /
            ("velloway_wav_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted run left behind. The folder is not created here, so WriteWavs has
        // to do that itself.
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

}  // namespace

TEST_F(WavFile, WrittenClipReadsBackAsStereo16BitPcm) {
    const engine::PcmClip& clip = *engine::SoundBank::Shared()->Find("ui_over_get");
    ASSERT_TRUE(engine::WriteWavs(*engine::SoundBank::Shared(), folder_));

    const std::vector<uint8_t> bytes = ReadFile(folder_ / "ui_over_get.wav");
    // Two bytes per sample after the header. Fatal, because the reads below rely on this length.
    ASSERT_EQ(bytes.size(), 44 + clip.samples.size() * 2);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out the eight bytes of the tag and of the size field itself.
    EXPECT_EQ(ReadLittleEndian(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(ReadLittleEndian(bytes, 20, 2), 1u);  // integer PCM
    EXPECT_EQ(ReadLittleEndian(bytes, 22, 2), 2u);
    EXPECT_EQ(ReadLittleEndian(bytes, 24, 4), static_cast<uint32_t>(clip.sampleRate));
    // Bytes per second: two channels of two bytes make four bytes per frame.
    EXPECT_EQ(ReadLittleEndian(bytes, 28, 4), static_cast<uint32_t>(clip.sampleRate) * 4);
    EXPECT_EQ(ReadLittleEndian(bytes, 34, 2), 16u);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(ReadLittleEndian(bytes, 40, 4), clip.samples.size() * 2);
    // Compares the raw memory of the samples with the file, which holds on a little-endian
    // machine.
    EXPECT_EQ(std::memcmp(bytes.data() + 44, clip.samples.data(), clip.samples.size() * 2), 0);

    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++files;
    EXPECT_EQ(files, engine::SoundBank::Shared()->Size());
}

TEST_F(WavFile, UnwritablePathIsAnErrorNamingIt) {
    const engine::PcmClip& clip = *engine::SoundBank::Shared()->Find("crt_start");
    // Neither folder in this path exists, and WriteWav must report that instead of creating them.
    const fs::path path = folder_ / "missing" / "crt_start.wav";
    const engine::Result<void> written = engine::WriteWav(clip, path);
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find(path.string()), std::string::npos);
}
