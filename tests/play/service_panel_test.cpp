/*
 * Runs the game straight into its services scene with scripted taps and checks what leaves it: the
 * store steps and HTTP requests in the trace, and the requests as the local service host stored
 * them in requests.db. That database is opened after RunGame returns, so the run's requests have
 * to be in it by then. The purchase and button tests start the host with --local-services; the
 * cancel test leaves it out and expects no request.
 */
#include <string>
#include <vector>

#include "play/play_fixture.h"
#include "tools/service_host/request_log.h"

namespace play {
namespace {

class ServicePanel : public PlayTest {};

TEST_F(ServicePanel, BuyingThroughThePanelAndTheStoreSheetPostsThePurchaseRecord) {
    RunSettings settings;
    settings.quitAfter = 6.0;
    const GameResult run = RunGame(
        {"--local-services", "--scene", "services", "--input", Script("panel_purchase.jsonl").string()},
        settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_EQ(run.Scenes("load"), std::vector<std::string>{"services"});

    std::vector<std::string> store;
    for (const auto& line : run.OfKind("store")) store.push_back(line.value("action", ""));
    // Compared whole, so a repeated or failed step between the tap and the completed purchase also
    // fails the test.
    EXPECT_EQ(store, (std::vector<std::string>{"initialize", "initialized", "purchase", "sheet_shown", "buy",
                                               "purchase_completed"}));

    nlohmann::ordered_json record;
    for (const auto& line : run.OfKind("http")) {
        // The last matching request wins; with no match, record stays null and the is_object check
        // below stops the test.
        if (line.value("url", "").ends_with("/game/payment")) record = line;
    }
    ASSERT_TRUE(record.is_object()) << run.traceText;
    EXPECT_EQ(record["method"], "POST");
    std::vector<std::string> names;
    // The ordered JSON keeps the fields as the trace wrote them, so the comparison below covers
    // their order as well as their names.
    for (const auto& [name, value] : record["fields"].items()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"device", "price", "device_id", "currency_code",
                                               "currency_price", "order_id", "receipt"}));
    EXPECT_EQ(record["fields"]["price"], "499");
    EXPECT_EQ(record["fields"]["currency_price"], "4.99");

    // Responses are matched to the request by id; without this flag a missing http_done line would
    // skip the loop's checks unnoticed.
    bool done = false;
    for (const auto& line : run.OfKind("http_done")) {
        if (line["id"] == record["id"]) {
            done = true;
            EXPECT_EQ(line["status"], 200);
            EXPECT_EQ(line["error"], "none");
        }
    }
    EXPECT_TRUE(done) << run.traceText;

    auto requests = tools::RequestLog::Open(DataDir() / "local-services" / "requests.db");
    ASSERT_TRUE(requests.ok()) << requests.error();
    const auto received = (*requests)->Find("/game/payment");
    ASSERT_EQ(received.size(), 1u);
    // Index 6 is receipt, the seventh of the field names checked above, so the host must have
    // received the same receipt the game traced.
    EXPECT_EQ(received[0].form.at(6).second, record["fields"]["receipt"].get<std::string>());
}

TEST_F(ServicePanel, ItsButtonsSendTheResumeCommandTheInAppLogAndAWebhookEventAndMoveTheLevel) {
    RunSettings settings;
    settings.quitAfter = 4.0;
    const GameResult run = RunGame(
        {"--local-services", "--scene", "services", "--input", Script("panel_buttons.jsonl").string()},
        settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();

    auto requests = tools::RequestLog::Open(DataDir() / "local-services" / "requests.db");
    ASSERT_TRUE(requests.ok()) << requests.error();
    EXPECT_EQ((*requests)->Find("/game/resume").size(), 1u);
    EXPECT_EQ((*requests)->Find("/tamblin_ng/payment").size(), 1u);
    const auto webhook = (*requests)->Find("/connect-api/webhook/");
    ASSERT_EQ(webhook.size(), 1u);
    EXPECT_NE(webhook[0].body.find("PANEL_TEST_EVENT"), std::string::npos) << webhook[0].body;

    int levelUpdates = 0;
    for (const std::string& type : run.Events()) levelUpdates += type == "UPDATE_LEVEL_UI" ? 1 : 0;
    EXPECT_EQ(levelUpdates, 3);
    std::string savedLevel;
    for (const auto& line : run.OfKind("prefs")) {
        // A later write of the key replaces an earlier one; the test asks that one happened, not
        // which level it holds.
        if (line.value("key", "") == "pd_level") savedLevel = line.dump();
    }
    EXPECT_FALSE(savedLevel.empty()) << "the level moves through the saved progress";
}

TEST_F(ServicePanel, CancellingTheStoreSheetSendsNothing) {
    const std::string script = Path("cancel.jsonl").string();
    WriteFile(script,
              "{\"t\": 1.5, \"type\": \"tap\", \"target\": \"PanelBuyButton\"}\n"
              "{\"t\": 2.0, \"type\": \"tap\", \"target\": \"StoreCancelButton\"}\n");
    RunSettings settings;
    settings.quitAfter = 3.0;
    const GameResult run = RunGame({"--scene", "services", "--input", script}, settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    const auto store = run.OfKind("store");
    ASSERT_FALSE(store.empty());
    // The cancel has to be the last store line, so no purchase step may follow it.
    EXPECT_EQ(store.back().value("reason", ""), "UserCancelled");
    EXPECT_TRUE(run.OfKind("http").empty()) << "no service address: nothing is sent";
}

}  // namespace
}  // namespace play
