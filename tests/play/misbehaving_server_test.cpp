#include <cctype>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "play/play_fixture.h"
#include "tools/service_host/service_host.h"

namespace play {
namespace {

// The real game against the local service host, told to misbehave the way real servers do.
class MisbehavingServerPlay : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        tools::ServiceHostOptions options;
        options.dataDir = Path("host");
        auto started = tools::ServiceHost::Start(options);
        ASSERT_TRUE(started.ok()) << started.error();
        host = std::move(*started);
    }

    RunSettings PointedAtTheHost(double quitAfter, const std::vector<std::string>& settingKeys) const {
        RunSettings settings;
        settings.quitAfter = quitAfter;
        const auto addresses = host->GameSettings();
        for (const std::string& key : settingKeys) {
            std::string variable = "VELLOWAY_";
            for (const char c : key)
                variable += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            settings.environment[variable] = addresses.at(key);
        }
        return settings;
    }

    static std::vector<nlohmann::ordered_json> EndsOf(const GameResult& run, std::string_view urlEnd) {
        std::vector<nlohmann::ordered_json> ends;
        for (const auto& sent : run.OfKind("http")) {
            if (!sent.value("url", "").ends_with(urlEnd)) continue;
            for (const auto& done : run.OfKind("http_done")) {
                if (done["id"] == sent["id"]) ends.push_back(done);
            }
        }
        return ends;
    }

    std::unique_ptr<tools::ServiceHost> host;
};

// The reachability probe leaves a kept-alive connection behind; the purchase record must not be
// sent again on a fresh one when the server takes it and drops the connection unanswered.
TEST_F(MisbehavingServerPlay, APurchaseRecordTheServerTookAndDroppedArrivesOnce) {
    tools::ServiceFaults faults;
    faults.closeAfterReadPath = "/game/payment";
    host->SetFaults(faults);
    const GameResult run =
        RunGame({"--scene", "services", "--input", Script("panel_purchase.jsonl").string()},
                PointedAtTheHost(4.0, {"GameServerURL", "ReachabilityURL"}));
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_EQ(host->Requests().Find("/game/payment").size(), 1u);
    const auto ends = EndsOf(run, "/game/payment");
    ASSERT_EQ(ends.size(), 1u) << run.traceText;
    EXPECT_EQ(ends[0]["error"], "error");
    EXPECT_EQ(ends[0]["status"], 0);
}

TEST_F(MisbehavingServerPlay, QuittingDoesNotWaitForAServerThatNeverAnswers) {
    tools::ServiceFaults faults;
    faults.silent = true;
    host->SetFaults(faults);
    const auto start = std::chrono::steady_clock::now();
    const GameResult run = RunGame({}, PointedAtTheHost(1.0, {"LogServerURL"}));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    // The client's own time-out is 15 s; a run that waited for it would take that long.
    EXPECT_LT(seconds, 10.0);
    const auto ends = EndsOf(run, "/tamblin_ng/");
    ASSERT_EQ(ends.size(), 1u) << run.traceText;
    EXPECT_EQ(ends[0]["error"], "aborted");
}

}  // namespace
}  // namespace play
