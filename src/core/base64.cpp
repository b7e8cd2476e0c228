/*
 * Converts three bytes at a time to four characters of six bits each, and back, through a 24-bit
 * number. The decoder's lookup table is built at compile time from the encoder's alphabet, so the
 * two stay in step. Decoding gives up at the first thing the encoder could not have produced and
 * returns no partial result.
 */
#include "core/base64.h"

#include <array>
#include <cstdint>

namespace core {
namespace {

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeReverse() {
    std::array<std::int8_t, 256> table{};
    // -1 marks a character outside the alphabet. '=' is one of them, so padding in a wrong place
    // fails at the lookup.
    for (auto& entry : table) entry = -1;
    for (std::size_t i = 0; i < ALPHABET.size(); ++i)
        table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr std::array<std::int8_t, 256> REVERSE = MakeReverse();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The cast to unsigned char keeps a byte above 127 from being sign-extended over its
        // neighbours' bits. "Man" gives 0x4D616E and so "TWFu".
        const std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16 |
                                static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                static_cast<unsigned char>(bytes[i + 2]);
        out += ALPHABET[n >> 18 & 63];
        out += ALPHABET[n >> 12 & 63];
        out += ALPHABET[n >> 6 & 63];
        out += ALPHABET[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One byte left over fills two characters and two fill three: "M" becomes "TQ==" and "Ma"
    // becomes "TWE=".
    if (rest == 1) {
        const std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        out += ALPHABET[n >> 18 & 63];
        out += ALPHABET[n >> 12 & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t n =
            static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += ALPHABET[n >> 18 & 63];
        out += ALPHABET[n >> 12 & 63];
        out += ALPHABET[n >> 6 & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // Empty text passes here, skips the loop and decodes to an empty string, not to nothing.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;

    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding shortens the last group only; in earlier groups all four characters must be in
        // the alphabet.
        const std::size_t digits = last ? 4 - padding : 4;
        std::uint32_t n = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            // A padded place adds six zero bits, so the number is 24 bits wide in every group and
            // the shifts below hold.
            std::int8_t value = 0;
            if (j < digits) {
                value = REVERSE[static_cast<unsigned char>(text[i + j])];
                if (value < 0) return std::nullopt;
            }
            n = n << 6 | static_cast<std::uint32_t>(value);
        }
        // Canonical form only: the bits that padding leaves over must be zero.
        if (last && padding == 1 && (n & 0xFF) != 0) return std::nullopt;
        // Here only the top byte carries data. "TQ==" gives 0x4D0000 and passes; "TR==" gives
        // 0x4D1000 and is refused, though its first byte is the same.
        if (last && padding == 2 && (n & 0xFFFF) != 0) return std::nullopt;
        out += static_cast<char>(n >> 16 & 0xFF);
        if (digits >= 3) out += static_cast<char>(n >> 8 & 0xFF);
        if (digits == 4) out += static_cast<char>(n & 0xFF);
    }
    return out;
}

}  // namespace core
