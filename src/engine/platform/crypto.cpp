#include "engine/platform/crypto.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <nettle/hmac.h>
#include <nettle/sha2.h>

// Digests and tags come from nettle, which needs no global start-up and is small enough to link
// into every run, offline ones too.

namespace engine {

Sha256Digest Sha256(std::string_view data) {
    sha256_ctx context{};
    sha256_init(&context);
    sha256_update(&context, data.size(), reinterpret_cast<const uint8_t*>(data.data()));
    Sha256Digest digest{};
    sha256_digest(&context, digest.size(), digest.data());
    return digest;
}

Sha256Digest HmacSha256(std::string_view key, std::string_view message) {
    hmac_sha256_ctx context{};
    hmac_sha256_set_key(&context, key.size(), reinterpret_cast<const uint8_t*>(key.data()));
    hmac_sha256_update(&context, message.size(), reinterpret_cast<const uint8_t*>(message.data()));
    Sha256Digest tag{};
    hmac_sha256_digest(&context, tag.size(), tag.data());
    return tag;
}

std::string ToHex(const uint8_t* data, size_t size) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        // The high half of the byte comes first and zeros are kept, so 0x0a gives "0a" and the
        // text is always twice as long as the data.
        text += DIGITS[data[i] >> 4];
        text += DIGITS[data[i] & 0x0f];
    }
    return text;
}

std::string ToHex(const Sha256Digest& digest) {
    return ToHex(digest.data(), digest.size());
}

// Only a difference in length returns early. For equal lengths every byte is looked at, so the
// time taken does not show where the first mismatch lies.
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

// Makes a version 4 UUID from 32 random hex digits: digit 12 is fixed to the version, and digit 16
// is narrowed to the four variant digits.
std::string NewUuid() {
    std::string hex = SecureRandomHex(16);
    hex[12] = '4';
    static constexpr char VARIANT[] = "89ab";
    // Keeps the digit's two low random bits: 'e' is 14, 14 & 3 is 2, and so it becomes 'a'.
    hex[16] = VARIANT[std::stoi(hex.substr(16, 1), nullptr, 16) & 3];
    return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) +
           '-' + hex.substr(20);
}

// Upper-case digits fail, and an empty text passes because no character contradicts it; callers
// that need a length must check it themselves.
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
        // One comparison catches both a missing dash at the four fixed places and a stray dash
        // anywhere else. Only the shape is checked: the version and variant digits may be any
        // lower-case hex.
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
