/*
 * Tests the purchase code from its small helpers up to a whole purchase. The first tests check
 * price text, the store's public key and the store settings on their own. The PurchaseFlow fixture
 * then joins engine, input router, local store, purchase manager and a loopback game server, and
 * moves time on by running frames. A purchase goes from Buy through a tap on the sheet to a
 * success or failure callback, and a success also updates the pay statistics and posts a record to
 * the server. Tests must set settings and local before Connect, which hands them over, and must
 * run enough frames for the store to start and to answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include "core/config/player_data_manager.h"
#include "core/config/settings.h"
#include "core/log_capture.h"
#include "core/platform/core_services.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_input.h"
#include "engine/canvas/ui_object.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/trace/trace_writer.h"
#include "services/iap/iap_manager.h"
#include "services/iap/purchasing_connection.h"
#include "services/iap/store_public_key.h"
#include "services/services_ports.h"
#include "store_loopback.h"

namespace {

using services::purchasing::PurchaseFailureReason;

// The key the build ships with (assets/settings.json).
constexpr const char* kShippedKey =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA4f6UdM5d6wjzEfCL9FFiLBh/"
    "htx+VprEBiKeqLOZAb4N1cBnapPolQ6LOKkzV7UTnWIQ"
    "wol8NA9MRMUhAtIny2gyBm8gg/YZX7gy84WWeXQFhO4+XDFuQABpvfrgmjc9CGK/jpbS+zh3wpg6dxgGYzL7Wmzb/s5/"
    "LoEeflpwMGMHiWXzKOXIh"
    "BPVB4CKJ8k7g6shrvlggqK1gLeyMVcxPN55BabXXIssEfV5HJ5A5vYSTGfG7aQJrXeab+"
    "PDUveJacriYiX6Ezh7NQ8vmf406HfhjKmYEZOr86qWZj/"
    "W2B+GH8Ah74yd7s6xae3HvzQZ9NTK/cY4JePvrb+hPzjY8wIDAQAB";

TEST(PrettyPrice, OneSpaceOnlyBetweenALoneSignAndAnAmount) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Only a single leading character followed by an amount gets the space: "$4.99" becomes "$
    // 4.99", while "US$4.99" has three characters before the amount and stays. The last euro
    // literal is split in two because a hex escape takes in as many hex digits as follow, so
    // "\xAC" directly before "4,99" would swallow the 4.
    const std::vector<Case> cases = {
        {"", ""},
        {"$", "$"},
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},  // a lone euro sign is one character of three bytes
        {"4.99", "4.99"},
        {"US$4.99", "US$4.99"},
        {"$4.99", "$ 4.99"},
        {"\xE2\x82\xAC"
         "4,99",
         "\xE2\x82\xAC 4,99"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(services::IAPManager::GetPrettyLocalizedPriceString(c.in), c.out) << c.in;
}

// Each started group of three bytes becomes four characters, so 6 bytes give 8 and 4 bytes also
// give 8 with padding.
std::string Base64(const std::vector<unsigned char>& bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    // EVP_EncodeBlock also writes a zero byte after the text. It lands on the string's own
    // terminator, so no extra room is needed; the returned count leaves it out.
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(written));
    return text;
}

// Builds a valid public key in the same outer DER form as an RSA one, so a refusal must come from
// the kind of key and not from broken data. The key is new on each run.
std::string EcPublicKeyBase64() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    unsigned char* der = nullptr;
    // With a null pointer passed in, i2d_PUBKEY allocates the buffer itself. It belongs to the
    // caller and has to go back through OPENSSL_free.
    const int length = i2d_PUBKEY(key, &der);
    std::vector<unsigned char> bytes(der, der + length);
    OPENSSL_free(der);
    EVP_PKEY_free(key);
    return Base64(bytes);
}

TEST(StorePublicKey, OnlyAnRsaPublicKeyPassesAndEveryErrorNamesTheSetting) {
    EXPECT_TRUE(services::CheckStorePublicKey(kShippedKey).ok());
    const std::vector<std::string> bad = {
        "",                                            // not set
        "not base64!",                                 // not Base64 at all
        Base64({0x01, 0x02, 0x03, 0x04, 0x05, 0x06}),  // Base64, but no key inside
        EcPublicKeyBase64(),                           // a public key of another kind
    };
    for (const std::string& key : bad) {
        const auto checked = services::CheckStorePublicKey(key);
        ASSERT_FALSE(checked.ok()) << key;
        // The name is searched with its quotes, so the message has to quote the setting as it is
        // spelled in the settings file.
        EXPECT_NE(checked.error().find("\"StorePublicKey\""), std::string::npos) << checked.error();
    }
}

// The key is read by the game's own DER reader: a shortened, lengthened or re-labelled copy of
// the shipped key is refused with the problem named, as OpenSSL's parser refused it.
TEST(StorePublicKey, ADamagedCopyOfTheShippedKeyIsRefused) {
    // Larger than the decoded key, since EVP_DecodeBlock writes three bytes for each four
    // characters and does not check the room it is given.
    std::vector<unsigned char> der(512);
    const int length = EVP_DecodeBlock(der.data(), reinterpret_cast<const unsigned char*>(kShippedKey),
                                       static_cast<int>(std::string_view(kShippedKey).size()));
    // Bad Base64 gives -1, which must be caught before it is turned into a size below.
    ASSERT_GT(length, 0);
    der.resize(static_cast<size_t>(length));
    while (!der.empty() && der.back() == 0) der.pop_back();  // the Base64 padding's zero bytes
    // Shows that decoding, trimming and encoding again leave a key that passes, so the refusals
    // below come from the damage alone.
    ASSERT_TRUE(services::CheckStorePublicKey(Base64(der)).ok());

    // One byte short, so the lengths stated inside the key reach past the end of the data.
    std::vector<unsigned char> truncated(der.begin(), der.end() - 1);
    std::vector<unsigned char> trailing = der;
    trailing.insert(trailing.end(), {0x05, 0x00});
    std::vector<unsigned char> otherAlgorithm = der;
    // Flipping one bit keeps all lengths right: the structure still parses and only the algorithm
    // is a different one.
    otherAlgorithm[16] ^= 0x01;  // the last byte of rsaEncryption's OID
    std::vector<unsigned char> negativeModulus = der;
    // In DER the top bit of an integer's first byte is its sign, so 0x80 here makes the modulus
    // negative without changing any length.
    negativeModulus[32] = 0x80;  // the modulus's leading zero byte, which keeps it positive
    const struct {
        std::vector<unsigned char> key;
        std::string problem;
    } cases[] = {
        {truncated, "not a DER-encoded public key"},
        {trailing, "bytes after its public key"},
        {otherAlgorithm, "not an RSA key"},
        {negativeModulus, "not a DER-encoded public key"},
    };
    for (const auto& c : cases) {
        const auto checked = services::CheckStorePublicKey(Base64(c.key));
        ASSERT_FALSE(checked.ok()) << c.problem;
        EXPECT_NE(checked.error().find(c.problem), std::string::npos) << checked.error();
    }
}

// Settings that pass every other check.
core::Settings ValidSettings() {
    // Tests change one field of this base, so a failed Validate points to that field and not to
    // something left unset.
    core::Settings settings;
    settings.crk = "Pw4Ghu8Rk2XcbeqvLMaYtnsJF";
    settings.protectedStoreKey = "protected-key-123456";
    return settings;
}

TEST(LocalStoreSettings, TheSettingsShapeTheStoreAndABadValueNamesItsKey) {
    core::Settings settings = ValidSettings();
    // The settings are texts and are converted by LocalStoreConfigFrom: "2.5" becomes 2.5 seconds,
    // "true" a flag and "decline" a refusing store.
    settings.localStoreInitSeconds = "2.5";
    settings.localStoreInitFails = "true";
    settings.localStorePayments = "decline";
    ASSERT_TRUE(settings.Validate().ok());
    const auto config = services::LocalStoreConfigFrom(settings);
    ASSERT_TRUE(config.ok()) << config.error();
    EXPECT_FLOAT_EQ(config->initSeconds, 2.5f);
    EXPECT_TRUE(config->initFails);
    EXPECT_TRUE(config->declinePayments);

    struct Case {
        // A pointer to member lets one loop break a different field per row.
        std::string core::Settings::*member;
        std::string value;
        std::string key;
    };
    const std::vector<Case> cases = {
        {&core::Settings::localStoreInitSeconds, "-1", "LocalStoreInitSeconds"},
        {&core::Settings::localStoreInitSeconds, "soon", "LocalStoreInitSeconds"},
        {&core::Settings::localStoreInitFails, "yes", "LocalStoreInitFails"},
        {&core::Settings::localStorePayments, "refuse", "LocalStorePayments"},
    };
    for (const Case& c : cases) {
        // Starts again from valid settings for each row, so bad values don't pile up and the error
        // can only name the field just changed.
        core::Settings broken = ValidSettings();
        broken.*(c.member) = c.value;
        const auto valid = broken.Validate();
        ASSERT_FALSE(valid.ok()) << c.value;
        EXPECT_NE(valid.error().find("\"" + c.key + "\""), std::string::npos) << valid.error();
    }
}

// The purchase flow as the app connects it: a headless engine on a 540 x 960 window with the UI
// input router and the HTTP client, the local store (start 1 s, payment 0.6 s) with its sheet, the
// purchase manager, and the game server on the loopback service host.
class PurchaseFlow : public testing::Test {
protected:
    LogCapture log;
    // Shares its name with the namespace. Lookup before "::" skips variables, so services::X still
    // means the namespace while services.X means this host.
    LoopbackServices services;
    // Declared before the input router and the network, which are built from it. Members are
    // destroyed in reverse order, so the engine outlives both.
    engine::Engine engine;
    engine::UiInput input{engine};
    EngineNetwork network{engine};
    engine::TraceWriter trace;
    // Only the trace records of kind "store", in order of arrival; the sink set in SetUp leaves
    // out the rest.
    std::vector<nlohmann::json> storeLines;
    core::Settings settings;
    services::purchasing::LocalStoreConfig local;
    std::unique_ptr<services::PurchasingConnection> connection;
    // Receipts from the success callback. Together with failures it shows which handler ran and
    // how often.
    std::vector<std::string> bought;
    std::vector<PurchaseFailureReason> failures;

    // Services and the cached device ID outlive a single test, so both are cleared before the
    // fixed values go in. The fixed device ID is what lets a test compare the whole posted form.
    void SetUp() override {
        core::ResetServices();
        core::PlayerDataManager::ForgetCachedDeviceID();
        core::Services().platformDeviceId = [] { return std::string("device-1"); };
        core::Services().utcNowUnixSeconds = [] { return int64_t{1766700000}; };
        // The payment path is added to this base, which is why Records looks for "/game/payment".
        core::Services().gameSettings.GameServerURL = services.Url("/game/");
        settings.storePublicKey = kShippedKey;
        input.SetScreenSize({540.0f, 960.0f});
        trace.OpenSink([this](std::string_view line) {
            auto record = nlohmann::json::parse(line);
            if (record["kind"] == "store") storeLines.push_back(std::move(record));
        });
    }
    void TearDown() override {
        // The connection goes first, while the services it was joined to are still in place.
        connection.reset();
        services::ResetServices();
        core::ResetServices();
        core::PlayerDataManager::ForgetCachedDeviceID();
    }

    // Reads settings and local at the time of the call, so later changes to these fields don't
    // reach a store already connected; tests change a running store through its Config(). The
    // ASSERT leaves only this helper, not the test that called it.
    void Connect(std::string platform = "LinuxPlayer") {
        services::PurchasingOptions options;
        options.platform = std::move(platform);
        options.trace = &trace;
        options.local = local;
        auto connected = services::ConnectPurchasing(engine, settings, options);
        ASSERT_TRUE(connected.ok()) << connected.error();
        connection = std::move(*connected);
        services::Services().storeSetup = connection->ManagerSetup();
    }
    // Counts 50 frames to a second. Adding 0.5 before the cast rounds to the nearest frame, so a
    // product just under a whole number doesn't lose one: 0.7 s is 35 frames and 1.1 s is 55.
    void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds * 50.0f + 0.5f)); }
    services::IAPManager& Manager() { return *services::IAPManager::Instance(); }
    // The result tells only whether the purchase was accepted. Its outcome comes later, through
    // one of the two callbacks, while frames run.
    bool Buy() {
        return Manager().BuyProduct(
            "InputIAP_ID",
            [this](const services::purchasing::Product& product) { bought.push_back(product.receipt); },
            [this](PurchaseFailureReason reason) { failures.push_back(reason); });
    }
    bool SheetShown() { return connection->Sheet()->SheetObject()->ActiveInHierarchy(); }
    // A tap on one of the sheet's buttons, through the input router.
    void Tap(engine::SceneObject* button) {
        ASSERT_NE(button, nullptr);
        input.HitTest({0.0f, 0.0f});  // lays the UI out
        const glm::vec2 screen = engine::RectOf(*button).ScreenCenter();
        // Screen positions count y from the bottom and window positions from the top, so a button
        // at screen y 200 is tapped at window y 760.
        const glm::vec2 window{screen.x, 960.0f - screen.y};
        // Down and up at the same point make a tap and not a drag.
        input.PointerDown(0, window);
        input.PointerUp(0, window);
    }
    // Empty until the post has reached the host, so tests that expect a record run the network
    // until this is filled.
    std::vector<tools::RecordedRequest> Records() { return services.Host().Requests().Find("/game/payment"); }
    // Buys the product and taps "Buy" on the sheet; true once the store has answered.
    bool BuyAndPay() {
        if (!Buy()) return false;
        // The sheet needs a few frames to appear before it can be tapped.
        Run(0.1f);
        Tap(connection->Sheet()->BuyButtonObject());
        // Just over the 0.6 s a payment takes.
        Run(0.7f);
        // True for a failure as well, so callers still check bought.
        return !bought.empty() || !failures.empty();
    }
    std::vector<std::string> StoreActions() const {
        std::vector<std::string> actions;
        for (const auto& line : storeLines) actions.push_back(line["action"]);
        return actions;
    }
};

TEST_F(PurchaseFlow, BuyingBeforeTheStoreHasStartedIsRefusedAndChangesNothing) {
    Connect();
    // No frame has run since Connect, so the store is still within its one second of starting.
    EXPECT_FALSE(Buy());
    EXPECT_FALSE(Manager().PurchaseInProgress());
    EXPECT_EQ(Manager().SelectedItemIndex(), -1);
    // Gives a sheet or callback that comes late the time to show itself; the store's trace must
    // still hold nothing but its start.
    Run(0.2f);
    EXPECT_FALSE(SheetShown());
    EXPECT_TRUE(bought.empty());
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(StoreActions(), std::vector<std::string>{"initialize"});
}

TEST_F(PurchaseFlow, ACompletedPurchasePaysTheHandlerAndAddsThePriceToThePayStatistics) {
    // Earlier purchases, from an earlier run: the new one adds to them.
    core::Services().preferences->SetInt("P_Count", 2);
    core::Services().preferences->SetFloat("P_Total", 10.0f);
    Connect();
    // Passes the store's start time of 1 s.
    Run(1.1f);
    ASSERT_TRUE(Manager().IsStoreInitialized);
    const services::purchasing::Product* product = Manager().GetProduct(0);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->metadata.localizedPriceString, "$4.99");
    EXPECT_EQ(product->metadata.isoCurrencyCode, "USD");

    // A slot past the product table names no product: refused, the selection kept.
    EXPECT_FALSE(Manager().BuyProduct(1, nullptr, nullptr));
    EXPECT_EQ(Manager().SelectedItemIndex(), 0);

    ASSERT_TRUE(Buy());
    Run(0.1f);
    ASSERT_TRUE(SheetShown());
    Tap(connection->Sheet()->BuyButtonObject());
    // 0.3 s is half of the 0.6 s payment, so no receipt may be there yet; the 0.5 s that follow
    // bring it to 0.8 s, past the end.
    Run(0.3f);
    EXPECT_TRUE(bought.empty()) << "still paying";
    Run(0.5f);
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_FALSE(SheetShown());
    const auto receipt = nlohmann::json::parse(bought[0]);
    EXPECT_EQ(receipt["Store"], "LocalStore");
    EXPECT_FALSE(Manager().PurchaseInProgress());
    const core::PayInfo& pay = core::PlayerDataManager::Instance()->Pay();
    // The stored 10.00 plus this purchase's 4.99, and 2 earlier purchases plus 1. The total is
    // also read back from the preferences, to show that it was saved and not just held in memory.
    EXPECT_FLOAT_EQ(pay.PayTotalDollar, 14.99f);
    EXPECT_EQ(pay.PayCount, 3);
    EXPECT_FLOAT_EQ(core::Services().preferences->GetFloat("P_Total", 0.0f), 14.99f);
    EXPECT_EQ(connection->LocalStore()->PendingCount(), 0) << "reported complete, never left pending";

    // The record is sent apart from the success callback, so frames have to run until the server
    // has it.
    ASSERT_TRUE(network.RunUntil([&] { return !Records().empty(); }));
    const tools::RecordedRequest record = Records().at(0);
    EXPECT_EQ(record.method, "POST");
    // The pairs are compared as a list, so their order counts too. The price is the list price as
    // bare digits, 499, while currency_price is the store's own amount, 4.99.
    EXPECT_EQ(record.form, (tools::HeaderPairs{{"device", "android"},
                                               {"price", "499"},
                                               {"device_id", "device-1"},
                                               {"currency_code", "USD"},
                                               {"currency_price", "4.99"},
                                               {"order_id", "InputIAP_ID"},
                                               {"receipt", bought[0]}}));
}

TEST_F(PurchaseFlow, AListPriceThatIsNotANumberIsStillRecordedButAddsNothingToThePayStatistics) {
    Connect();
    services::IAPManager::Setup setup;
    setup.service = connection->LocalStore();
    setup.storePublicKey = kShippedKey;
    setup.priceDollar = {"4,99 USD"};
    // Replaces the setup that Connect supplied while keeping the same local store, so the store's
    // start time has to pass from here.
    Manager().Configure(setup);
    Run(1.1f);
    ASSERT_TRUE(BuyAndPay());
    ASSERT_EQ(bought.size(), 1u);
    ASSERT_TRUE(network.RunUntil([&] { return !Records().empty(); }));
    const tools::HeaderPairs form = Records().at(0).form;
    ASSERT_GE(form.size(), 2u);
    // The text is sent just as it stands in the table.
    EXPECT_EQ(form[1], (std::pair<std::string, std::string>{"price", "4,99 USD"}));
    EXPECT_EQ(core::PlayerDataManager::Instance()->Pay().PayTotalDollar, 0.0f);
    // Reading with -1 as fallback tells a missing key from a stored total of 0.
    EXPECT_EQ(core::Services().preferences->GetFloat("P_Total", -1.0f), -1.0f) << "nothing saved";
}

TEST_F(PurchaseFlow, WithoutAGameServerNothingIsSent) {
    // An empty address switches the record off, while the purchase itself must still succeed.
    core::Services().gameSettings.GameServerURL.clear();
    Connect();
    Run(1.1f);
    ASSERT_TRUE(BuyAndPay());
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(network.Client().PendingCount(), 0u);
    Run(0.2f);
    // Find without a path covers all requests at the host, so a record sent to a wrong path would
    // show up too.
    EXPECT_TRUE(services.Host().Requests().Find().empty());
}

TEST_F(PurchaseFlow, CancelledAndDeclinedPurchasesReachOnlyTheFailureHandler) {
    Connect();
    Run(1.1f);
    ASSERT_TRUE(Buy());
    Run(0.1f);
    Tap(connection->Sheet()->CancelButtonObject());
    Run(0.1f);
    // Set on the running store between two purchases, so one connection yields both kinds of
    // failure, in the order compared below.
    connection->LocalStore()->Config().declinePayments = true;
    ASSERT_TRUE(Buy());
    Run(0.1f);
    Tap(connection->Sheet()->BuyButtonObject());
    // Longer than the 0.6 s payment, so the refusal has arrived.
    Run(1.0f);
    EXPECT_EQ(failures, (std::vector<PurchaseFailureReason>{PurchaseFailureReason::UserCancelled,
                                                            PurchaseFailureReason::PaymentDeclined}));
    EXPECT_TRUE(bought.empty());
    EXPECT_EQ(core::PlayerDataManager::Instance()->Pay().PayCount, 0);
    EXPECT_FALSE(SheetShown());
    EXPECT_EQ(network.Client().PendingCount(), 0u) << "no record for a failed purchase";
    EXPECT_TRUE(Records().empty());
}

TEST_F(PurchaseFlow, AStoreThatFailsToStartStaysFailedUntilStartedAgain) {
    // Has to come before Connect, which passes these options to the store.
    local.initFails = true;
    Connect();
    Run(1.1f);
    EXPECT_TRUE(Manager().IsStoreInitFailed);
    EXPECT_FALSE(Manager().IsStoreInitialized);
    EXPECT_FALSE(Buy());
    connection->LocalStore()->Config().initFails = false;
    // Clearing the flag starts nothing by itself. This call begins a new start, which takes its
    // full second again, and its success must also clear the failed state.
    Manager().Initialize();
    Run(1.1f);
    EXPECT_TRUE(Manager().IsStoreInitialized);
    EXPECT_FALSE(Manager().IsStoreInitFailed);
}

// A store whose listing holds a product the game's table does not: what a store keeps from an
// earlier release looks like this.
class ListingWithAnExtraProduct : public services::purchasing::PurchasingService,
                                  public services::purchasing::StoreController,
                                  public std::enable_shared_from_this<ListingWithAnExtraProduct> {
public:
    std::vector<services::purchasing::Product> products;
    std::vector<std::string> purchases;

    ListingWithAnExtraProduct() {
        // Both products share one price, and the ID serves as store-specific ID too, so only the
        // ID tells them apart.
        for (const char* id : {"InputIAP_ID", "OldBundle"}) {
            services::purchasing::Product product;
            product.definition = {id, id, services::purchasing::ProductType::Consumable};
            product.availableToPurchase = true;
            product.metadata = {"$1.99", 1.99, "USD", id, ""};
            products.push_back(product);
        }
    }
    void Initialize(services::purchasing::StoreListener& listener,
                    const services::purchasing::ConfigurationBuilder&) override {
        // Answers within the call, so the manager is ready as soon as Configure returns and no
        // frames are needed.
        listener.OnInitialized(shared_from_this(), nullptr);
    }
    void Forget(services::purchasing::StoreListener&) override {}
    const std::vector<services::purchasing::Product>& Products() const override { return products; }
    // The pointer leads into products and holds only while that list is unchanged. An unknown ID
    // gives null.
    const services::purchasing::Product* WithStoreSpecificID(std::string_view id) const override {
        for (const auto& product : products) {
            if (product.definition.storeSpecificId == id) return &product;
        }
        return nullptr;
    }
    // Only notes the ID and never reports an outcome, so the test has to deliver the purchase
    // itself.
    void InitiatePurchase(const std::string& id) override { purchases.push_back(id); }
    void ConfirmPendingPurchase(const services::purchasing::Product&) override {}
};

TEST_F(PurchaseFlow, AnIdOutsideTheTableIsStillBoughtAndRecordedUnderTheSelectedRow) {
    Connect();
    auto listing = std::make_shared<ListingWithAnExtraProduct>();
    services::IAPManager::Setup setup;
    setup.service = listing;
    Manager().Configure(setup);
    ASSERT_TRUE(Manager().IsStoreInitialized);
    ASSERT_EQ(Manager().SelectedItemIndex(), 0);

    // The store's listing decides whether an ID can be bought, not the game's table. As the ID has
    // no row there, the selection stays on row 0.
    ASSERT_TRUE(Manager().BuyProduct("OldBundle", nullptr, nullptr));
    EXPECT_EQ(listing->purchases, std::vector<std::string>{"OldBundle"});
    EXPECT_EQ(Manager().SelectedItemIndex(), 0) << "left as it was";
    // A copy, so the receipt doesn't get into the store's listing.
    services::purchasing::Product bought = listing->products[1];
    bought.receipt = "receipt-of-the-old-bundle";
    // Called directly in place of the store, whose InitiatePurchase never answers. Complete tells
    // the store that nothing is left to confirm.
    EXPECT_EQ(Manager().ProcessPurchase(bought), services::purchasing::PurchaseProcessingResult::Complete);

    ASSERT_TRUE(network.RunUntil([&] { return !Records().empty(); }));
    const tools::HeaderPairs form = Records().at(0).form;
    // Guards the fixed indexes below, which follow the field order of the form: 1 is price, 4
    // currency_price, 5 order_id and 6 receipt.
    ASSERT_EQ(form.size(), 7u);
    EXPECT_EQ(form[1].second, "499") << "the selected row's list price";
    EXPECT_EQ(form[4].second, "1.99") << "the bought product's own price";
    EXPECT_EQ(form[5].second, "InputIAP_ID");
    EXPECT_EQ(form[6].second, "receipt-of-the-old-bundle");
}

TEST_F(PurchaseFlow, RestoringAsksTheStoreOnlyOnApplePlatforms) {
    for (const std::string platform : {"LinuxPlayer", "IPhonePlayer"}) {
        // Clears what the previous platform left, so a "restore" found below belongs to this one.
        storeLines.clear();
        Connect(platform);
        Run(1.1f);
        ASSERT_TRUE(Manager().IsStoreInitialized) << platform;
        Manager().RestorePurchases();
        Run(0.1f);
        const auto actions = StoreActions();
        const bool restored = std::find(actions.begin(), actions.end(), "restore") != actions.end();
        EXPECT_EQ(restored, platform == "IPhonePlayer") << platform;
        // Ends this store before the next round connects another to the same engine.
        connection.reset();
    }
}

// A key that is there but cannot be used turns the store off, and only the store; no key at all
// is a build without its store listing and stops the start.
TEST_F(PurchaseFlow, ABrokenStoreKeyTurnsTheStoreOffAndNoKeyStopsTheStart) {
    // The first text is valid Base64 with no key inside, the second is not Base64, so decoding and
    // parsing are both covered.
    for (const std::string key : {"AAAA", "not Base64 at all!"}) {
        SCOPED_TRACE(key);
        settings.storePublicKey = key;
        // Connecting still succeeds with an unusable key; the reason is kept in the manager
        // instead.
        Connect();
        Run(1.1f);
        EXPECT_FALSE(Manager().IsStoreInitialized);
        EXPECT_NE(Manager().StoreOffReason().find("\"StorePublicKey\""), std::string::npos);
        EXPECT_FALSE(Manager().BuyProduct(0, nullptr, nullptr));
        // Not even "initialize" is traced: the store is never started with such a key. The list
        // needs no clearing between rounds because it has to stay empty.
        EXPECT_TRUE(StoreActions().empty());
        connection.reset();
    }
    settings.storePublicKey.clear();
    // Called directly because the Connect helper asserts success, and here the failure is what is
    // wanted.
    const auto connected = services::ConnectPurchasing(engine, settings, services::PurchasingOptions{});
    ASSERT_FALSE(connected.ok());
    EXPECT_NE(connected.error().find("StorePublicKey"), std::string::npos);
}

}  // namespace
