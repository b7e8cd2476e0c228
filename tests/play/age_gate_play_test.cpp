#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "play/play_fixture.h"
#include "tools/service_host/service_host.h"

namespace play {
namespace {

// The real game against the local service host on a loopback port.
class AgeGatePlay : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        tools::ServiceHostOptions options;
        options.dataDir = Path("host");
        options.agePolicy = 1;
        auto started = tools::ServiceHost::Start(options);
        ASSERT_TRUE(started.ok()) << started.error();
        host = std::move(*started);
    }

    RunSettings PointedAtTheHost(double quitAfter) const {
        RunSettings settings;
        settings.quitAfter = quitAfter;
        settings.environment["VELLOWAY_POLICYSERVERURL"] = host->Address();
        settings.environment["LANGUAGE"] = "en";
        return settings;
    }

    static double FirstEventTime(const GameResult& run, const std::string& type) {
        for (const auto& line : run.OfKind("event")) {
            if (line.value("type", "") == type) return line["t"].get<double>();
        }
        return -1.0;
    }

    std::unique_ptr<tools::ServiceHost> host;
};

TEST_F(AgeGatePlay, TypedAgeIsStoredAndTheLevelStartsOnlyAfterTheGate) {
    const GameResult run =
        RunGame({"--input", Script("age_gate_accept.jsonl").string()}, PointedAtTheHost(3.0));
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    int storedAge = -1;
    double storedAt = -1.0;
    for (const auto& line : run.OfKind("prefs")) {
        if (line.value("action", "") == "set" && line.value("key", "") == "ZGFP_Ages") {
            storedAge = line["value"].get<int>();
            storedAt = line["t"].get<double>();
        }
    }
    EXPECT_EQ(storedAge, 12) << run.traceText;
    EXPECT_NEAR(storedAt, 1.5, 0.05);
    // The touch at 0.6 s went to the gate, not the level; the one at 2 s starts it.
    EXPECT_NEAR(FirstEventTime(run, "START_GAME"), 2.0, 0.05) << run.traceText;
    const auto asked = host->Requests().Find(tools::ServiceHost::POLICY_PATH);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].body.find("studio_id=VW"), std::string::npos);

    // The next launch finds the age and asks nothing: the first touch starts the level.
    const GameResult again = RunGame({"--input", Script("one_tap.jsonl").string()}, PointedAtTheHost(2.0));
    ASSERT_EQ(again.exitCode, 0) << again.Describe();
    EXPECT_GT(FirstEventTime(again, "START_GAME"), 0.0) << again.traceText;
}

TEST_F(AgeGatePlay, FromTheKeyboardEnterAcceptsTheTypedAgeAndSpaceStartsTheLevel) {
    const GameResult run =
        RunGame({"--input", Script("age_gate_keyboard.jsonl").string()}, PointedAtTheHost(3.0));
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    double storedAt = -1.0;
    for (const auto& line : run.OfKind("prefs")) {
        if (line.value("action", "") == "set" && line.value("key", "") == "ZGFP_Ages") {
            EXPECT_EQ(line["value"].get<int>(), 12);
            storedAt = line["t"].get<double>();
        }
    }
    EXPECT_NEAR(storedAt, 1.5, 0.05) << run.traceText;
    EXPECT_NEAR(FirstEventTime(run, "START_GAME"), 2.0, 0.05) << run.traceText;
}

// "Ask except at the first launch": a fresh install plays at once, the next launch asks.
TEST_F(AgeGatePlay, AskLaterPoliciesAskNothingAtTheFirstLaunch) {
    host->SetAgePolicy(3);
    const GameResult first = RunGame({"--input", Script("one_tap.jsonl").string()}, PointedAtTheHost(2.0));
    ASSERT_EQ(first.exitCode, 0) << first.Describe();
    EXPECT_NEAR(FirstEventTime(first, "START_GAME"), 1.0, 0.05) << first.traceText;

    const GameResult later = RunGame({"--input", Script("one_tap.jsonl").string()}, PointedAtTheHost(2.0));
    ASSERT_EQ(later.exitCode, 0) << later.Describe();
    EXPECT_LT(FirstEventTime(later, "START_GAME"), 0.0) << "the touch went to the question";
}

// A policy service that never answers: touches wait for the gate with a sign on screen, until
// the request's own time-out lets the gate pass as with no answer.
TEST_F(AgeGatePlay, ASilentPolicyServiceShowsTheWaitAndEndsAtItsOwnTimeOut) {
    tools::ServiceFaults silent;
    silent.silent = true;
    host->SetFaults(silent);
    struct Case {
        const char* timeout;
        bool signShown;
        double started;
    };
    for (const Case& c : {Case{"5", true, -1.0}, Case{"0.3", false, 1.0}}) {
        SCOPED_TRACE(c.timeout);
        RunSettings settings = PointedAtTheHost(2.0);
        settings.environment["VELLOWAY_POLICYTIMEOUT"] = c.timeout;
        const GameResult run = RunGame({"--input", Script("one_tap.jsonl").string()}, settings);
        ASSERT_EQ(run.exitCode, 0) << run.Describe();
        double signAt = -1.0;
        for (const auto& line : run.OfKind("log")) {
            if (line.value("message", "") == "waiting for the policy service")
                signAt = line["t"].get<double>();
        }
        if (c.signShown) {
            EXPECT_NEAR(signAt, 0.55, 0.06) << run.traceText;
            EXPECT_LT(FirstEventTime(run, "START_GAME"), 0.0) << "the touch waits for the gate";
        } else {
            EXPECT_LT(signAt, 0.0) << run.traceText;
            EXPECT_NEAR(FirstEventTime(run, "START_GAME"), c.started, 0.05) << run.traceText;
        }
    }
}

TEST_F(AgeGatePlay, EveryPlayerAChildTagsEveryAdRequestAfterTheAnswer) {
    host->SetAgePolicy(2);
    const GameResult run = RunGame({"--input", Script("one_tap.jsonl").string()}, PointedAtTheHost(4.0));
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    double answeredAt = -1.0;
    for (const auto& line : run.OfKind("http_done")) {
        if (answeredAt < 0.0) answeredAt = line["t"].get<double>();
    }
    ASSERT_GE(answeredAt, 0.0) << run.traceText;
    // Before the answer nobody is known to be a child: rated "T" and tagged as for an unknown age.
    // After it every request is tagged child-directed and rated "G".
    int after = 0;
    for (const auto& line : run.OfKind("ad")) {
        if (line.value("action", "") != "load") continue;
        SCOPED_TRACE(line.dump());
        EXPECT_TRUE(line.value("child_directed", false));
        if (line["t"].get<double>() > answeredAt) {
            ++after;
            EXPECT_EQ(line.value("max_ad_content_rating", ""), "G");
        } else {
            EXPECT_EQ(line.value("max_ad_content_rating", ""), "T");
        }
    }
    EXPECT_GT(after, 0) << run.traceText;
}

// The developer panel shows the promotion's banner and pop-up from the local services, live.
class PromotionPanelPlay : public PlayTest {};

TEST_F(PromotionPanelPlay, PlacementsShowTheCampaignAndTapsOpenTheStoreLink) {
    RunSettings settings;
    settings.quitAfter = 2.0;
    const GameResult run = RunGame(
        {"--scene", "services", "--local-services", "--input", Script("promotion_panel.jsonl").string()},
        settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    std::vector<std::string> opened;
    for (const auto& line : run.OfKind("open_url")) opened.push_back(line.value("url", ""));
    const std::string link =
        "https://play.google.com/store/apps/details?id=com.velloway.stackdrop&c=velloway";
    EXPECT_EQ(opened, (std::vector<std::string>{link + "&af_adset=front_popup", link + "&af_adset=banner"}))
        << run.traceText;
    int pictures = 0;
    for (const auto& line : run.OfKind("http")) {
        if (line.value("url", "").find("/zel_xpm/images/") != std::string::npos) ++pictures;
    }
    EXPECT_EQ(pictures, 2) << run.traceText;
}

}  // namespace
}  // namespace play
