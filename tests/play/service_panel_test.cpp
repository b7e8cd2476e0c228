/*
 * Plays input scripts against the panel of the services scene, mostly, and compares what the game
 * did with what was meant to leave it. A test sets how long the run lasts, calls RunGame, and then
 * reads the trace lines back by kind from the GameResult. Where local services are switched on,
 * the request database in the data folder is opened after the run, so the sending and the
 * receiving side are both checked. The exit code is asserted first, because the trace of a failed
 * run proves little.
 */
#include <string>
#include <vector>

#include "play/play_fixture.h"
#include "tools/service_host/request_log.h"

namespace play {
namespace {

class ServicePanel : public PlayTest {
protected:
    // The panel's feedback line, every time it changed.
    static std::vector<std::string> PanelSaid(const GameResult& run) {
        std::vector<std::string> said;
        // Lines come back in trace order, so callers may compare the result as a sequence. The
        // empty default lets log lines without a tag fall through the filter instead of throwing.
        for (const auto& line : run.OfKind("log")) {
            if (line.value("tag", "") == "panel") said.push_back(line.value("message", ""));
        }
        return said;
    }
};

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
    // Compares the whole sequence, so a missing, repeated or reordered step fails, as does any
    // extra store action after the purchase.
    EXPECT_EQ(store, (std::vector<std::string>{"initialize", "initialized", "purchase", "sheet_shown", "buy",
                                               "purchase_completed"}));

    // Stays null until a payment request is found, which the is_object check catches before any
    // field is indexed. If several lines matched, the last would win. The ordered type keeps keys
    // in insertion order, so the list of names below checks the order of the fields too; a sorting
    // json type would put currency_code first.
    nlohmann::ordered_json record;
    for (const auto& line : run.OfKind("http")) {
        if (line.value("url", "").ends_with("/game/payment")) record = line;
    }
    ASSERT_TRUE(record.is_object()) << run.traceText;
    EXPECT_EQ(record["method"], "POST");
    std::vector<std::string> names;
    for (const auto& [name, value] : record["fields"].items()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"device", "price", "device_id", "currency_code",
                                               "currency_price", "order_id", "receipt"}));
    // One amount in two forms, both sent as text: 4.99 in the currency is 499 in hundredths.
    EXPECT_EQ(record["fields"]["price"], "499");
    EXPECT_EQ(record["fields"]["currency_price"], "4.99");

    // The completion is paired with its request by id, since other requests may finish in the same
    // run. Without the flag, a payment that never completed would pass, because the expectations
    // inside the loop would simply not run.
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
    // Index 6 is the seventh form field, the receipt in the order checked above. The service must
    // have stored the same text that the game traced as sent.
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

    // Level + starts the game manager and with it the ads; no banner shows over the panel.
    for (const auto& line : run.OfKind("ad")) {
        // Only the showing of a banner is ruled out; other ad formats and other banner actions may
        // appear in the trace.
        EXPECT_FALSE(line.value("format", "") == "banner" && line.value("action", "") == "show")
            << line.dump();
    }
    EXPECT_EQ(PanelSaid(run), (std::vector<std::string>{"resume command #1 sent", "in-app log sent",
                                                        "test app event sent to the webhook", "level up",
                                                        "level up", "level down"}));

    // Two steps up and one down, as the panel's messages show, make three level updates: moving
    // down raises the event as well.
    int levelUpdates = 0;
    for (const std::string& type : run.Events()) levelUpdates += type == "UPDATE_LEVEL_UI" ? 1 : 0;
    EXPECT_EQ(levelUpdates, 3);
    // Keeps the last saved entry for the level, but only its presence is tested, not the value it
    // holds.
    std::string savedLevel;
    for (const auto& line : run.OfKind("prefs")) {
        if (line.value("key", "") == "pd_level") savedLevel = line.dump();
    }
    EXPECT_FALSE(savedLevel.empty()) << "the level moves through the saved progress";
}

// A store key that cannot be used turns the store off: the game starts and plays, the key's
// problem is logged naming the setting, and a purchase is refused.
TEST_F(ServicePanel, AMalformedStoreKeyTurnsTheStoreOffNotTheGame) {
    RunSettings settings;
    settings.quitAfter = 2.0;
    settings.environment["VELLOWAY_STOREPUBLICKEY"] = "AAAA";
    const GameResult played = RunGame({"--input", Script("one_tap.jsonl").string()}, settings);
    ASSERT_EQ(played.exitCode, 0) << played.Describe();
    EXPECT_FALSE(played.Events().empty());
    bool started = false;
    for (const std::string& type : played.Events()) started = started || type == "START_GAME";
    EXPECT_TRUE(started) << played.traceText;
    bool logged = false;
    for (const auto& line : played.OfKind("log")) {
        // Needs an error that holds the setting's name in double quotes; an error that merely
        // mentions a store problem does not count.
        logged = logged || (line.value("level", "") == "error" &&
                            line.value("message", "").find("\"StorePublicKey\"") != std::string::npos);
    }
    EXPECT_TRUE(logged) << played.traceText;

    // Only the duration changes. The settings object still carries the environment override, so
    // this second run starts with the same unusable key.
    settings.quitAfter = 3.0;
    const GameResult bought =
        RunGame({"--scene", "services", "--input", Script("panel_purchase.jsonl").string()}, settings);
    ASSERT_EQ(bought.exitCode, 0) << bought.Describe();
    // The same script yields six store actions in the purchase test above, so an empty list here
    // means the tap on the buy button reached no store.
    EXPECT_TRUE(bought.OfKind("store").empty()) << "no store was started, no purchase made";
}

TEST_F(ServicePanel, WithoutAddressesItsButtonsSayWhatWasDropped) {
    RunSettings settings;
    settings.quitAfter = 2.5;
    const GameResult run =
        RunGame({"--scene", "services", "--input", Script("panel_buttons.jsonl").string()}, settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    const std::vector<std::string> said = PanelSaid(run);
    // Guards the three lookups below. The script goes on to the level buttons, so later messages
    // are allowed and left unchecked.
    ASSERT_GE(said.size(), 3u) << run.traceText;
    EXPECT_EQ(said[0], "resume command dropped: no address (GameServerURL is not set)");
    EXPECT_EQ(said[1], "in-app log dropped: no address (LogServerURL is not set)");
    EXPECT_EQ(said[2], "test app event dropped: no address (JandiWebhookURL is not set)");
    EXPECT_TRUE(run.OfKind("http").empty());
}

TEST_F(ServicePanel, CancellingTheStoreSheetSendsNothing) {
    const std::string script = Path("cancel.jsonl").string();
    // One JSON object per line, with the time in seconds. The sheet gets half a second to appear
    // before the cancel tap at 2.0, and the run lasts one second more, so a late request would
    // still be traced.
    WriteFile(script,
              "{\"t\": 1.5, \"type\": \"tap\", \"target\": \"PanelBuyButton\"}\n"
              "{\"t\": 2.0, \"type\": \"tap\", \"target\": \"StoreCancelButton\"}\n");
    RunSettings settings;
    settings.quitAfter = 3.0;
    const GameResult run = RunGame({"--scene", "services", "--input", script}, settings);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    const auto store = run.OfKind("store");
    // Calling back() on an empty vector is undefined, hence the assertion. Reading the last entry
    // also shows that no store action followed the cancellation.
    ASSERT_FALSE(store.empty());
    EXPECT_EQ(store.back().value("reason", ""), "UserCancelled");
    EXPECT_TRUE(run.OfKind("http").empty()) << "no service address: nothing is sent";
}

}  // namespace
}  // namespace play
