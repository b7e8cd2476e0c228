/*
 * Round-trips a text through four ciphers and checks that a wrong key, a key of the wrong length
 * or damaged input gives no usable result. Two of them read their key from the global services
 * settings, so the test sets it before each use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/server/server_ciphers.h"
#include "services/services_ports.h"

TEST(ServerCiphers, EachRoundTripsAndRefusesAWrongKeyOrDamage) {
    // Holds quotes and bytes above 127, so a cipher that alters either would fail the round trip.
    const std::string text = "{\"coin\":10,\"name\":\"\xED\x85\x8C\xEC\x8A\xA4\xED\x8A\xB8\"}";

    const services::AESWrapper aes("0123456789abcdef");
    const auto hex = aes.Encrypt(text);
    ASSERT_TRUE(hex);
    EXPECT_EQ(hex->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(*hex, *aes.Encrypt(text)) << "a fresh IV each time";
    EXPECT_EQ(aes.Decrypt(*hex), text);
    // A wrong key may give nothing or other bytes; only getting the text back would be a failure.
    EXPECT_FALSE(services::AESWrapper("fedcba9876543210").Decrypt(*hex) == std::optional<std::string>(text));
    EXPECT_FALSE(aes.Decrypt("zz"));
    EXPECT_FALSE(services::AESWrapper("short").Encrypt(text)) << "a key shorter than 16 bytes is refused";

    services::Services().dataEncryptionKey = "Pjs7y6CfizD5UnSz";
    const auto sealed = services::DataEncryption::EncryptText(text);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(services::DataEncryption::DecryptText(*sealed), text);
    EXPECT_FALSE(services::DataEncryption::DecryptText(sealed->substr(0, sealed->size() - 4)));
    // The 0 and the 255 show that bytes are neither cut at a zero nor treated as text.
    const std::vector<uint8_t> bytes = {0, 1, 2, 255};
    EXPECT_EQ(services::DataEncryption::DecryptBytes(*services::DataEncryption::EncryptBytes(bytes)), bytes);

    services::Services().serverProtocolKey = "ZKV1GY6oxmjWYQ7tUtGoJLlM";
    const auto protocol = services::ServerProtocolEncryption::Encrypt(text);
    ASSERT_TRUE(protocol);
    EXPECT_EQ(services::ServerProtocolEncryption::Decrypt(*protocol), text);
    // Also 24 characters long, so it is refused for its value and not for its length, unlike
    // "short".
    services::Services().serverProtocolKey = "another key of 24 chars!";
    EXPECT_NE(services::ServerProtocolEncryption::Decrypt(*protocol), std::optional<std::string>(text));
    services::Services().serverProtocolKey = "short";
    EXPECT_FALSE(services::ServerProtocolEncryption::Encrypt(text));
    services::Services().serverProtocolKey = "";
    EXPECT_FALSE(services::ServerProtocolEncryption::Encrypt(text));

    const std::string mixed = services::XOR::EncryptToBase64(text, "k3y");
    EXPECT_EQ(services::XOR::DecryptFromBase64(mixed, "k3y"), text);
    // XOR undoes itself under the same key: 255 ^ 0x61 is 0x9E, and 0x9E ^ 0x61 is 255 again.
    EXPECT_EQ(services::XOR::Apply(services::XOR::Apply(bytes, "ab"), "ab"), bytes);
    EXPECT_FALSE(services::XOR::DecryptFromBase64("not base64!", "k3y"));
}
