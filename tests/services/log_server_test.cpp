/*
 * Sends the game's log messages and webhook events to a host on the loopback interface and checks
 * them as that host received them. The log server fixture points the service address at the host
 * and replaces the clock with a plain number, so hours away pass at once. Requests are read only
 * after Settle. Both fixtures undo their process-wide service settings before the base class tears
 * down.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/config/player_data_manager.h"
#include "loopback_services.h"
#include "services/analytics/webhook_transport.h"
#include "services/logserver/game_server_log_manager.h"
#include "services/services_ports.h"

namespace {

class LogServerTest : public services_test::LoopbackServices {
protected:
    void SetUp() override {
        LoopbackServices::SetUp();
        // The lambda reads the member at every call, so changing now moves the game's clock
        // immediately.
        core::Services().utcNowUnixSeconds = [this] { return now; };
        services::Services().logServerUrl = services::GameServerLogManager::UrlForHost(host->Address());
        // The id is static and would carry over between tests: "ad-1234" from the start-up test
        // would appear in the purchase test, which expects an empty adId.
        services::GameServerLogManager::AdvertisingID.reset();
    }
    void TearDown() override {
        services::Services().logServerUrl.clear();
        LoopbackServices::TearDown();
    }

    // The byEvent of every launch message the host received, in order.
    std::vector<std::string> LaunchEvents() const {
        std::vector<std::string> events;
        for (const auto& request : host->Requests().Find("/tamblin_ng/")) {
            // Find also returns requests with longer paths, such as the payment one, so only an
            // exact match counts as a launch message.
            if (request.path != "/tamblin_ng/") continue;
            events.push_back(nlohmann::json::parse(request.form.at(0).second)["COMMON"]["byEvent"]);
        }
        return events;
    }
    void AwayFor(int64_t seconds) {
        engine->SetApplicationPaused(true);
        // The clock moves between pause and return, so the absence measured is exactly the given
        // number of seconds.
        now += seconds;
        engine->SetApplicationPaused(false);
        Settle();
    }

    int64_t now = 1'700'000'000;
};

TEST_F(LogServerTest, StartUpSendsTheFirstMessageWithItsFieldsInOrder) {
    // Answers at once, and is installed before the component exists because the first message
    // already carries the id.
    core::Services().requestAdvertisingId = [](core::AdvertisingIdCallback callback) {
        callback("ad-1234", true, {});
    };
    engine->CreateObject("log").AddComponent<services::GameServerLogManager>();
    Settle();
    const auto received = host->Requests().Find("/tamblin_ng/");
    ASSERT_EQ(received.size(), 1u);
    ASSERT_EQ(received[0].form.size(), 1u);
    EXPECT_EQ(received[0].form[0].first, "reqData");
    // Compared as text and not as parsed JSON, so the order of the fields is checked too.
    EXPECT_EQ(received[0].form[0].second,
              R"({"COMMON":{"platform":"android","project":"vello_way","deviceId":")" +
                  core::PlayerDataManager::GetDeviceID() + R"(","adId":"ad-1234","byEvent":"first"}})");
}

TEST_F(LogServerTest, OnlyReturnsAfterMoreThanThirtyMinutesSendResume) {
    engine->CreateObject("log").AddComponent<services::GameServerLogManager>();
    Settle();
    AwayFor(30 * 60);
    EXPECT_EQ(LaunchEvents(), (std::vector<std::string>{"first"}))
        << "exactly 30:00 is not more than 30 minutes";
    // 1801 seconds send a resume, 5 do not and 7200 do, which makes two in the list below.
    AwayFor(30 * 60 + 1);
    AwayFor(5);
    AwayFor(2 * 60 * 60);
    EXPECT_EQ(LaunchEvents(), (std::vector<std::string>{"first", "resume", "resume"}));
}

TEST_F(LogServerTest, PurchaseLogGoesToPaymentWithItsData) {
    auto& manager = engine->CreateObject("log").AddComponent<services::GameServerLogManager>();
    Settle();
    // The quotes in the receipt show that it is escaped when it is placed in the JSON.
    manager.SendInAppLog("noads_1", "1.99", "receipt-\"quoted\"");
    Settle();
    const auto received = host->Requests().Find("/tamblin_ng/payment");
    ASSERT_EQ(received.size(), 1u);
    // Without an advertising id or a launch event, both fields stay in the message as empty
    // strings.
    EXPECT_EQ(
        received[0].form.at(0).second,
        R"({"COMMON":{"platform":"android","project":"vello_way","deviceId":")" +
            core::PlayerDataManager::GetDeviceID() +
            R"(","adId":"","byEvent":""},"DATA":{"price":"1.99","order_id":"noads_1","receipt":"receipt-\"quoted\""}})");
}

TEST_F(LogServerTest, WithoutAnAddressNothingIsSent) {
    // SetUp has filled in the address, so it is cleared before the component is created.
    services::Services().logServerUrl.clear();
    auto& manager = engine->CreateObject("log").AddComponent<services::GameServerLogManager>();
    Settle();
    manager.SendInAppLog("a", "1", "r");
    // An hour is over the limit, so with an address this would send a resume.
    AwayFor(3600);
    EXPECT_TRUE(host->Requests().Find().empty());
    EXPECT_TRUE(traceLines.empty());
}

class WebhookTest : public services_test::LoopbackServices {
protected:
    void TearDown() override {
        // The webhook is reached through a free function, so it would otherwise stay connected
        // into the next test.
        services::DisconnectAppEventWebhook();
        LoopbackServices::TearDown();
    }
};

TEST_F(WebhookTest, MessagesArriveWithBothHeadersAndTheTokenNeverShows) {
    const std::string url = host->GameSettings().at("JandiWebhookURL");
    // The token is registered before anything is sent, so that it is already masked when the trace
    // lines are written.
    trace.SetSecrets({tools::ServiceHost::WEBHOOK_TOKEN});
    services::ConnectAppEventWebhook(url, "device-7");
    ASSERT_NE(services::AppEventWebhook(), nullptr);
    services::AppEventWebhook()->SendAppEventToJandi("LEVEL_STARTED");
    Settle();

    const auto received = host->Requests().Find("/connect-api/webhook/");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].status, 200) << "the sink accepts only both headers";
    EXPECT_EQ(received[0].body,
              R"({"body":"LEVEL_STARTED","connectColor":"#FAC11B","connectInfo":[)"
              R"({"description":"device-7","title":"Device ID"},{"description":"null","title":"_vts"}]})");
    ASSERT_EQ(traceLines.size(), 2u);
    for (const std::string& line : traceLines) {
        EXPECT_EQ(line.find(tools::ServiceHost::WEBHOOK_TOKEN), std::string::npos) << line;
    }
    EXPECT_NE(traceLines[0].find("/connect-api/webhook/12345678/***"), std::string::npos) << traceLines[0];

    // An empty address removes the existing connection and leaves a null pointer, so callers have
    // to check it before use.
    services::ConnectAppEventWebhook("", "device-7");
    EXPECT_EQ(services::AppEventWebhook(), nullptr);
}

}  // namespace
