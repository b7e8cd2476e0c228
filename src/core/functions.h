#pragma once

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "core/game_enums.h"
#include "engine/base/result.h"

namespace core {

// The cipher of the saved progress and the heading-to-axis rule shared by the runner and the track.
class Functions {
public:
    Functions() = delete;

    // AES-128-CBC with PKCS#7 padding; the key is the key text's UTF-8 bytes cut or zero-padded to 16,
    // and the same 16 bytes are the IV. The result is standard padded Base64. Saves written under one
    // key text cannot be read under another, so the key is a build setting, never changed in a release.
    static engine::Result<std::string> Encrypt(std::string_view textToEncrypt, std::string_view key);

    // The reverse of Encrypt. Text that is not Base64, not whole cipher blocks, or does not decipher
    // under the key (bad padding) is an error, never a crash.
    static engine::Result<std::string> Decrypt(std::string_view textToDecrypt, std::string_view key);

    // RIGHT is +x, LEFT is -x, every other heading the world forward +z.
    static glm::vec3 GetCurrentDirection(DIRECTION direction);
};

}  // namespace core
