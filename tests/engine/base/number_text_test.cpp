// The shortest text that reads back as the same number, and the strict parse of it: what the
// trace's numbers and the saved settings are written and read with. The browser build brings
// its own (its C++ library has none for floating point), so both builds run this table.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace {

// Real selects the overload, and shortest is judged for that type: 0.1f gives "0.1", though the
// same value widened to double would need many more digits.
template <class Real>
std::string Text(Real value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(error, std::errc{});
    // to_chars writes no terminating zero, so the string is built from the range it returns.
    return std::string(buffer, end);
}

TEST(NumberText, ShortestTextThatReadsBackTheSameValue) {
    // Of plain and exponent notation the shorter wins, and plain wins a tie. 0.0001 takes six
    // characters against five for 1e-04, so the exponent is used; 0.001 and 1e-03 both take five,
    // so it stays plain.
    const struct {
        double value;
        const char* text;
    } doubles[] = {{0.0, "0"},
                   {-0.0, "-0"},
                   {0.1, "0.1"},
                   {1.0 / 3.0, "0.3333333333333333"},
                   {100.0, "100"},
                   {1e21, "1e+21"},
                   {123456789.0, "123456789"},
                   {1e-7, "1e-07"},
                   {0.0001, "1e-04"},
                   {0.001, "0.001"},
                   {1.5e300, "1.5e+300"},
                   {5e-324, "5e-324"},
                   {-2.5, "-2.5"},
                   {std::numeric_limits<double>::infinity(), "inf"}};
    for (const auto& each : doubles) EXPECT_EQ(Text(each.value), each.text) << each.text;
    const struct {
        float value;
        const char* text;
    } floats[] = {{0.1f, "0.1"},
                  {16777216.0f, "16777216"},
                  {0.02f, "0.02"},
                  {1e-45f, "1e-45"},
                  {3.4028235e38f, "3.4028235e+38"},
                  {12.375f, "12.375"},
                  {1234567.9f, "1234567.9"},
                  {-0.5f, "-0.5"}};
    for (const auto& each : floats) EXPECT_EQ(Text(each.value), each.text) << each.text;
    // Every text reads back as its value.
    for (const auto& each : doubles) {
        double back = 0;
        const std::string text = each.text;
        std::from_chars(text.data(), text.data() + text.size(), back);
        // Negative zero compares equal to zero, so its sign is checked only by the text comparison
        // above.
        EXPECT_EQ(back, each.value) << text;
    }
}

TEST(NumberText, TheParseTakesNoBlanksNorPlusAndLeavesTheValueWhenOutOfRange) {
    // used counts the characters consumed, even on failure. "7e" stops after the 7 because an
    // exponent without digits is not part of the number, while "1e400" is a complete number and
    // uses all five before it is found out of range.
    const struct {
        const char* text;
        std::errc error;
        size_t used;
        double value;
    } cases[] = {{"1.5x", std::errc{}, 3, 1.5},
                 {"-2e3", std::errc{}, 4, -2000.0},
                 {"7e", std::errc{}, 1, 7.0},
                 {".5", std::errc{}, 2, 0.5},
                 {"+1", std::errc::invalid_argument, 0, 42.0},
                 {" 1", std::errc::invalid_argument, 0, 42.0},
                 {"x", std::errc::invalid_argument, 0, 42.0},
                 {"1e400", std::errc::result_out_of_range, 5, 42.0}};
    for (const auto& each : cases) {
        // No successful case yields 42, so finding it afterwards proves that a failed parse left
        // the variable untouched.
        double value = 42.0;
        const std::string text = each.text;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        EXPECT_EQ(error, each.error) << text;
        EXPECT_EQ(static_cast<size_t>(end - text.data()), each.used) << text;
        EXPECT_EQ(value, each.value) << text;
    }
    float single = 0;
    const std::string text = "0.1";
    std::from_chars(text.data(), text.data() + text.size(), single);
    // Parsed straight into a float, the text must round to the nearest float; comparing with the
    // double 0.1 would fail.
    EXPECT_EQ(single, 0.1f);
}

}  // namespace
