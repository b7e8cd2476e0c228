#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Ciphers carried beside the command framework for server features; nothing on the command path
// and nothing in the game uses them yet. Every sealed text starts with a random IV, so the same
// text never seals twice to the same bytes; opening refuses a wrong key or damaged text.

namespace services {

// AES-128 to hexadecimal text and back, with a key of the caller's (16 bytes or more).
class AESWrapper {
public:
    explicit AESWrapper(std::string key) : key_(std::move(key)) {}
    std::optional<std::string> Encrypt(std::string_view plain) const;
    std::optional<std::string> Decrypt(std::string_view hex) const;

private:
    std::string key_;
};

// AES text (Base64) and byte cipher with the build's key, the setting "DataEncryptionKey".
class DataEncryption {
public:
    DataEncryption() = delete;
    static bool HasKey();
    static std::optional<std::string> EncryptText(std::string_view plain);
    static std::optional<std::string> DecryptText(std::string_view base64);
    static std::optional<std::vector<uint8_t>> EncryptBytes(const std::vector<uint8_t>& plain);
    static std::optional<std::vector<uint8_t>> DecryptBytes(const std::vector<uint8_t>& sealed);
};

// Triple-DES text cipher (Base64) with the build's key, the setting "ServerProtocolKey" (24 bytes
// or more). Triple-DES only because the server protocol speaks it.
class ServerProtocolEncryption {
public:
    ServerProtocolEncryption() = delete;
    static std::optional<std::string> Encrypt(std::string_view plain);
    static std::optional<std::string> Decrypt(std::string_view base64);
};

// Marks a field to be XOR-enciphered before sending, or deciphered after reading.
struct XOREncryptAttribute {};
struct XORDecryptAttribute {};

// XOR of bytes with a repeating key, and the same through Base64 text. Obfuscation only: it hides
// nothing from anyone who looks.
class XOR {
public:
    XOR() = delete;
    static std::vector<uint8_t> Apply(const std::vector<uint8_t>& bytes, std::string_view key);
    static std::string EncryptToBase64(std::string_view text, std::string_view key);
    static std::optional<std::string> DecryptFromBase64(std::string_view base64, std::string_view key);
};

}  // namespace services
