/*
 * Encrypts and decrypts text with AES-128 or triple DES in CBC mode, and converts bytes to and
 * from hexadecimal. Seal puts the IV in front of the ciphertext and Open cuts it off by the same
 * IvLength, so both need the same algorithm and key. They check the lengths before calling Run,
 * which copies fixed sizes unchecked.
 */
#include "services/server/cipher_box.h"

#include <cstring>
#include <stdexcept>

#include "engine/platform/cbc_ciphers.h"
#include "engine/platform/crypto.h"
#include "engine/platform/log.h"

namespace services::server_ciphers {
namespace {

constexpr const char* TAG = "ServerCiphers";

// Both ciphers' key and IV sizes, as OpenSSL's EVP_aes_128_cbc and EVP_des_ede3_cbc give them.
size_t IvLength(Algorithm algorithm) {
    return algorithm == Algorithm::Aes128Cbc ? 16 : 8;
}

// Copies as many bytes as the array type holds, so text must be at least that long; a shorter one
// would be read past its end.
template <class Bytes>
Bytes BytesOf(std::string_view text) {
    Bytes bytes{};
    std::memcpy(bytes.data(), text.data(), bytes.size());
    return bytes;
}

std::optional<std::string> Run(Algorithm algorithm, std::string_view key, std::string_view iv,
                               std::string_view input, bool encrypt) {
    if (algorithm == Algorithm::TripleDesCbc) {
        const auto desKey = BytesOf<engine::TripleDesKey>(key);
        const auto desIv = BytesOf<engine::TripleDesBlock>(iv);
        if (encrypt) return engine::TripleDesCbcEncrypt(desKey, desIv, input);
        return engine::TripleDesCbcDecrypt(desKey, desIv, input);
    }
    const auto aesKey = BytesOf<engine::Aes128Key>(key);
    const auto aesIv = BytesOf<engine::Aes128Block>(iv);
    if (encrypt) return engine::Aes128CbcEncrypt(aesKey, aesIv, input);
    return engine::Aes128CbcDecrypt(aesKey, aesIv, input);
}

}  // namespace

size_t KeyLength(Algorithm algorithm) {
    // Triple DES takes three 8-byte keys in a row, hence 24.
    return algorithm == Algorithm::Aes128Cbc ? 16 : 24;
}

std::optional<std::string> Seal(Algorithm algorithm, std::string_view key, std::string_view plain) {
    const size_t keyLength = KeyLength(algorithm);
    if (key.size() < keyLength) return std::nullopt;
    std::string iv;
    try {
        iv = engine::SecureRandomBytes(IvLength(algorithm));
    } catch (const std::runtime_error& failed) {
        // A failed random source ends the call here, so nothing is enciphered without a fresh IV.
        engine::Log::Error(TAG, failed.what());
        return std::nullopt;
    }
    auto sealed = Run(algorithm, key.substr(0, keyLength), iv, plain, true);
    if (!sealed) return std::nullopt;
    // Five plain bytes under AES are padded to 16 and follow a 16-byte IV, 32 in all; under triple
    // DES it is 8 + 8 = 16.
    return iv + *sealed;
}

std::optional<std::string> Open(Algorithm algorithm, std::string_view key, std::string_view sealed) {
    const size_t keyLength = KeyLength(algorithm);
    const size_t ivLength = IvLength(algorithm);
    // An input of just the IV is refused too: padding turns even an empty text into one full
    // block.
    if (key.size() < keyLength || sealed.size() <= ivLength) return std::nullopt;
    return Run(algorithm, key.substr(0, keyLength), sealed.substr(0, ivLength), sealed.substr(ivLength),
               false);
}

std::string ToHex(std::string_view bytes) {
    static const char* const digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Without the cast, a byte above 127 could be negative where char is signed and index
        // outside digits.
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

std::optional<std::string> FromHex(std::string_view hex) {
    const auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = value(hex[i]);
        const int low = value(hex[i + 1]);
        // One bad digit refuses the whole text. A good pair such as "4F" gives 4 * 16 + 15 = 79.
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

}  // namespace services::server_ciphers
