/*
 * Plays against the service host that --local-services brings up and checks the HTTP traffic from
 * both ends: the "http" and "http_done" lines of the game's trace, and the request log the host
 * leaves in the data folder. Messages to the log server are told from other requests by the end of
 * their URL.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "play_fixture.h"
#include "tools/service_host/request_log.h"

namespace {

class LocalServicesPlay : public play::PlayTest {
protected:
    static play::RunSettings Short() {
        play::RunSettings settings;
        settings.quitAfter = 1.0;
        return settings;
    }
};

TEST_F(LocalServicesPlay, TheLaunchLogGoesOutAndTheHostKeepsIt) {
    const play::GameResult run = RunGame({"--local-services"}, Short());
    ASSERT_EQ(run.exitCode, 0) << run.Describe();

    // The reachability probe goes out at start too; the launch log is the one to the log server.
    std::vector<nlohmann::ordered_json> started;
    for (const auto& row : run.OfKind("http")) {
        if (row.value("url", "").ends_with("/tamblin_ng/")) started.push_back(row);
    }
    ASSERT_EQ(started.size(), 1u) << run.traceText;
    std::vector<nlohmann::ordered_json> ended;
    // Start and end of a request are separate trace lines joined by their id, since other requests
    // may finish in between.
    for (const auto& row : run.OfKind("http_done")) {
        if (row["id"] == started[0]["id"]) ended.push_back(row);
    }
    ASSERT_EQ(ended.size(), 1u) << run.traceText;
    EXPECT_EQ(started[0]["method"], "POST");
    const std::string url = started[0]["url"];
    EXPECT_TRUE(url.starts_with("http://127.0.0.1:") && url.ends_with("/tamblin_ng/")) << url;
    const std::string message = started[0]["fields"]["reqData"];
    EXPECT_NE(message.find(R"("byEvent":"first")"), std::string::npos) << message;
    EXPECT_EQ(ended[0]["id"], started[0]["id"]);
    EXPECT_EQ(ended[0]["status"], 200);
    EXPECT_EQ(ended[0]["error"], "none");

    // Opened only after the game has ended, so the log is complete.
    auto store = tools::RequestLog::Open(DataDir() / "local-services" / "requests.db");
    ASSERT_TRUE(store.ok()) << store.error();
    const auto kept = (*store)->Find("/tamblin_ng/");
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(kept[0].form.size(), 1u);
    // What the host stored must be exactly the text the game traced as sent.
    EXPECT_EQ(kept[0].form[0].second, message);
}

// A headless run's clock goes on while it is paused, so a long pause is a long absence.
TEST_F(LocalServicesPlay, OnlyAReturnAfterMoreThanThirtyMinutesSendsAResumeMessage) {
    // The limit is 1800 seconds: 1801.5 is just over it and sends one message, 1799.5 just under
    // and sends none.
    for (const auto& [pausedSeconds, resumeMessages] : {std::pair{1801.5, 1}, std::pair{1799.5, 0}}) {
        SCOPED_TRACE(pausedSeconds);
        const std::string script = Path("pause.jsonl").string();
        WriteFile(script, "{\"t\": 1.0, \"type\": \"pause\"}\n{\"t\": " +
                              std::to_string(1.0 + pausedSeconds) + ", \"type\": \"resume\"}\n");
        play::RunSettings settings;
        // The resume comes at 1.0 + pausedSeconds, so one second is left for its message to go
        // out.
        settings.quitAfter = pausedSeconds + 2.0;
        const play::GameResult run = RunGame({"--local-services", "--input", script}, settings);
        ASSERT_EQ(run.exitCode, 0) << run.Describe();
        int resumes = 0;
        for (const auto& row : run.OfKind("http")) {
            if (!row.value("url", "").ends_with("/tamblin_ng/")) continue;
            const std::string message = row["fields"]["reqData"];
            resumes += message.find(R"("byEvent":"resume")") != std::string::npos ? 1 : 0;
        }
        // The trace is cut to its first 4000 characters to keep a failure readable.
        EXPECT_EQ(resumes, resumeMessages) << run.traceText.substr(0, 4000);
    }
}

TEST_F(LocalServicesPlay, WithoutServiceAddressesNothingIsRequested) {
    const play::GameResult run = RunGame({}, Short());
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    // Without the option not even the reachability probe may go out.
    EXPECT_TRUE(run.OfKind("http").empty());
    EXPECT_TRUE(run.OfKind("http_done").empty());
}

}  // namespace
