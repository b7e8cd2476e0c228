#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The platform's in-app purchasing service as the purchase manager drives it: a configuration of
// products, an initialisation that reports to a listener, a controller that starts purchases and
// confirms them, and the Apple extensions for restoring. Notifications arrive on the game's main
// thread, never inside the caller's own call; which implementation runs is a setting.
namespace services::purchasing {

enum class ProductType { Consumable, NonConsumable, Subscription };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

// What the listener tells the store about a completed purchase: done with it, or keep it pending
// until ConfirmPendingPurchase.
enum class PurchaseProcessingResult { Complete, Pending };

std::string_view ReasonName(InitializationFailureReason reason);
std::string_view ReasonName(PurchaseFailureReason reason);

struct ProductDefinition {
    std::string id;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
};

// What the store says about a product, in the player's own currency.
struct ProductMetadata {
    std::string localizedPriceString;  // "$4.99", "4,99 €"
    double localizedPrice = 0.0;       // 4.99
    std::string isoCurrencyCode;       // "USD"
    std::string localizedTitle;
    std::string localizedDescription;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    // Filled in once the product has been bought.
    std::string transactionID;
    std::string receipt;

    bool HasReceipt() const { return !receipt.empty(); }
};

// The products to register and the key the store checks its receipts with.
struct ConfigurationBuilder {
    // Base64 of the DER-encoded RSA public key of the game's Google Play listing.
    std::string googlePlayPublicKey;
    std::vector<ProductDefinition> products;

    ConfigurationBuilder& AddProduct(std::string id, ProductType type) {
        ProductDefinition definition{id, id, type};
        products.push_back(std::move(definition));
        return *this;
    }
};

class StoreController {
public:
    virtual ~StoreController() = default;
    // Every product of the configuration, available or not.
    virtual const std::vector<Product>& Products() const = 0;
    // The product whose store-specific id is `storeSpecificId`, or null.
    virtual const Product* WithStoreSpecificID(std::string_view storeSpecificId) const = 0;
    virtual void InitiatePurchase(const std::string& storeSpecificId) = 0;
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

class AppleExtensions {
public:
    virtual ~AppleExtensions() = default;
    // Asks the store to replay the player's earlier purchases; `done` gets whether it worked.
    virtual void RestoreTransactions(std::function<void(bool succeeded)> done) = 0;
};

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(std::shared_ptr<StoreController> controller,
                               std::shared_ptr<AppleExtensions> extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

// The service itself. A listener that goes away calls Forget first, so no notification reaches it.
class PurchasingService {
public:
    virtual ~PurchasingService() = default;
    virtual void Initialize(StoreListener& listener, const ConfigurationBuilder& builder) = 0;
    virtual void Forget(StoreListener& listener) = 0;
};

}  // namespace services::purchasing
