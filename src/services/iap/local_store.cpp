/*
 * Plays a store inside the process, with products from a configured catalogue and waits that
 * Update counts down. Answers to the listener are queued by Deliver and handed over at the end of
 * Update, so Initialize, InitiatePurchase, Buy and Cancel never call the listener themselves. A
 * purchase goes from InitiatePurchase, which opens the sheet, to Buy or Cancel, and a bought one
 * ends in CompletePurchase. There is one listener and one open purchase at a time, and time stands
 * still unless Update is called.
 */
#include "services/iap/local_store.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace services::purchasing {

std::string_view ReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    // Reached only by a value outside the named ones. With no default case, a compiler can warn
    // when a new reason is added but not handled here.
    return "Unknown";
}

std::string_view ReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    // A value outside the enum reads the same as the reason Unknown.
    return "Unknown";
}

// The trace and the clock may both be empty: without a trace nothing is recorded, and without a
// clock receipts carry the time 0.
LocalStore::LocalStore(LocalStoreConfig config, services::TraceSink trace, std::function<int64_t()> now)
    : config_(std::move(config)), trace_(std::move(trace)), now_(std::move(now)) {}

void LocalStore::Trace(nlohmann::ordered_json record) const {
    if (!trace_) return;
    // The ordered object keeps "kind" in front: {"action":"restore"} is traced as
    // {"kind":"store","action":"restore"}. A record with a "kind" of its own would overwrite this
    // one.
    nlohmann::ordered_json line = {{"kind", "store"}};
    for (auto& [key, value] : record.items()) line[key] = value;
    trace_(line);
}

// Queuing keeps the listener from being entered in the middle of its own call into the store. The
// order of the queue is the order of delivery.
void LocalStore::Deliver(std::function<void(StoreListener&)> notification) {
    notifications_.push_back(std::move(notification));
}

// The listener is kept as a plain pointer and must call Forget before it dies; the configuration
// is copied. Even a wait of zero seconds is answered only in the next Update, and a negative one
// counts as zero.
void LocalStore::Initialize(StoreListener& listener, const ConfigurationBuilder& builder) {
    listener_ = &listener;
    builder_ = builder;
    // A start while one runs already restarts its wait: the store answers once.
    initLeft_ = std::max(0.0f, config_.initSeconds);
    Trace({{"action", "initialize"}, {"products", builder.products.size()}});
}

void LocalStore::Forget(StoreListener& listener) {
    // Only the current listener can detach, so an old one that goes away late does not cut off its
    // successor.
    if (listener_ != &listener) return;
    listener_ = nullptr;
    // What is queued was meant for the leaving listener and must not reach a later one. A running
    // wait or payment goes on, and its answer is dropped if there is still no listener when it
    // falls due.
    notifications_.clear();
}

void LocalStore::FinishInitialization() {
    // Reset ahead of every return below, or Update would finish the initialisation again on each
    // call.
    initLeft_.reset();
    if (config_.initFails) {
        initialized_ = false;
        Trace({{"action", "initialize_failed"}, {"reason", "PurchasingUnavailable"}});
        Deliver([](StoreListener& listener) {
            listener.OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
        });
        return;
    }
    // Rebuilding the list ends the life of every product pointer WithStoreSpecificID has given
    // out.
    products_.clear();
    for (const ProductDefinition& definition : builder_.products) {
        Product product;
        product.definition = definition;
        // A product missing from the catalogue is still added, without title or price, so a lookup
        // finds it and a failed purchase can name it.
        const auto entry = std::find_if(config_.catalogue.begin(), config_.catalogue.end(),
                                        [&](const LocalCatalogueEntry& listed) {
                                            return listed.storeSpecificId == definition.storeSpecificId;
                                        });
        if (entry != config_.catalogue.end()) {
            product.availableToPurchase = true;
            product.metadata.localizedTitle = entry->title;
            product.metadata.localizedDescription = entry->description;
            product.metadata.localizedPriceString = FormatPrice(entry->priceMinorUnits);
            // The catalogue counts in minor units: with two decimals the scale is 100 and 499
            // becomes 4.99, while a currency without decimals keeps 499.
            double scale = 1.0;
            for (int i = 0; i < config_.currency.decimals; ++i) scale *= 10.0;
            product.metadata.localizedPrice = static_cast<double>(entry->priceMinorUnits) / scale;
            product.metadata.isoCurrencyCode = config_.currency.isoCode;
        }
        products_.push_back(std::move(product));
    }
    const bool anyAvailable = std::any_of(products_.begin(), products_.end(),
                                          [](const Product& p) { return p.availableToPurchase; });
    // One available product is enough. An empty product table fails here too, since any_of over
    // nothing is false.
    if (!anyAvailable) {
        Trace({{"action", "initialize_failed"}, {"reason", "NoProductsAvailable"}});
        Deliver([](StoreListener& listener) {
            listener.OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
        });
        return;
    }
    initialized_ = true;
    nlohmann::ordered_json listed = nlohmann::ordered_json::array();
    for (const Product& product : products_) {
        if (!product.availableToPurchase) continue;
        listed.push_back({{"id", product.definition.storeSpecificId},
                          {"price", product.metadata.localizedPriceString},
                          {"currency", product.metadata.isoCurrencyCode}});
    }
    Trace({{"action", "initialized"}, {"products", listed}});
    // The store must be owned by a shared_ptr, or shared_from_this throws. The listener receives
    // this same object twice, once as controller and once as Apple extensions, and both pointers
    // share its ownership.
    std::shared_ptr<LocalStore> self = shared_from_this();
    Deliver([self](StoreListener& listener) {
        listener.OnInitialized(std::shared_ptr<StoreController>(self, self.get()),
                               std::shared_ptr<AppleExtensions>(self, self.get()));
    });
}

// The result points into the store's own list and is null for an unknown id. With duplicate ids
// the first one wins.
const Product* LocalStore::WithStoreSpecificID(std::string_view storeSpecificId) const {
    for (const Product& product : products_) {
        if (product.definition.storeSpecificId == storeSpecificId) return &product;
    }
    return nullptr;
}

// Takes its own copy of the product, because the list may be rebuilt before the notification is
// delivered. The trace reads the product before it is moved into the queue.
void LocalStore::FailPurchase(Product product, PurchaseFailureReason reason) {
    Trace({{"action", "purchase_failed"},
           {"product", product.definition.storeSpecificId},
           {"reason", ReasonName(reason)}});
    Deliver([product = std::move(product), reason](StoreListener& listener) {
        listener.OnPurchaseFailed(product, reason);
    });
}

void LocalStore::InitiatePurchase(const std::string& storeSpecificId) {
    Trace({{"action", "purchase"}, {"product", storeSpecificId}});
    const Product* product = WithStoreSpecificID(storeSpecificId);
    Product unknown;
    // Built from the id alone, so that the listener gets a product with its failure even when the
    // store knows none by that id.
    unknown.definition = {storeSpecificId, storeSpecificId, ProductType::Consumable};
    if (!initialized_) {
        FailPurchase(product ? *product : unknown, PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    if (product == nullptr || !product->availableToPurchase) {
        FailPurchase(product ? *product : unknown, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    // Checked last: an unknown product is reported as ProductUnavailable even while another
    // purchase is open.
    if (purchase_) {
        FailPurchase(*product, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    // Remembers the position in the list, so the third product is kept as 2. The sheet then stays
    // open with no time limit until Buy or Cancel is called.
    purchase_ = Purchase{static_cast<size_t>(product - products_.data())};
    Trace({{"action", "sheet_shown"},
           {"product", storeSpecificId},
           {"price", product->metadata.localizedPriceString}});
}

// The sheet is still reported while a payment runs, with its paying flag set, and is gone once the
// purchase is cancelled or completed.
std::optional<StoreSheetView> LocalStore::Sheet() const {
    if (!purchase_) return std::nullopt;
    const Product& product = products_[purchase_->productIndex];
    return StoreSheetView{product.definition.storeSpecificId, product.metadata.localizedTitle,
                          product.metadata.localizedDescription, product.metadata.localizedPriceString,
                          purchase_->paying};
}

bool LocalStore::Buy() {
    // A second Buy is refused, so it cannot restart the wait of a running payment.
    if (!purchase_ || purchase_->paying) return false;
    purchase_->paying = true;
    purchase_->paymentLeft = std::max(0.0f, config_.paymentSeconds);
    Trace({{"action", "buy"}, {"product", products_[purchase_->productIndex].definition.storeSpecificId}});
    return true;
}

bool LocalStore::Cancel() {
    // Once Buy has been accepted the purchase can no longer be cancelled.
    if (!purchase_ || purchase_->paying) return false;
    // Copied before the reset, which discards the index needed to find it.
    Product product = products_[purchase_->productIndex];
    purchase_.reset();
    FailPurchase(std::move(product), PurchaseFailureReason::UserCancelled);
    return true;
}

// Needs an open purchase, which Update checks before the call.
void LocalStore::CompletePurchase() {
    Product product = products_[purchase_->productIndex];
    // Closed before the answer is delivered, so a handler can open the next purchase instead of
    // meeting ExistingPurchasePending.
    purchase_.reset();
    if (config_.declinePayments) {
        FailPurchase(std::move(product), PurchaseFailureReason::PaymentDeclined);
        return;
    }
    // Counted only after the decline check, so a declined payment uses up no number. A count of 7
    // gives "LOCAL.0007"; four digits are a minimum, so 12345 gives "LOCAL.12345".
    ++transactions_;
    char id[32];
    std::snprintf(id, sizeof id, "LOCAL.%04lld", static_cast<long long>(transactions_));
    product.transactionID = id;
    product.receipt = MakeReceipt(product, product.transactionID);
    Trace({{"action", "purchase_completed"},
           {"product", product.definition.storeSpecificId},
           {"transaction", product.transactionID}});
    std::weak_ptr<LocalStore> weak = weak_from_this();
    Deliver([weak, product = std::move(product)](StoreListener& listener) {
        const PurchaseProcessingResult result = listener.ProcessPurchase(product);
        const std::shared_ptr<LocalStore> self = weak.lock();
        // A purchase the listener left Pending is kept until ConfirmPendingPurchase names its
        // transaction; a completed one is not stored.
        if (self && result == PurchaseProcessingResult::Pending) self->pending_.push_back(product);
    });
}

void LocalStore::ConfirmPendingPurchase(const Product& product) {
    Trace({{"action", "confirm"}, {"transaction", product.transactionID}});
    // Matched by transaction and not by product, so other pending purchases of the same product
    // stay. An unknown transaction removes nothing.
    std::erase_if(pending_, [&](const Product& kept) { return kept.transactionID == product.transactionID; });
}

// These answers have a queue of their own because they go to the callback and need no listener.
// Update runs them before the notifications.
void LocalStore::RestoreTransactions(std::function<void(bool succeeded)> done) {
    Trace({{"action", "restore"}});
    // Consumables are never restored; the store answers that it looked.
    restoreAnswers_.push_back([done = std::move(done)] {
        if (done) done(true);
    });
}

std::string LocalStore::FormatPrice(int64_t minorUnits) const {
    const LocalCurrency& currency = config_.currency;
    int64_t scale = 1;
    for (int i = 0; i < currency.decimals; ++i) scale *= 10;
    const bool negative = minorUnits < 0;
    // The digits are worked out without the sign, which goes in front of the number afterwards:
    // -499 with two decimals becomes "-4.99" before the symbol is added.
    const int64_t magnitude = negative ? -minorUnits : minorUnits;
    std::string number = std::to_string(magnitude / scale);
    if (currency.decimals > 0) {
        std::string fraction = std::to_string(magnitude % scale);
        // Restores the zeros that to_string leaves out: 1205 with two decimals splits into 12 and
        // 5, and the 5 is padded to "05". The remainder has at most as many digits as there are
        // decimals, so the subtraction cannot go below zero.
        fraction.insert(0, static_cast<size_t>(currency.decimals) - fraction.size(), '0');
        number += currency.decimalSeparator + fraction;
    }
    if (negative) number.insert(0, "-");
    return currency.symbolAfter ? number + " " + currency.symbol : currency.symbol + number;
}

std::string LocalStore::MakeReceipt(const Product& product, const std::string& transactionId) const {
    // The shape of a unified store receipt: the store, the transaction and the store's own payload.
    const nlohmann::ordered_json payload = {
        {"orderId", transactionId},
        {"packageName", "local"},
        {"productId", product.definition.storeSpecificId},
        {"purchaseTime", now_ ? now_() : 0},
        {"purchaseState", 0},
        {"purchaseToken", "local-token-" + transactionId},
    };
    // The payload is embedded as text, not as a nested object, so a reader has to parse the
    // receipt first and then its "Payload".
    const nlohmann::ordered_json receipt = {
        {"Store", "LocalStore"},
        {"TransactionID", transactionId},
        {"Payload", payload.dump()},
    };
    return receipt.dump();
}

void LocalStore::Update(float dt) {
    if (initLeft_) {
        *initLeft_ -= dt;
        // The small tolerance ends a wait in this update when float rounding leaves a tiny rest,
        // instead of one update later.
        if (*initLeft_ <= 1e-6f) FinishInitialization();
    }
    if (purchase_ && purchase_->paying) {
        purchase_->paymentLeft -= dt;
        if (purchase_->paymentLeft <= 1e-6f) CompletePurchase();
    }
    while (!restoreAnswers_.empty()) {
        // Taken off the queue before it runs, so a callback may ask for another restore; that one
        // is answered in this same loop.
        auto answer = std::move(restoreAnswers_.front());
        restoreAnswers_.pop_front();
        answer();
    }
    // A notification may start the next call (a purchase from a success handler); what it queues
    // waits for the next update, as a store's own answer would. Most frames have nothing queued, and
    // an empty deque still costs an allocation.
    if (notifications_.empty()) return;
    std::deque<std::function<void(StoreListener&)>> due;
    due.swap(notifications_);
    for (auto& notification : due) {
        // Tested before each notification, because a handler may call Forget; the remaining ones
        // are then dropped.
        if (listener_ == nullptr) break;
        notification(*listener_);
    }
}

}  // namespace services::purchasing
