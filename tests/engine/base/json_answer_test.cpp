/*
 * Checks the nesting limit on JSON answers by giving the same text to the depth scan and to the
 * parser, which must refuse what the scan finds too deep.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/json_text.h"

namespace {

// Nested(2, "1") gives "[[1]]"; the depth is the number of brackets open at once.
std::string Nested(int depth, const std::string& inside = "") {
    return std::string(static_cast<size_t>(depth), '[') + inside +
           std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonAnswer, NestingPastTheLimitIsRefusedBeforeItIsRead) {
    const struct {
        const char* name;
        std::string text;
        bool tooDeep;
    } cases[] = {
        {"at the limit", Nested(engine::MAX_ANSWER_NESTING), false},
        {"one past it", Nested(engine::MAX_ANSWER_NESTING + 1), true},
        {"objects count too", "{\"a\":" + Nested(engine::MAX_ANSWER_NESTING) + "}", true},
        {"brackets in strings do not", "[\"" + std::string(200, '[') + "\"]", false},
        {"nor after an escaped quote", "[\"\\\"" + std::string(200, '{') + "\"]", false},
        {"siblings are not depth", std::string(5000, ' ') + "[[],[],[]]", false},
        {"an unclosed 4 MiB of them", std::string(4u << 20, '['), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::NestsDeeperThan(c.text, engine::MAX_ANSWER_NESTING), c.tooDeep);
        const auto parsed = engine::ParseJsonAnswer(c.text, "answer");
        if (c.tooDeep) {
            ASSERT_FALSE(parsed);
            // The unclosed text is malformed as well, yet the error must name the nesting, so the
            // depth check has to come before any syntax error.
            EXPECT_NE(parsed.error().find("nested deeper than 64"), std::string::npos) << parsed.error();
        }
    }
    // The scan alone would not show that the limit is inclusive for the parser too: 64 levels must
    // still parse.
    EXPECT_TRUE(engine::ParseJsonAnswer(Nested(engine::MAX_ANSWER_NESTING), "answer"));
}

}  // namespace
