#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/iap/purchasing.h"
#include "services/trace_sink.h"

namespace services::purchasing {

// A product as the store's console lists it: the store, not the game, decides its price.
struct LocalCatalogueEntry {
    std::string storeSpecificId;
    std::string title;
    std::string description;
    int64_t priceMinorUnits = 0;  // cents for dollars
};

// The player's currency: how the store writes its prices.
struct LocalCurrency {
    std::string isoCode = "USD";
    std::string symbol = "$";
    int decimals = 2;
    char decimalSeparator = '.';
    bool symbolAfter = false;  // "4,99 €" rather than "$4.99"
};

// How the local store behaves; the defaults feel like a phone's store on a good connection.
struct LocalStoreConfig {
    // Initialisation answers after this much real time.
    float initSeconds = 1.0f;
    // Initialisation then fails (purchasing unavailable), as with no network or no store account.
    bool initFails = false;
    // After "Buy", the payment takes this long.
    float paymentSeconds = 0.6f;
    // The payment is then declined instead of going through.
    bool declinePayments = false;
    LocalCurrency currency;
    std::vector<LocalCatalogueEntry> catalogue{
        {"InputIAP_ID", "Jewel Bundle", "A bag of jewels and our thanks for supporting velloway", 499}};
};

// What the store sheet shows while a purchase waits for the player.
struct StoreSheetView {
    std::string productId;
    std::string title;
    std::string description;
    std::string price;
    bool processing = false;  // "Buy" was tapped, the payment is going through
};

// The purchasing service of builds without a vendor's: a local store that initialises after a
// delay (or fails to), lists its catalogue's products in the player's currency, shows a full-screen
// sheet for each purchase and answers with a receipt, a cancellation or a declined payment. Nothing
// happens between calls to Update: timers run and notifications are delivered there, in the order
// they arose, so a headless run with the same frames gives the same trace.
class LocalStore : public PurchasingService,
                   public StoreController,
                   public AppleExtensions,
                   public std::enable_shared_from_this<LocalStore> {
public:
    // `now` gives the Unix time stamped into receipts; `trace` gets every call as kind "store".
    explicit LocalStore(LocalStoreConfig config = {}, services::TraceSink trace = {},
                        std::function<int64_t()> now = {});

    void Initialize(StoreListener& listener, const ConfigurationBuilder& builder) override;
    void Forget(StoreListener& listener) override;

    const std::vector<Product>& Products() const override { return products_; }
    const Product* WithStoreSpecificID(std::string_view storeSpecificId) const override;
    void InitiatePurchase(const std::string& storeSpecificId) override;
    void ConfirmPendingPurchase(const Product& product) override;

    void RestoreTransactions(std::function<void(bool succeeded)> done) override;

    void Update(float dt);

    LocalStoreConfig& Config() { return config_; }
    bool IsInitialized() const { return initialized_; }
    // The sheet to draw, if a purchase waits for the player.
    std::optional<StoreSheetView> Sheet() const;
    // The player's answers on the sheet; false when there is no sheet or it is already paying.
    bool Buy();
    bool Cancel();
    // Completed purchases the listener has not confirmed yet.
    int PendingCount() const { return static_cast<int>(pending_.size()); }

    // "$4.99" or "4,99 €" in the configured currency.
    std::string FormatPrice(int64_t minorUnits) const;

private:
    struct Purchase {
        size_t productIndex = 0;
        bool paying = false;
        float paymentLeft = 0.0f;
    };

    void Trace(nlohmann::ordered_json record) const;
    void Deliver(std::function<void(StoreListener&)> notification);
    void FinishInitialization();
    void FailPurchase(Product product, PurchaseFailureReason reason);
    void CompletePurchase();
    std::string MakeReceipt(const Product& product, const std::string& transactionId) const;

    LocalStoreConfig config_;
    services::TraceSink trace_;
    std::function<int64_t()> now_;
    StoreListener* listener_ = nullptr;
    ConfigurationBuilder builder_;
    std::optional<float> initLeft_;
    bool initialized_ = false;
    std::vector<Product> products_;
    std::optional<Purchase> purchase_;
    std::vector<Product> pending_;
    std::deque<std::function<void(StoreListener&)>> notifications_;
    std::deque<std::function<void()>> restoreAnswers_;
    int64_t transactions_ = 0;
};

}  // namespace services::purchasing
