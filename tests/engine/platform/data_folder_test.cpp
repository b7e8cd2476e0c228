/*
 * Checks how the data and state folders are chosen from an explicit override and the environment,
 * and that the chosen folder exists afterwards. Each test runs a table of cases inside a temporary
 * folder, with a fixed environment in place of the process's own, so the user's real folders and
 * variables play no part.
 */
#include <gtest/gtest.h>

#include "engine/platform/data_folder.h"
#include "engine/platform/platform_test_support.h"

using engine::FixedEnvironment;
using engine::ResolveDataFolder;

TEST(DataFolder, OverrideThenXdgThenHomeAndTheFolderIsCreated) {
    test_support::TempFolder folder;
    const std::string root = folder.Path().string();
    struct Case {
        std::optional<std::filesystem::path> override;
        std::map<std::string, std::string, std::less<>> environment;
        std::filesystem::path expected;
    };
    // An override is used as given, with no `velloway` added, even when both variables are set. A
    // relative XDG_DATA_HOME is passed over and HOME decides, as if it were not set.
    const std::vector<Case> cases = {
        {folder / "given", {{"XDG_DATA_HOME", root + "/xdg"}, {"HOME", root + "/home"}}, folder / "given"},
        {std::nullopt, {{"XDG_DATA_HOME", root + "/xdg"}, {"HOME", root + "/home"}}, folder / "xdg/velloway"},
        {std::nullopt,
         {{"XDG_DATA_HOME", "relative/xdg"}, {"HOME", root + "/home"}},
         folder / "home/.local/share/velloway"},
        {std::nullopt, {{"HOME", root + "/home"}}, folder / "home/.local/share/velloway"},
    };
    // The last two cases resolve to the same folder, so the final one also shows that a folder
    // already there is accepted.
    for (const Case& c : cases) {
        auto resolved = ResolveDataFolder(c.override, FixedEnvironment(c.environment));
        ASSERT_TRUE(resolved.ok()) << resolved.error();
        EXPECT_EQ(*resolved, c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(*resolved));
    }
    // With no override and no variables there is nothing to build a path from, which must be an
    // error and not a guess.
    EXPECT_FALSE(ResolveDataFolder(std::nullopt, FixedEnvironment({})).ok());
    // A regular file already stands where the folder should be, so it can't be created.
    test_support::WriteFile(folder / "plain-file", "x");
    EXPECT_FALSE(ResolveDataFolder(folder / "plain-file", FixedEnvironment({})).ok());
}

TEST(DataFolder, TheLogsStateFolderFollowsXdgStateHomeAndTheOverride) {
    test_support::TempFolder folder;
    const std::string root = folder.Path().string();
    struct Case {
        std::optional<std::filesystem::path> override;
        std::map<std::string, std::string, std::less<>> environment;
        std::filesystem::path expected;
    };
    // The second case has no HOME, so an absolute XDG_STATE_HOME must be enough alone. In the
    // last, XDG_DATA_HOME is set but has no say over the state folder, which falls back to HOME.
    const std::vector<Case> cases = {
        {folder / "given", {{"XDG_STATE_HOME", root + "/state"}, {"HOME", root + "/home"}}, folder / "given"},
        {std::nullopt,
         {{"XDG_STATE_HOME", root + "/state"}, {"XDG_DATA_HOME", root + "/data"}},
         folder / "state/velloway"},
        {std::nullopt,
         {{"XDG_STATE_HOME", "relative"}, {"HOME", root + "/home"}},
         folder / "home/.local/state/velloway"},
        {std::nullopt,
         {{"XDG_DATA_HOME", root + "/data"}, {"HOME", root + "/home"}},
         folder / "home/.local/state/velloway"},
    };
    for (const Case& c : cases) {
        auto resolved = engine::ResolveStateFolder(c.override, FixedEnvironment(c.environment));
        ASSERT_TRUE(resolved.ok()) << resolved.error();
        EXPECT_EQ(*resolved, c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(*resolved));
    }
    EXPECT_FALSE(engine::ResolveStateFolder(std::nullopt, FixedEnvironment({})).ok());
}
