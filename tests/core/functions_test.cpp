#include <gtest/gtest.h>

#include "core/base64.h"
#include "core/functions.h"

namespace {

constexpr const char* kKey = "Pw4Ghu8Rk2XcbeqvLMaYtnsJF";

struct Vector {
    const char* key;
    const char* plain;
    const char* sealed;
};

// Written with: printf '%s' PLAIN | openssl enc -aes-128-cbc -K HEXKEY -iv HEXKEY | base64
// where HEXKEY is the key text's first 16 bytes (zero bytes appended when shorter).
const Vector kVectors[] = {
    {kKey, "0", "ZdEpa8VD73FL/m9llGBfWQ=="},
    {kKey, "1,0,3,3", "iTeHagAgTm2GGkF9UnZKdQ=="},
    {kKey, "", "9RJKVS0SVS3/XQ+U/k5VVw=="},
    {kKey, "0123456789abcdef", "7YKYtAG1XNT/HZkQ00onY34MWslyx+wvCR8qSk754NY="},
    {kKey, "0,1,2,3,4,5,6,7,8,9,10,11", "BQAonCmSilqTsBCOCURFRXNO1nVD+UsxVlwq2Bm+01g="},
    {kKey, "\xED\x95\x9C\xEA\xB8\x80 text", "h0a8XX235xOJ3/KFAXNQ1g=="},
    {"Pw4Ghu8Rk2Xcbeqv", "0", "ZdEpa8VD73FL/m9llGBfWQ=="},
    {"short", "0", "nsEcuqVufpqZeSVCqqeRJg=="},
};

TEST(Functions, CipherMatchesOpensslKnownAnswers) {
    for (const auto& v : kVectors) {
        SCOPED_TRACE(std::string("key ") + v.key + ", plain \"" + v.plain + "\"");
        const auto sealed = core::Functions::Encrypt(v.plain, v.key);
        ASSERT_TRUE(sealed.ok()) << sealed.error();
        EXPECT_EQ(*sealed, v.sealed);
        const auto plain = core::Functions::Decrypt(v.sealed, v.key);
        ASSERT_TRUE(plain.ok()) << plain.error();
        EXPECT_EQ(*plain, v.plain);
    }
}

TEST(Functions, DecryptRejectsDamagedTextWithoutThrowing) {
    const char* damaged[] = {
        "",                          // nothing to decipher
        "not base64!",               // outside the alphabet
        "ZdEpa8VD73FL/m9llGBfWQ=",   // wrong length
        "ZdEpa8VD73FL/m9llGBfWQ",    // padding dropped
        "MTIz",                      // valid Base64 but not a whole block
        "ZdEpa8VD73FL/m9llGBfWR==",  // stray bits in the last character
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(core::Functions::Decrypt(text, kKey).ok());
    }
}

TEST(Functions, TextWrittenUnderOneKeyDoesNotReadUnderAnother) {
    // Wrong keys almost always break the PKCS#7 padding; when they do not, the text is garbage.
    const auto plain = core::Functions::Decrypt("ZdEpa8VD73FL/m9llGBfWQ==", "another key text");
    EXPECT_TRUE(!plain.ok() || *plain != "0");
}

TEST(Functions, Base64RoundTripsEveryTailLength) {
    const std::string bytes("\x00\xff\x10\x80\x7f", 5);
    for (std::size_t n = 0; n <= bytes.size(); ++n) {
        const auto text = core::Base64Encode(bytes.substr(0, n));
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(core::Base64Decode(text), bytes.substr(0, n));
    }
    EXPECT_EQ(core::Base64Encode("Man"), "TWFu");
    EXPECT_EQ(core::Base64Encode("Ma"), "TWE=");
    EXPECT_EQ(core::Base64Decode("TQ=="), "M");
    EXPECT_FALSE(core::Base64Decode("T===").has_value());
    EXPECT_FALSE(core::Base64Decode("TQ=A").has_value());
}

TEST(Functions, GetCurrentDirectionMapsOnlySidewaysHeadingsOffForward) {
    EXPECT_EQ(core::Functions::GetCurrentDirection(core::DIRECTION::RIGHT), glm::vec3(1, 0, 0));
    EXPECT_EQ(core::Functions::GetCurrentDirection(core::DIRECTION::LEFT), glm::vec3(-1, 0, 0));
    for (core::DIRECTION d : {core::DIRECTION::FORWARD, core::DIRECTION::UP, core::DIRECTION::DOWN}) {
        EXPECT_EQ(core::Functions::GetCurrentDirection(d), glm::vec3(0, 0, 1));
    }
}

}  // namespace
