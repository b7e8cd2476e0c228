#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using Sha256Digest = std::array<uint8_t, 32>;

// Hashes, tags and random bytes for the platform services that derive ids and check stored values.
Sha256Digest Sha256(std::string_view data);
Sha256Digest HmacSha256(std::string_view key, std::string_view message);
std::string ToHex(const uint8_t* data, size_t size);
std::string ToHex(const Sha256Digest& digest);
// Compares without an early exit, so the time taken does not tell how much of a tag matched.
bool ConstantTimeEquals(std::string_view a, std::string_view b);
// `byteCount` bytes from the system's secure generator, as lower-case hex. Never the game's
// generator: ids must not depend on, or disturb, the seeded sequence.
std::string SecureRandomHex(size_t byteCount);
// The same generator's bytes as they are (an IV, a key).
std::string SecureRandomBytes(size_t byteCount);
// A random (version 4) UUID in its usual 8-4-4-4-12 lower-case form.
std::string NewUuid();
bool IsUuid(std::string_view text);
bool IsLowerHex(std::string_view text);

}  // namespace engine
