#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Aes128Key = std::array<uint8_t, 16>;
using Aes128Block = std::array<uint8_t, 16>;
using TripleDesKey = std::array<uint8_t, 24>;
using TripleDesBlock = std::array<uint8_t, 8>;

// Block ciphers in CBC mode with PKCS#7 padding, byte for byte what OpenSSL's EVP_aes_128_cbc and
// EVP_des_ede3_cbc give with their default padding, so text sealed by either reads back with the
// other. The saves use AES offline, the game server both; nettle does the ciphering on both builds.
std::string Aes128CbcEncrypt(const Aes128Key& key, const Aes128Block& iv, std::string_view plain);
// nullopt when the text is not whole blocks or its padding is wrong: a wrong key or damaged text.
std::optional<std::string> Aes128CbcDecrypt(const Aes128Key& key, const Aes128Block& iv,
                                            std::string_view sealed);

// Three-key triple DES (encrypt, decrypt, encrypt). Weak keys and parity bits are not refused,
// as OpenSSL does not refuse them.
std::string TripleDesCbcEncrypt(const TripleDesKey& key, const TripleDesBlock& iv, std::string_view plain);
std::optional<std::string> TripleDesCbcDecrypt(const TripleDesKey& key, const TripleDesBlock& iv,
                                               std::string_view sealed);

}  // namespace engine
