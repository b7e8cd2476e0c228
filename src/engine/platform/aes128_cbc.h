#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Aes128Key = std::array<uint8_t, 16>;
using Aes128Block = std::array<uint8_t, 16>;

// AES-128 in CBC mode with PKCS#7 padding, byte for byte what OpenSSL's EVP_aes_128_cbc gives with
// its default padding, so text sealed by either reads back with the other. The saves use it
// offline; it is written out here so that an offline run need not load libcrypto at all.
std::string Aes128CbcEncrypt(const Aes128Key& key, const Aes128Block& iv, std::string_view plain);
// nullopt when the text is not whole blocks or its padding is wrong: a wrong key or damaged text.
std::optional<std::string> Aes128CbcDecrypt(const Aes128Key& key, const Aes128Block& iv,
                                            std::string_view sealed);

}  // namespace engine
