#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/cbc_ciphers.h"
#include "engine/platform/crypto.h"

// Runs on both builds (the browser's unit tests too), so each build's nettle is held to the same
// answers.

namespace {

std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

std::string Hex(std::string_view bytes) {
    return engine::ToHex(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

template <class Bytes>
Bytes BytesFromHex(std::string_view hex) {
    const std::string text = FromHex(hex);
    Bytes bytes{};
    std::copy(text.begin(), text.end(), bytes.begin());
    return bytes;
}

// Published answers, so the results do not rest on one library agreeing with another: FIPS 180-2,
// RFC 4231 (tests 1, 2 and 6, a key longer than the block), SP 800-38A F.2.1 and SP 800-67's
// triple-DES example (with a zero IV the first CBC block is the bare cipher's).
TEST(Crypto, KnownAnswers) {
    struct Digest {
        std::string key;  // empty: a plain SHA-256
        std::string message;
        std::string expected;
    };
    const std::vector<Digest> digests = {
        {"", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const Digest& digest : digests) {
        const engine::Sha256Digest result = digest.key.empty()
                                                ? engine::Sha256(digest.message)
                                                : engine::HmacSha256(digest.key, digest.message);
        EXPECT_EQ(engine::ToHex(result), digest.expected) << digest.message;
    }

    const auto aesKey = BytesFromHex<engine::Aes128Key>("2b7e151628aed2a6abf7158809cf4f3c");
    const auto aesIv = BytesFromHex<engine::Aes128Block>("000102030405060708090a0b0c0d0e0f");
    const std::string aesPlain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    const std::string aesSealed = engine::Aes128CbcEncrypt(aesKey, aesIv, aesPlain);
    ASSERT_EQ(aesSealed.size(), 48u) << "two blocks and a block of padding";
    EXPECT_EQ(Hex(aesSealed.substr(0, 32)),
              "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
    EXPECT_EQ(engine::Aes128CbcDecrypt(aesKey, aesIv, aesSealed), aesPlain);

    const auto desKey =
        BytesFromHex<engine::TripleDesKey>("0123456789abcdef23456789abcdef01456789abcdef0123");
    const std::string desSealed = engine::TripleDesCbcEncrypt(desKey, {}, "The qufck brown fox jump");
    ASSERT_EQ(desSealed.size(), 32u);
    EXPECT_EQ(Hex(desSealed.substr(0, 8)), "a826fd8ce53b855f");
    EXPECT_EQ(engine::TripleDesCbcDecrypt(desKey, {}, desSealed), "The qufck brown fox jump");
}

}  // namespace
