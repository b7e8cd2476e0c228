/*
 * Seals and opens text or bytes by joining the shared Seal and Open routines to a key and a text
 * form. Encrypting seals first and then encodes the binary result as hexadecimal or Base64;
 * decrypting undoes the two steps in reverse order. AESWrapper uses its own key, while
 * DataEncryption and ServerProtocolEncryption read theirs from the shared services settings.
 * Failures come back as an empty optional, which does not tell bad encoding from a failed opening.
 * XOR stands apart: it uses neither Seal nor Open.
 */
#include "services/server/server_ciphers.h"

#include "core/base64.h"
#include "services/server/cipher_box.h"
#include "services/services_ports.h"

namespace services {

using server_ciphers::Algorithm;

namespace {

// Looked up on each call, so a key changed in the settings applies to the next operation; data
// sealed under the former key then needs that key to open.
const std::string& DataKey() {
    return services::Services().dataEncryptionKey;
}

const std::string& ProtocolKey() {
    return services::Services().serverProtocolKey;
}

}  // namespace

std::optional<std::string> AESWrapper::Encrypt(std::string_view plain) const {
    auto sealed = server_ciphers::Seal(Algorithm::Aes128Cbc, key_, plain);
    if (!sealed) return std::nullopt;
    return server_ciphers::ToHex(*sealed);
}

std::optional<std::string> AESWrapper::Decrypt(std::string_view hex) const {
    const auto bytes = server_ciphers::FromHex(hex);
    if (!bytes) return std::nullopt;
    return server_ciphers::Open(Algorithm::Aes128Cbc, key_, *bytes);
}

bool DataEncryption::HasKey() {
    // Tests the length only: with AES-128's 16 bytes, a 15-byte key counts as none.
    return DataKey().size() >= server_ciphers::KeyLength(Algorithm::Aes128Cbc);
}

std::optional<std::string> DataEncryption::EncryptText(std::string_view plain) {
    auto sealed = server_ciphers::Seal(Algorithm::Aes128Cbc, DataKey(), plain);
    if (!sealed) return std::nullopt;
    return core::Base64Encode(*sealed);
}

std::optional<std::string> DataEncryption::DecryptText(std::string_view base64) {
    const auto bytes = core::Base64Decode(base64);
    if (!bytes) return std::nullopt;
    return server_ciphers::Open(Algorithm::Aes128Cbc, DataKey(), *bytes);
}

std::optional<std::vector<uint8_t>> DataEncryption::EncryptBytes(const std::vector<uint8_t>& plain) {
    // The view borrows the vector's memory without copying and carries its size, so zero bytes
    // inside the data do not cut it short.
    auto sealed =
        server_ciphers::Seal(Algorithm::Aes128Cbc, DataKey(),
                             std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
    if (!sealed) return std::nullopt;
    return std::vector<uint8_t>(sealed->begin(), sealed->end());
}

std::optional<std::vector<uint8_t>> DataEncryption::DecryptBytes(const std::vector<uint8_t>& sealed) {
    auto plain =
        server_ciphers::Open(Algorithm::Aes128Cbc, DataKey(),
                             std::string_view(reinterpret_cast<const char*>(sealed.data()), sealed.size()));
    if (!plain) return std::nullopt;
    return std::vector<uint8_t>(plain->begin(), plain->end());
}

std::optional<std::string> ServerProtocolEncryption::Encrypt(std::string_view plain) {
    // Differs from DataEncryption in both algorithm and key, so text sealed by one class cannot be
    // opened by the other.
    auto sealed = server_ciphers::Seal(Algorithm::TripleDesCbc, ProtocolKey(), plain);
    if (!sealed) return std::nullopt;
    return core::Base64Encode(*sealed);
}

std::optional<std::string> ServerProtocolEncryption::Decrypt(std::string_view base64) {
    const auto bytes = core::Base64Decode(base64);
    if (!bytes) return std::nullopt;
    return server_ciphers::Open(Algorithm::TripleDesCbc, ProtocolKey(), *bytes);
}

std::vector<uint8_t> XOR::Apply(const std::vector<uint8_t>& bytes, std::string_view key) {
    // Besides leaving the data unchanged, this return keeps the modulo below from dividing by
    // zero.
    if (key.empty()) return bytes;
    std::vector<uint8_t> out(bytes.size());
    // With key "AB" (41 42 in hex), bytes 01 02 03 become 40 40 42; applying the same key again
    // restores them, so one routine serves both directions.
    for (size_t i = 0; i < bytes.size(); ++i) out[i] = bytes[i] ^ static_cast<uint8_t>(key[i % key.size()]);
    return out;
}

std::string XOR::EncryptToBase64(std::string_view text, std::string_view key) {
    const auto mixed = Apply(std::vector<uint8_t>(text.begin(), text.end()), key);
    return core::Base64Encode(std::string_view(reinterpret_cast<const char*>(mixed.data()), mixed.size()));
}

// Empty only for broken Base64. A wrong key is not noticed and yields garbled text.
std::optional<std::string> XOR::DecryptFromBase64(std::string_view base64, std::string_view key) {
    const auto bytes = core::Base64Decode(base64);
    if (!bytes) return std::nullopt;
    const auto plain = Apply(std::vector<uint8_t>(bytes->begin(), bytes->end()), key);
    return std::string(plain.begin(), plain.end());
}

}  // namespace services
