/*
 * Holds the engine's SHA-256, HMAC-SHA-256 and CBC ciphers to OpenSSL's results on the same input.
 * Two tests walk one table of lengths, drawing messages and keys from a generator with a fixed
 * seed, and use OpenSSL's one-shot calls or the EVP helper below as the reference. The remaining
 * tests cover sealed text that decryption must refuse, and the random and comparison helpers.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <random>
#include <string>
#include <vector>

#include "engine/platform/cbc_ciphers.h"
#include "engine/platform/crypto.h"

namespace {

// Lengths around every block edge of SHA-256 (64 bytes, 55/56 for the length field) and AES (16).
const std::vector<size_t> LENGTHS = {0, 1, 15, 16, 17, 31, 32, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1000};

// Takes the generator by reference, so successive calls go on through one sequence instead of
// repeating the same bytes. With the seed fixed in each test, a failing length fails again with
// the same data.
std::string RandomBytes(std::mt19937& random, size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// Runs one whole CBC pass through EVP, in either direction, with the padding EVP applies by
// default. The key and IV are template types because AES and triple DES differ in their sizes;
// OpenSSL takes both lengths from the cipher, so the arrays must match it.
template <class Key, class Iv>
std::string OpenSslCbc(const EVP_CIPHER* cipher, const Key& key, const Iv& iv, const std::string& in,
                       bool encrypt) {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    // Padding adds between one byte and a whole block, so 16 spare bytes are enough for AES and
    // for the 8-byte blocks of triple DES.
    std::string out(in.size() + 16, '\0');
    int written = 0;
    int tail = 0;
    EXPECT_EQ(EVP_CipherInit_ex(context, cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0), 1);
    EXPECT_EQ(
        EVP_CipherUpdate(context, reinterpret_cast<unsigned char*>(out.data()), &written,
                         reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())),
        1);
    // Final writes the bytes Update held back, so its output must start after `written`.
    // Encrypting 17 bytes with AES, Update writes 16 and Final another 16, and the result is cut
    // to 32. When decrypting, this is the step that checks and strips the padding.
    EXPECT_EQ(EVP_CipherFinal_ex(context, reinterpret_cast<unsigned char*>(out.data()) + written, &tail), 1);
    EVP_CIPHER_CTX_free(context);
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

TEST(Crypto, HashesAndTagsAreOpenSslsForEveryBlockEdge) {
    std::mt19937 random(7);
    for (const size_t length : LENGTHS) {
        const std::string message = RandomBytes(random, length);
        engine::Sha256Digest expected{};
        SHA256(reinterpret_cast<const unsigned char*>(message.data()), message.size(), expected.data());
        EXPECT_EQ(engine::Sha256(message), expected) << length;

        // Keys shorter than, equal to and longer than HMAC's block (a long key is hashed first).
        for (const size_t keyLength : {0, 20, 64, 65, 200}) {
            // The braced list deduces int, hence the cast. Key length 0 checks that an empty key
            // still gives a proper tag.
            const std::string key = RandomBytes(random, static_cast<size_t>(keyLength));
            unsigned int tagLength = 0;
            engine::Sha256Digest tag{};
            HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
                 reinterpret_cast<const unsigned char*>(message.data()), message.size(), tag.data(),
                 &tagLength);
            EXPECT_EQ(engine::HmacSha256(key, message), tag) << length << " " << keyLength;
        }
    }
}

TEST(Crypto, CbcCiphersReadAndWriteTheBytesOpenSslDoes) {
    std::mt19937 random(11);
    for (const size_t length : LENGTHS) {
        engine::Aes128Key key{};
        engine::Aes128Block iv{};
        for (auto& byte : key) byte = static_cast<uint8_t>(random());
        for (auto& byte : iv) byte = static_cast<uint8_t>(random());
        const std::string plain = RandomBytes(random, length);

        const std::string sealed = engine::Aes128CbcEncrypt(key, iv, plain);
        EXPECT_EQ(sealed, OpenSslCbc(EVP_aes_128_cbc(), key, iv, plain, true)) << length;
        // Decrypting OpenSSL's own output, and letting OpenSSL decrypt the engine's, tests each
        // direction separately. A failed EXPECT does not stop the loop, so a fault in writing can
        // be told from one in reading.
        const std::string byOpenSsl = OpenSslCbc(EVP_aes_128_cbc(), key, iv, plain, true);
        EXPECT_EQ(engine::Aes128CbcDecrypt(key, iv, byOpenSsl), plain) << length;
        EXPECT_EQ(OpenSslCbc(EVP_aes_128_cbc(), key, iv, sealed, false), plain) << length;

        engine::TripleDesKey desKey{};
        engine::TripleDesBlock desIv{};
        // DES ignores the parity bit in each key byte, so random bytes serve as a key without
        // adjustment.
        for (auto& byte : desKey) byte = static_cast<uint8_t>(random());
        for (auto& byte : desIv) byte = static_cast<uint8_t>(random());
        const std::string desSealed = engine::TripleDesCbcEncrypt(desKey, desIv, plain);
        EXPECT_EQ(desSealed, OpenSslCbc(EVP_des_ede3_cbc(), desKey, desIv, plain, true)) << length;
        EXPECT_EQ(engine::TripleDesCbcDecrypt(desKey, desIv, desSealed), plain) << length;
    }
    // FIPS-197's AES-128 example: one block, a zero IV makes CBC the bare cipher.
    const engine::Aes128Key key = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                   0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};
    // The length has to be given: the text starts with a zero byte, and without the 16 the string
    // would be built empty.
    const std::string plain("\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc\xdd\xee\xff", 16);
    const std::string sealed = engine::Aes128CbcEncrypt(key, {}, plain);
    // Only the first 16 bytes are compared, because a full block of plain text is followed by a
    // full block of padding, 32 bytes in all.
    EXPECT_EQ(engine::ToHex(reinterpret_cast<const uint8_t*>(sealed.data()), 16),
              "69c4e0d86a7b0430d8cdb78070b4c55a");
}

TEST(Crypto, AesCbcRefusesTextThatIsNotWholeBlocksOrHasWrongPadding) {
    const engine::Aes128Key key = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const engine::Aes128Block iv{};
    const std::string sealed = engine::Aes128CbcEncrypt(key, iv, "a save entry");
    // Even an empty message seals to one block of padding, so empty input can't be a sealed text.
    EXPECT_FALSE(engine::Aes128CbcDecrypt(key, iv, "").has_value());
    // The 12 characters seal to a single 16-byte block; 15 bytes of it are no whole block.
    EXPECT_FALSE(engine::Aes128CbcDecrypt(key, iv, sealed.substr(0, 15)).has_value());
    engine::Aes128Key wrongKey = key;
    wrongKey[0] ^= 1;
    // A wrong key leaves the padding valid by chance about once in 256 tries; this key does not.
    EXPECT_FALSE(engine::Aes128CbcDecrypt(wrongKey, iv, sealed).has_value());
}

TEST(Crypto, RandomBytesAreFreshEachCall) {
    EXPECT_EQ(engine::SecureRandomBytes(24).size(), 24u);
    EXPECT_NE(engine::SecureRandomHex(16), engine::SecureRandomHex(16));
    EXPECT_TRUE(engine::ConstantTimeEquals("tag", "tag"));
    EXPECT_FALSE(engine::ConstantTimeEquals("tag", "tab"));
    // A shared prefix is not enough: the lengths must match too.
    EXPECT_FALSE(engine::ConstantTimeEquals("tag", "tags"));
}

}  // namespace
