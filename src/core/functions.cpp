#include "core/functions.h"

#include <array>
#include <memory>

#include <openssl/evp.h>

#include "core/base64.h"

namespace {

using KeyBytes = std::array<unsigned char, 16>;

KeyBytes MakeKeyBytes(std::string_view key) {
    KeyBytes bytes{};
    for (std::size_t i = 0; i < bytes.size() && i < key.size(); ++i)
        bytes[i] = static_cast<unsigned char>(key[i]);
    return bytes;
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// One pass of AES-128-CBC over the whole input; `encrypt` picks the direction. PKCS#7 padding is
// OpenSSL's default, and on the way back its check is what tells a wrong key or damaged data.
engine::Result<std::string> RunCipher(std::string_view input, std::string_view key, bool encrypt) {
    if (input.size() > (1u << 30)) return engine::Error{"cipher: text too long"};
    const KeyBytes keyBytes = MakeKeyBytes(key);
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) return engine::Error{"cipher: out of memory"};
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, keyBytes.data(), keyBytes.data(),
                          encrypt ? 1 : 0) != 1) {
        return engine::Error{"cipher: could not set up AES-128-CBC"};
    }

    std::string output(input.size() + 16, '\0');
    int written = 0;
    int total = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1) {
        return engine::Error{"cipher: update failed"};
    }
    total = written;
    if (EVP_CipherFinal_ex(context.get(), out + total, &written) != 1) {
        return engine::Error{encrypt ? "cipher: could not finish"
                                     : "cipher: text does not decipher under the key"};
    }
    total += written;
    output.resize(static_cast<std::size_t>(total));
    return output;
}

}  // namespace

engine::Result<std::string> Functions::Encrypt(std::string_view textToEncrypt, std::string_view key) {
    auto sealed = RunCipher(textToEncrypt, key, true);
    if (!sealed) return sealed;
    return core::Base64Encode(*sealed);
}

engine::Result<std::string> Functions::Decrypt(std::string_view textToDecrypt, std::string_view key) {
    const auto bytes = core::Base64Decode(textToDecrypt);
    if (!bytes) return engine::Error{"cipher: text is not Base64"};
    if (bytes->empty() || bytes->size() % 16 != 0)
        return engine::Error{"cipher: text is not whole cipher blocks"};
    return RunCipher(*bytes, key, false);
}

glm::vec3 Functions::GetCurrentDirection(DIRECTION direction) {
    switch (direction) {
        case DIRECTION::RIGHT:
            return {1.0f, 0.0f, 0.0f};
        case DIRECTION::LEFT:
            return {-1.0f, 0.0f, 0.0f};
        default:
            return {0.0f, 0.0f, 1.0f};
    }
}
