/*
 * Checks that LineFile keeps a text file made of whole lines: an unfinished last line is cut when
 * the file opens, and a record written only in part is removed again. The fixture gives each test
 * its own path, writes the starting bytes and reads the result back from disk.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/line_file.h"

namespace {

class LineFileTest : public testing::Test {
protected:
    std::filesystem::path file;

    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // Naming the file after the test keeps tests of this fixture apart when they run at the
        // same time.
        file = std::filesystem::path(testing::TempDir()) / (std::string("line_file_") + info->name());
        std::filesystem::remove(file);
    }
    void TearDown() override { std::filesystem::remove(file); }

    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a test opens it.
    void Write(const std::string& content) const { std::ofstream(file, std::ios::binary) << content; }
    std::string Content() const {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(LineFileTest, OpeningCutsAnUnfinishedLastLineAndKeepsWholeOnes) {
    struct Case {
        std::string before;
        std::size_t trimmed;
        std::string after;
    };
    // The expected trim is the number of bytes after the last newline: "one\ntw" loses 2, and a
    // text without a newline loses all 17. The 9000-byte tail makes the search for that newline go
    // far back from the end.
    const Case cases[] = {
        {"", 0, "new\n"},
        {"one\ntwo\n", 0, "one\ntwo\nnew\n"},
        {"one\ntw", 2, "one\nnew\n"},
        {"no newline at all", 17, "new\n"},
        {std::string(10000, 'x') + "\n" + std::string(9000, 'y'), 9000, std::string(10000, 'x') + "\nnew\n"},
    };
    for (const Case& c : cases) {
        Write(c.before);
        engine::LineFile lines;
        const auto opened = lines.Open(file);
        ASSERT_TRUE(opened.ok()) << opened.error();
        EXPECT_EQ(opened->trimmedBytes, c.trimmed);
        ASSERT_TRUE(lines.Append("new").ok());
        // The file is read while lines is still open, so Append must have passed its bytes to the
        // system before it returns.
        EXPECT_EQ(Content(), c.after);
    }
}

TEST_F(LineFileTest, ARecordThatLandsOnlyInPartIsTakenBackOff) {
    engine::LineFile lines;
    ASSERT_TRUE(lines.Open(file).ok());
    ASSERT_TRUE(lines.Append("first").ok());

    // A file size limit cuts the next write short exactly as a full disk does.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process; ignored, the write past the limit fails with
    // an error instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // "first\n" takes 6 bytes, so 4 bytes of the next record fit. Only the soft limit is lowered,
    // because an ordinary process could not raise the hard one again.
    tight.rlim_cur = 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const auto cut = lines.Append("a record longer than the room left");
    // The limit holds for the whole process, so it is lifted before the checks, whose output may
    // itself go to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(cut.ok());
    EXPECT_EQ(Content(), "first\n");
    ASSERT_TRUE(lines.Append("next").ok());
    EXPECT_EQ(Content(), "first\nnext\n");
}

TEST_F(LineFileTest, OnlyARegularFileOpens) {
    engine::LineFile lines;
    const auto folder = lines.Open(testing::TempDir());
    EXPECT_FALSE(folder.ok());
}

}  // namespace
