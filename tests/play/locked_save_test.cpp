#include <sqlite3.h>
#include <sys/file.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "play/play_fixture.h"

namespace play {
namespace {

class LockedSave : public PlayTest {};

// A save database another program holds locked for the whole run: the run plays on, says why its
// progress could not be stored and ends non-zero instead of reporting success.
TEST_F(LockedSave, ARunWhoseProgressStaysLockedOutEndsNonZeroSayingSo) {
    ASSERT_EQ(RunGame({}).exitCode, 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((DataDir() / "preferences.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    RunSettings settings;
    settings.quitAfter = 1.0;
    const GameResult locked = RunGame({}, settings);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(locked.exitCode, 1) << locked.Describe();
    EXPECT_NE(locked.err.find("progress of this run is not saved"), std::string::npos) << locked.Describe();
    // The run itself went on: the scenes loaded and the failed save was said once, not every retry.
    EXPECT_FALSE(locked.Scenes("load").empty());
    int told = 0;
    for (const auto& line : locked.OfKind("log")) {
        if (line.value("message", "").find("another program holds the file") != std::string::npos) ++told;
    }
    EXPECT_EQ(told, 1) << locked.traceText;

    // With the lock gone the next run saves as usual.
    EXPECT_EQ(RunGame({}).exitCode, 0);
}

TEST_F(LockedSave, ASecondCopyOnTheSameDataFolderIsRefused) {
    std::filesystem::create_directories(DataDir());
    const int held = ::open((DataDir() / "velloway.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const GameResult second = RunGame({});
    ::close(held);
    EXPECT_EQ(second.exitCode, 1) << second.Describe();
    EXPECT_NE(second.err.find("another copy of velloway is running on the data folder"), std::string::npos)
        << second.Describe();
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "preferences.db"));
}

}  // namespace
}  // namespace play
