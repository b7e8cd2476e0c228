/*
 * Round-trips a long run of one letter through the gzip helpers, and checks that inflating gives
 * no value when the output would pass the caller's cap or the input is cut short, empty or not
 * gzip.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/net/gzip.h"

TEST(Gzip, InflatesWithinItsCapAndRefusesEverythingElse) {
    const std::string text(100'000, 'a');
    const std::string packed = engine::GzipCompress(text);
    ASSERT_LT(packed.size(), 1000u)
        << "a run of one letter packs small: the cap must not trust the input size";
    EXPECT_EQ(engine::GzipInflate(packed, text.size()), text);
    EXPECT_FALSE(engine::GzipInflate(packed, text.size() - 1)) << "one byte past the cap";
    EXPECT_FALSE(engine::GzipInflate(packed.substr(0, packed.size() / 2), text.size())) << "truncated";
    EXPECT_FALSE(engine::GzipInflate("", text.size())) << "empty";
    EXPECT_FALSE(engine::GzipInflate("{\"plain\":1}", text.size())) << "not gzip";
    // Packed empty text is a valid stream, so even a cap of 0 gives an empty string and not a
    // missing value.
    EXPECT_EQ(engine::GzipInflate(engine::GzipCompress(""), 0), "");
}
