#include "engine/platform/crypto.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>

// SHA-256 and HMAC are written out here rather than taken from libcrypto: they are all an offline
// run needs of it (ids and the stored values' tags), and linking OpenSSL for them cost every start
// its relocation and initialisation, megabytes of resident pages. The network's ciphers load
// libcrypto when they are first used (engine/platform/desktop/crypto_library.h).

namespace engine {
namespace {

constexpr std::array<uint32_t, 64> ROUND_CONSTANTS = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// A running SHA-256 over any number of pieces, so HMAC can hash its padded key and the message
// without copying them together.
class Sha256State {
public:
    void Add(std::string_view data) {
        for (const char c : data) {
            block_[blockFill_++] = static_cast<uint8_t>(c);
            if (blockFill_ == block_.size()) {
                Compress();
                blockFill_ = 0;
            }
        }
        byteCount_ += data.size();
    }

    Sha256Digest Finish() {
        const uint64_t bitCount = byteCount_ * 8;
        block_[blockFill_++] = 0x80;
        if (blockFill_ > 56) {
            std::fill(block_.begin() + static_cast<std::ptrdiff_t>(blockFill_), block_.end(), 0);
            Compress();
            blockFill_ = 0;
        }
        std::fill(block_.begin() + static_cast<std::ptrdiff_t>(blockFill_), block_.begin() + 56, 0);
        for (int i = 0; i < 8; ++i) block_[56 + i] = static_cast<uint8_t>(bitCount >> (56 - 8 * i));
        Compress();
        Sha256Digest digest{};
        for (size_t i = 0; i < 8; ++i) {
            for (size_t j = 0; j < 4; ++j)
                digest[i * 4 + j] = static_cast<uint8_t>(state_[i] >> (24 - 8 * j));
        }
        return digest;
    }

private:
    void Compress() {
        std::array<uint32_t, 64> words{};
        for (size_t i = 0; i < 16; ++i) {
            words[i] = uint32_t{block_[i * 4]} << 24 | uint32_t{block_[i * 4 + 1]} << 16 |
                       uint32_t{block_[i * 4 + 2]} << 8 | uint32_t{block_[i * 4 + 3]};
        }
        for (size_t i = 16; i < 64; ++i) {
            const uint32_t s0 =
                std::rotr(words[i - 15], 7) ^ std::rotr(words[i - 15], 18) ^ (words[i - 15] >> 3);
            const uint32_t s1 =
                std::rotr(words[i - 2], 17) ^ std::rotr(words[i - 2], 19) ^ (words[i - 2] >> 10);
            words[i] = words[i - 16] + s0 + words[i - 7] + s1;
        }
        uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
        uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
        for (size_t i = 0; i < 64; ++i) {
            const uint32_t s1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
            const uint32_t choice = (e & f) ^ (~e & g);
            const uint32_t t1 = h + s1 + choice + ROUND_CONSTANTS[i] + words[i];
            const uint32_t s0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
            const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
            const uint32_t t2 = s0 + majority;
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        state_[0] += a;
        state_[1] += b;
        state_[2] += c;
        state_[3] += d;
        state_[4] += e;
        state_[5] += f;
        state_[6] += g;
        state_[7] += h;
    }

    std::array<uint32_t, 8> state_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<uint8_t, 64> block_{};
    size_t blockFill_ = 0;
    uint64_t byteCount_ = 0;
};

std::string_view AsText(const Sha256Digest& digest) {
    return {reinterpret_cast<const char*>(digest.data()), digest.size()};
}

}  // namespace

Sha256Digest Sha256(std::string_view data) {
    Sha256State state;
    state.Add(data);
    return state.Finish();
}

Sha256Digest HmacSha256(std::string_view key, std::string_view message) {
    constexpr size_t BLOCK = 64;
    std::array<char, BLOCK> paddedKey{};
    if (key.size() > BLOCK) {
        const Sha256Digest hashedKey = Sha256(key);
        std::memcpy(paddedKey.data(), hashedKey.data(), hashedKey.size());
    } else if (!key.empty()) {
        std::memcpy(paddedKey.data(), key.data(), key.size());
    }
    std::array<char, BLOCK> innerPad{};
    std::array<char, BLOCK> outerPad{};
    for (size_t i = 0; i < BLOCK; ++i) {
        innerPad[i] = static_cast<char>(paddedKey[i] ^ 0x36);
        outerPad[i] = static_cast<char>(paddedKey[i] ^ 0x5c);
    }
    Sha256State inner;
    inner.Add({innerPad.data(), BLOCK});
    inner.Add(message);
    const Sha256Digest innerDigest = inner.Finish();
    Sha256State outer;
    outer.Add({outerPad.data(), BLOCK});
    outer.Add(AsText(innerDigest));
    return outer.Finish();
}

std::string ToHex(const uint8_t* data, size_t size) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        text += DIGITS[data[i] >> 4];
        text += DIGITS[data[i] & 0x0f];
    }
    return text;
}

std::string ToHex(const Sha256Digest& digest) {
    return ToHex(digest.data(), digest.size());
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // volatile keeps the compiler from turning the loop into one that stops at the first difference.
    volatile uint8_t difference = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        difference = difference | static_cast<uint8_t>(a[i] ^ b[i]);
    }
    return difference == 0;
}

std::string SecureRandomBytes(size_t byteCount) {
    std::string bytes(byteCount, '\0');
    // getentropy, which both the C library of the desktop and the browser's (on crypto's
    // getRandomValues) have, gives at most 256 bytes a call.
    constexpr size_t MOST_A_CALL = 256;
    for (size_t filled = 0; filled < bytes.size(); filled += MOST_A_CALL) {
        if (getentropy(bytes.data() + filled, std::min(MOST_A_CALL, bytes.size() - filled)) != 0) {
            // Without a working system generator no id can be trusted to be unique; this never
            // happens on a sane system, so it is treated as fatal rather than papered over.
            throw std::runtime_error(std::string("the system's secure random generator failed: ") +
                                     std::strerror(errno));
        }
    }
    return bytes;
}

std::string SecureRandomHex(size_t byteCount) {
    const std::string bytes = SecureRandomBytes(byteCount);
    return ToHex(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string NewUuid() {
    std::string hex = SecureRandomHex(16);
    hex[12] = '4';
    static constexpr char VARIANT[] = "89ab";
    hex[16] = VARIANT[std::stoi(hex.substr(16, 1), nullptr, 16) & 3];
    return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) +
           '-' + hex.substr(20);
}

bool IsLowerHex(std::string_view text) {
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

bool IsUuid(std::string_view text) {
    if (text.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash != (text[i] == '-')) {
            return false;
        }
        if (!dash && !IsLowerHex(text.substr(i, 1))) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
