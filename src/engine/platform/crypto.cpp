#include "engine/platform/crypto.h"

#include <cassert>
#include <stdexcept>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace engine {

Sha256Digest Sha256(std::string_view data) {
    Sha256Digest digest{};
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data());
    return digest;
}

Sha256Digest HmacSha256(std::string_view key, std::string_view message) {
    Sha256Digest digest{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest.data(), &length);
    assert(length == digest.size() && "HMAC-SHA256 gives 32 bytes");
    return digest;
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
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string SecureRandomHex(size_t byteCount) {
    std::vector<uint8_t> bytes(byteCount);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        // Without a working system generator no id can be trusted to be unique; this never happens
        // on a sane system, so it is treated as fatal rather than papered over.
        throw std::runtime_error("the system's secure random generator failed");
    }
    return ToHex(bytes.data(), bytes.size());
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
