/*
 * Exercises the app-event log from both ends: what LocalAppEvents writes to its file and what it
 * hands to the trace callback. The fixture gives a test its own folder and collects traced records
 * in memory, so one event can be compared in both places. A test makes a log, calls Init, sends
 * events through LogFBAppEvent or LogAppEvent, and then reads the file back as lines. The last
 * test needs no folder and checks parameter values kept in a key-value store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/log_capture.h"
#include "services/analytics/fb_app_event.h"
#include "services/analytics/local_app_events.h"

namespace {

using services::AppEventParams;
using services::AppEventPlatform;
using services::LocalAppEvents;
using PARAM = services::FBAppEvent::PARAM;

// A fresh data folder per test, removed afterwards.
class AppEventsTest : public testing::Test {
protected:
    std::filesystem::path folder;
    std::vector<std::string> traced;

    // The folder is named after the running test, so tests of this fixture don't share files. It
    // is removed here as well as in TearDown, because a run that was killed leaves its folder
    // behind and old records would be counted as new ones.
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(testing::TempDir()) / (std::string("app_events_") + info->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The callback captures the fixture, so several logs made in one test share both the folder
    // and the traced list. That is how a second run over the same file is played out.
    LocalAppEvents Make() {
        return LocalAppEvents(
            folder, [this](const nlohmann::ordered_json& record) { traced.push_back(record.dump()); });
    }
    // A missing file gives an empty list. The line ends are dropped, and a last line without one
    // is still returned.
    std::vector<std::string> FileLines() const {
        std::ifstream file(folder / LocalAppEvents::FILE_NAME);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(AppEventsTest, EachEventIsOneJsonLineWithItsParametersInOrderAndTyped) {
    auto events = Make();
    events.Init();
    AppEventParams params;
    // The value types matter: "NO" must stay text although a string literal also converts to bool,
    // and 0.5465f must print as 0.5465 without the extra digits of a float widened to double.
    // ACQUIRED_JEWEL is set to 0 and then 12, so the record shows 12 in second place.
    params.Set(PARAM::LEVEL_NUMBER, 4)
        .Set(PARAM::ACQUIRED_JEWEL, 0)
        .Set(PARAM::PLAYER_REACHED_LOC, 0.5465f)
        .Set(PARAM::HAS_AD_FREE, "NO")
        .Set(PARAM::IS_FIRST_TIME_WATCHED, true)
        .Set(PARAM::PLATFORM, AppEventPlatform{"LinuxPlayer"})
        .Set(PARAM::ACQUIRED_JEWEL, 12);  // a key set again keeps its place
    services::LogFBAppEvent(events, services::FBAppEvent::Name::LEVEL_FAILED, params);
    services::LogFBAppEvent(events, services::FBAppEvent::Name::SKIN_UNLOCK, AppEventParams{});

    const std::string failed =
        R"({"kind":"app_event","name":"LEVEL_FAILED","value":1.0,"params":{"LEVEL_NUMBER":4,"ACQUIRED_JEWEL":12,)"
        R"("PLAYER_REACHED_LOC":0.5465,"HAS_AD_FREE":"NO","IS_FIRST_TIME_WATCHED":true,"PLATFORM":"LinuxPlayer"}})";
    const std::string unlock = R"({"kind":"app_event","name":"SKIN_UNLOCK","value":1.0,"params":{}})";
    EXPECT_EQ(FileLines(), (std::vector<std::string>{failed, unlock}));
    EXPECT_EQ(traced, (std::vector<std::string>{failed, unlock}));
}

TEST_F(AppEventsTest, EventsBeforeInitAreDroppedAndLaterOnesAppendToTheSameFile) {
    {
        // The inner scope ends the first log before the second one opens the same file.
        auto events = Make();
        services::LogFBAppEvent(events, services::FBAppEvent::Name::LEVEL_STARTED, {});
        // Events are dropped both through the helper and directly, and neither the trace nor the
        // disk sees them.
        events.LogAppEvent("LEVEL_STARTED", 1.0f, {});
        EXPECT_FALSE(events.IsInitialized());
        EXPECT_TRUE(traced.empty());
        EXPECT_FALSE(std::filesystem::exists(folder / LocalAppEvents::FILE_NAME));

        events.Init();
        events.LogAppEvent("CUSTOM", std::nullopt, {});
    }
    auto nextRun = Make();
    nextRun.Init();
    services::LogFBAppEvent(nextRun, services::FBAppEvent::Name::LEVEL_CLEARED, {});
    // Init does not replay what was dropped, so only CUSTOM and the next run's event are there. A
    // missing value is written as null, while the helper supplies 1.0.
    EXPECT_EQ(FileLines(), (std::vector<std::string>{
                               R"({"kind":"app_event","name":"CUSTOM","value":null,"params":{}})",
                               R"({"kind":"app_event","name":"LEVEL_CLEARED","value":1.0,"params":{}})",
                           }));
}

TEST_F(AppEventsTest, ARecordCutOffByAnEarlierRunIsRemovedBeforeTheNextIsAppended) {
    std::filesystem::create_directories(folder);
    const std::string whole = R"({"kind":"app_event","name":"CUSTOM","value":null,"params":{}})";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Init reads them. Without the cut, the next record would be glued to the fragment and spoil
    // that line too.
    std::ofstream(folder / LocalAppEvents::FILE_NAME, std::ios::binary) << whole << "\n"
                                                                        << R"({"kind":"app_ev)";
    LogCapture log;
    auto events = Make();
    events.Init();
    events.LogAppEvent("CUSTOM", std::nullopt, {});
    EXPECT_EQ(FileLines(), (std::vector<std::string>{whole, whole}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("unfinished record; cut away its 15 bytes"), std::string::npos)
        << log.lines[0];
}

TEST_F(AppEventsTest, AnUnwritableFolderStillReachesTheTrace) {
    std::filesystem::create_directories(folder.parent_path());
    // A plain file takes the folder's path, so the log can neither create the folder nor open a
    // file in it. TearDown's remove_all also removes a plain file.
    std::ofstream(folder.string()) << "a file where the folder should be";
    LogCapture log;
    auto events = Make();
    events.Init();
    services::LogFBAppEvent(events, services::FBAppEvent::Name::LEVEL_STARTED, {});
    EXPECT_EQ(traced.size(), 1u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].starts_with("AppEvents: cannot open the app-event log")) << log.lines[0];
}

TEST(FBAppEventTest, ParameterValuesPersistUnderTheParameterTextWithTheirDefaults) {
    services::MemoryKeyValueStore store;
    EXPECT_EQ(services::FBAppEvent::GetInt(store, PARAM::SKIN_COUNT), 0);
    EXPECT_EQ(services::FBAppEvent::GetString(store, PARAM::REWARD_TYPE), "default");

    services::FBAppEvent::Set(store, PARAM::SKIN_COUNT, 5);
    services::FBAppEvent::Set(store, PARAM::REWARD_TYPE, "JEWEL");
    // Reading the raw store with -1 as fallback shows that the value sits under the key
    // "SKIN_COUNT" and isn't just a default.
    EXPECT_EQ(store.GetInt("SKIN_COUNT", -1), 5);
    EXPECT_EQ(services::FBAppEvent::GetInt(store, PARAM::SKIN_COUNT), 5);
    EXPECT_EQ(services::FBAppEvent::GetString(store, PARAM::REWARD_TYPE), "JEWEL");
    EXPECT_EQ(services::FBAppEvent::GetString(store, PARAM::SKIN_COUNT),
              "default");  // holds an int, not a text
}

}  // namespace
