/*
 * Follows one request from both ends: the game's trace tells what was sent and how it ended, and
 * the host's database in the data folder tells what arrived. A second run without --local-services
 * has to leave no http lines at all.
 */
#include <gtest/gtest.h>

#include <string>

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

    const auto started = run.OfKind("http");
    const auto ended = run.OfKind("http_done");
    // The exact counts also guard the [0] accesses below, so these have to be ASSERTs.
    ASSERT_EQ(started.size(), 1u) << run.traceText;
    ASSERT_EQ(ended.size(), 1u) << run.traceText;
    EXPECT_EQ(started[0]["method"], "POST");
    const std::string url = started[0]["url"];
    EXPECT_TRUE(url.starts_with("http://127.0.0.1:") && url.ends_with("/tamblin_ng/")) << url;
    const std::string message = started[0]["fields"]["reqData"];
    EXPECT_NE(message.find(R"("byEvent":"first")"), std::string::npos) << message;
    // The id ties the end of a request to its start.
    EXPECT_EQ(ended[0]["id"], started[0]["id"]);
    EXPECT_EQ(ended[0]["status"], 200);
    EXPECT_EQ(ended[0]["error"], "none");

    // The store is opened only after RunGame has returned, when the game process has ended.
    auto store = tools::RequestLog::Open(DataDir() / "local-services" / "requests.db");
    ASSERT_TRUE(store.ok()) << store.error();
    const auto kept = (*store)->Find("/tamblin_ng/");
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(kept[0].form.size(), 1u);
    // The stored form value has to equal the reqData text from the trace, so nothing was lost or
    // altered by encoding on the way.
    EXPECT_EQ(kept[0].form[0].second, message);
}

TEST_F(LocalServicesPlay, WithoutServiceAddressesNothingIsRequested) {
    const play::GameResult run = RunGame({}, Short());
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_TRUE(run.OfKind("http").empty());
    EXPECT_TRUE(run.OfKind("http_done").empty());
}

}  // namespace
