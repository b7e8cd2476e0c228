#include "core/functions.h"

#include <array>
#include <memory>

#include "core/base64.h"
#include "engine/platform/cbc_ciphers.h"

namespace core {

namespace {

engine::Aes128Key MakeKeyBytes(std::string_view key) {
    engine::Aes128Key bytes{};
    for (std::size_t i = 0; i < bytes.size() && i < key.size(); ++i)
        bytes[i] = static_cast<unsigned char>(key[i]);
    return bytes;
}

// One pass of AES-128-CBC over the whole input, the key's bytes doubling as the IV as they always
// have in the saves; `encrypt` picks the direction. On the way back the PKCS#7 padding check is
// what tells a wrong key or damaged data.
engine::Result<std::string> RunCipher(std::string_view input, std::string_view key, bool encrypt) {
    if (input.size() > (1u << 30)) return engine::Error{"cipher: text too long"};
    const engine::Aes128Key keyBytes = MakeKeyBytes(key);
    if (encrypt) return engine::Aes128CbcEncrypt(keyBytes, keyBytes, input);
    auto plain = engine::Aes128CbcDecrypt(keyBytes, keyBytes, input);
    if (!plain) return engine::Error{"cipher: text does not decipher under the key"};
    return std::move(*plain);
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

}  // namespace core
