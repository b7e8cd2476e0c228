#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services::server_ciphers {

enum class Algorithm { Aes128Cbc, TripleDesCbc };

// Enciphers with a fresh random IV, which leads the result, and PKCS#7 padding. Only the first
// key-length bytes of `key` take part; a shorter key is refused (nullopt).
std::optional<std::string> Seal(Algorithm algorithm, std::string_view key, std::string_view plain);
// The inverse; nullopt for a wrong key, a damaged or truncated text.
std::optional<std::string> Open(Algorithm algorithm, std::string_view key, std::string_view sealed);

size_t KeyLength(Algorithm algorithm);

std::string ToHex(std::string_view bytes);
std::optional<std::string> FromHex(std::string_view hex);

}  // namespace services::server_ciphers
