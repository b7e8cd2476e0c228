/*
 * Checks how the reachability monitor turns probe answers into states, when it probes again, and
 * how a verified network restarts a store that failed to start. Classify is tested alone with a
 * table; the other tests run the monitor in an engine against a loopback service host whose faults
 * choose the answer. Their usual course is to set the faults, trigger a probe, wait in Answered,
 * then read State. Captured log lines serve as evidence for state changes and store starts, since
 * neither is counted anywhere else in the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/config/settings.h"
#include "core/log_capture.h"
#include "core/platform/core_services.h"
#include "services/iap/iap_manager.h"
#include "services/iap/purchasing_connection.h"
#include "services/reachability/internet_reachability_verifier.h"
#include "services/reachability/irv_manager.h"
#include "services/reachability/reachability_connection.h"
#include "store_loopback.h"

namespace {

using services::reachability::ProbeAnswer;
using services::reachability::Status;

// The status is judged before the body: 503 with the right text is still Error, while 200 or 204
// with another body is Mismatch. A line end after the expected text does no harm. Only a
// connection that could not be made means Offline; a timeout or an empty reply is Error.
TEST(ReachabilityClassify, EachWayAProbeEndsMeansOneState) {
    struct Case {
        ProbeAnswer answer;
        Status expected;
    };
    const std::vector<Case> cases = {
        {{ProbeAnswer::Kind::Answered, 200, "velloway-reachable", ""}, Status::NetVerified},
        {{ProbeAnswer::Kind::Answered, 200, "velloway-reachable\r\n", ""}, Status::NetVerified},
        {{ProbeAnswer::Kind::Answered, 200, "<html>Sign in to the hotel Wi-Fi</html>", ""}, Status::Mismatch},
        {{ProbeAnswer::Kind::Answered, 204, "", ""}, Status::Mismatch},
        {{ProbeAnswer::Kind::Answered, 503, "velloway-reachable", ""}, Status::Error},
        {{ProbeAnswer::Kind::Answered, 302, "", ""}, Status::Error},
        {{ProbeAnswer::Kind::TimedOut, 0, "", "Operation timed out"}, Status::Error},
        {{ProbeAnswer::Kind::Failed, 0, "", "Empty reply from server"}, Status::Error},
        {{ProbeAnswer::Kind::NoConnection, 0, "", "Couldn't connect to server"}, Status::Offline},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(services::reachability::Classify(c.answer, "velloway-reachable"), c.expected)
            << c.answer.status << " " << c.answer.body << " " << c.answer.errorText;
    }
}

}  // namespace

namespace {

// The reachability monitor as the app connects it, probing the loopback service host through the
// game's HTTP client, next to the purchase manager over a local store that fails to start.
class ReachabilityFlow : public testing::Test {
protected:
    LogCapture log;
    // The member shares its name with the namespace. In front of "::" the lookup skips variables,
    // so services::IRVManager and the like still name the namespace inside this class.
    LoopbackServices services;
    engine::Engine engine;
    // Built on the engine, so it has to be declared after it; members are initialised in the order
    // of their declaration.
    EngineNetwork network{engine};
    core::Settings settings;
    // Not owned: Connect sets it from the reference that ConnectReachability returns, so State and
    // Verifier may only be used after Connect.
    services::IRVManager* manager = nullptr;
    std::unique_ptr<services::PurchasingConnection> store;

    void SetUp() override { core::ResetServices(); }
    void TearDown() override {
        // The store connection goes while the engine it was connected to still exists, as that is
        // a member destroyed only after TearDown.
        store.reset();
        core::ResetServices();
    }

    void Connect(std::string url) {
        settings.reachabilityUrl = std::move(url);
        manager = &services::ConnectReachability(engine, settings);
        engine.RunFrames(1);  // first active: the manager listens, the first probe goes out
    }
    // A store that fails its first start (after 0.1 s) and would succeed afterwards.
    void ConnectFailingStore() {
        services::purchasing::LocalStoreConfig local;
        local.initSeconds = 0.1f;
        local.initFails = true;
        services::PurchasingOptions options;
        options.local = local;
        settings.storePublicKey =
            "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA4f6UdM5d6wjzEfCL9FFiLBh/"
            "htx+VprEBiKeqLOZAb4N1cBnapPolQ6LOKkz"
            "V7UTnWIQwol8NA9MRMUhAtIny2gyBm8gg/YZX7gy84WWeXQFhO4+XDFuQABpvfrgmjc9CGK/"
            "jpbS+zh3wpg6dxgGYzL7Wmzb/s5/"
            "LoEeflpwMGMHiWXzKOXIhBPVB4CKJ8k7g6shrvlggqK1gLeyMVcxPN55BabXXIssEfV5HJ5A5vYSTGfG7aQJrXeab+"
            "PDUveJacri"
            "YiX6Ezh7NQ8vmf406HfhjKmYEZOr86qWZj/W2B+GH8Ah74yd7s6xae3HvzQZ9NTK/cY4JePvrb+hPzjY8wIDAQAB";
        auto connected = services::ConnectPurchasing(engine, settings, options);
        // A failed assertion leaves only this helper, with the store still null; StoreStarts then
        // returns 0.
        ASSERT_TRUE(connected.ok()) << connected.error();
        store = std::move(*connected);
    }
    services::reachability::InternetReachabilityVerifier& Verifier() { return *manager->verifier.Get(); }
    Status State() const { return manager->CurrentNetStatus(); }
    size_t Probes() { return services.Host().Requests().Find("/reachability").size(); }
    // Waits for the probe on its way to be answered.
    bool Answered() {
        // A countdown of zero or more means that the next probe is scheduled, so the last one has
        // been answered. While a probe is on its way the value is negative.
        return network.RunUntil([&] { return Verifier().SecondsToNextProbe() >= 0.0; });
    }
    int StoreStarts() {
        // Counts whole log lines that equal this text, so rewording the message breaks the count.
        // The start made by ConnectPurchasing itself is included.
        return store ? static_cast<int>(
                           std::count(log.lines.begin(), log.lines.end(), "iap: starting the store"))
                     : 0;
    }
};

TEST_F(ReachabilityFlow, EachOfTheHostsFaultsGivesItsStateAndEveryChangeIsLogged) {
    tools::ServiceFaults slow;
    // The delay keeps the first answer away long enough for the pending state to be seen.
    slow.delayMs = 300;
    services.Host().SetFaults(slow);
    Connect(services.Url("/reachability"));
    EXPECT_EQ(State(), Status::PendingVerification) << "the first probe is on its way";
    ASSERT_TRUE(Answered());
    EXPECT_EQ(State(), Status::NetVerified);

    struct Step {
        tools::ServiceFaults faults;
        Status expected;
    };
    std::vector<Step> steps(4);
    steps[0].faults.status = 503;
    steps[0].expected = Status::Error;
    steps[1].faults.garbage = true;  // an answer, but a portal's page instead of the expected text
    steps[1].expected = Status::Mismatch;
    steps[2].faults.failRate = 1.0;  // the connection is dropped without an answer
    steps[2].expected = Status::Error;
    // The probe was taken and dropped unanswered: the network is there, the server is not well.
    steps[3].faults.closeAfterReadPath = "/reachability";
    steps[3].expected = Status::Error;
    for (const Step& step : steps) {
        services.Host().SetFaults(step.faults);
        Verifier().ProbeNow();
        ASSERT_TRUE(Answered());
        EXPECT_EQ(State(), step.expected);
    }
    // Read before Stop, for the failure message below.
    const int port = services.Host().Port();
    services.Host().Stop();
    Verifier().ProbeNow();
    ASSERT_TRUE(Answered());
    EXPECT_EQ(State(), Status::Offline) << "nothing listens on port " << port;

    std::vector<std::string> changes;
    for (const std::string& line : log.lines) {
        // 14 is the length of "reachability: ", so only the text after the prefix is kept.
        if (line.starts_with("reachability: ")) changes.push_back(line.substr(14));
    }
    // Seven lines: NetVerified, Error with its text, Mismatch, Error with its text, Offline. The
    // fourth step goes from Error to Error and adds nothing, because only changes are logged. The
    // line at index 5 is the dropped connection's text and is left unchecked.
    ASSERT_EQ(changes.size(), 7u) << testing::PrintToString(changes);
    EXPECT_EQ(changes[0], "NetVerified");
    EXPECT_EQ(changes[1], "Error");
    EXPECT_EQ(changes[2], "HTTP status 503") << "an error brings its text";
    EXPECT_EQ(changes[3], "Mismatch");
    EXPECT_EQ(changes[4], "Error");
    EXPECT_EQ(changes[6], "Offline");
}

TEST_F(ReachabilityFlow, ProbesEveryThirtySecondsUntilVerifiedThenEveryFiveMinutesAndOnResume) {
    tools::ServiceFaults failing;
    failing.status = 500;
    services.Host().SetFaults(failing);
    Connect(services.Url("/reachability"));
    ASSERT_TRUE(Answered());
    EXPECT_EQ(State(), Status::Error);
    // The tolerance allows for time that passes between scheduling the probe and reading the
    // countdown.
    EXPECT_NEAR(Verifier().SecondsToNextProbe(), 30.0, 0.5);

    services.Host().SetFaults({});
    // Skips the wait of about 30 seconds by advancing the verifier's clock by just what is left.
    // The host is healthy again before that, so this second probe verifies the network.
    Verifier().Advance(Verifier().SecondsToNextProbe());
    ASSERT_TRUE(Answered());
    EXPECT_EQ(State(), Status::NetVerified);
    EXPECT_NEAR(Verifier().SecondsToNextProbe(), 300.0, 0.5);
    EXPECT_EQ(Probes(), 2u);

    Verifier().OnApplicationPause(true);
    // Coming back triggers a probe although almost 300 seconds of the countdown are left.
    Verifier().OnApplicationPause(false);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(Probes(), 3u) << "back from the background, the network is probed at once";
}

// A missing address is not taken for a missing network: the state stays pending rather than
// turning Offline, even over 3000 frames.
TEST_F(ReachabilityFlow, WithoutAnAddressTheStateStaysPendingAndNothingIsSent) {
    Connect("");
    engine.RunFrames(50 * 60);
    EXPECT_EQ(State(), Status::PendingVerification);
    EXPECT_EQ(network.Client().PendingCount(), 0u);
    EXPECT_TRUE(services.Host().Requests().Find().empty());
}

TEST_F(ReachabilityFlow, AStoreThatFailedToStartIsStartedAgainOnlyWhenTheNetworkIsVerified) {
    tools::ServiceFaults failing;
    failing.status = 503;
    services.Host().SetFaults(failing);
    ConnectFailingStore();
    Connect(services.Url("/reachability"));
    ASSERT_TRUE(Answered());
    // Gives the store's start time of 0.1 seconds room to run out, so that the failure is known
    // before it is checked.
    engine.RunFrames(10);
    ASSERT_TRUE(services::IAPManager::Instance()->IsStoreInitFailed);
    EXPECT_EQ(StoreStarts(), 1) << "an error state restarts nothing";

    // Changed before the probe, because the verified answer itself starts the store: the count is
    // 2 as soon as the probe is answered.
    store->LocalStore()->Config().initFails = false;
    services.Host().SetFaults({});
    Verifier().ProbeNow();
    ASSERT_TRUE(Answered());
    EXPECT_EQ(StoreStarts(), 2);
    engine.RunFrames(10);
    EXPECT_TRUE(services::IAPManager::Instance()->IsStoreInitialized);

    // Verified again after a successful start: nothing happens.
    services.Host().SetFaults(failing);
    // Passing through Error first makes the return to NetVerified a real change of state, the
    // event that restarted the store above.
    Verifier().ProbeNow();
    ASSERT_TRUE(Answered());
    services.Host().SetFaults({});
    Verifier().ProbeNow();
    ASSERT_TRUE(Answered());
    EXPECT_EQ(State(), Status::NetVerified);
    EXPECT_EQ(StoreStarts(), 2);
}

TEST_F(ReachabilityFlow, VerifiedWhileTheStoreIsStillStartingStartsItOnlyOnce) {
    ConnectFailingStore();
    // Set after the connection's own start, so the longer time is there for the Initialize call
    // below. That start is still running when the network is verified, and a running start must
    // not be doubled.
    store->LocalStore()->Config().initSeconds = 5.0f;  // still starting when the probe answers
    services::IAPManager::Instance()->Initialize();
    Connect(services.Url("/reachability"));
    ASSERT_TRUE(Answered());
    EXPECT_EQ(State(), Status::NetVerified);
    EXPECT_EQ(StoreStarts(), 2) << "the connection's start and the one above; none from the monitor";
}

}  // namespace
