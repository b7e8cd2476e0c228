#include "services/server/cipher_box.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <vector>

namespace server_ciphers {
namespace {

const EVP_CIPHER* CipherOf(Algorithm algorithm) {
    return algorithm == Algorithm::Aes128Cbc ? EVP_aes_128_cbc() : EVP_des_ede3_cbc();
}

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::string> Run(Algorithm algorithm, std::string_view key, std::string_view iv,
                               std::string_view input, bool encrypt) {
    const EVP_CIPHER* cipher = CipherOf(algorithm);
    Context context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context ||
        EVP_CipherInit_ex(context.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                          reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    std::string out(input.size() + static_cast<size_t>(EVP_CIPHER_block_size(cipher)), '\0');
    int written = 0;
    int tail = 0;
    if (EVP_CipherUpdate(context.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                         reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), reinterpret_cast<unsigned char*>(out.data()) + written, &tail) !=
            1) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

}  // namespace

size_t KeyLength(Algorithm algorithm) {
    return static_cast<size_t>(EVP_CIPHER_key_length(CipherOf(algorithm)));
}

std::optional<std::string> Seal(Algorithm algorithm, std::string_view key, std::string_view plain) {
    const size_t keyLength = KeyLength(algorithm);
    if (key.size() < keyLength) return std::nullopt;
    std::string iv(static_cast<size_t>(EVP_CIPHER_iv_length(CipherOf(algorithm))), '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), static_cast<int>(iv.size())) != 1)
        return std::nullopt;
    auto sealed = Run(algorithm, key.substr(0, keyLength), iv, plain, true);
    if (!sealed) return std::nullopt;
    return iv + *sealed;
}

std::optional<std::string> Open(Algorithm algorithm, std::string_view key, std::string_view sealed) {
    const size_t keyLength = KeyLength(algorithm);
    const size_t ivLength = static_cast<size_t>(EVP_CIPHER_iv_length(CipherOf(algorithm)));
    if (key.size() < keyLength || sealed.size() <= ivLength) return std::nullopt;
    return Run(algorithm, key.substr(0, keyLength), sealed.substr(0, ivLength), sealed.substr(ivLength),
               false);
}

std::string ToHex(std::string_view bytes) {
    static const char* const DIGITS = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        hex += DIGITS[static_cast<unsigned char>(c) >> 4];
        hex += DIGITS[static_cast<unsigned char>(c) & 15];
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
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

}  // namespace server_ciphers
