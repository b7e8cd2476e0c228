#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton/mono_singleton.h"
#include "services/iap/purchasing.h"

namespace services {

// Product slots of the product table.
enum class StoreProductType { BlankID = 0 };

// The game's front to the platform's in-app purchasing service: registers the product table,
// starts purchases, and on a completed one calls the buyer's handler, sends the purchase record to
// the game server and adds the price to the pay statistics. Its object survives scene loads.
class IAPManager : public core::MonoSingleton<IAPManager>, public purchasing::StoreListener {
public:
    using SuccessHandler = std::function<void(const purchasing::Product& purchase)>;
    using FailHandler = std::function<void(purchasing::PurchaseFailureReason reason)>;

    // What the app lends the manager. Without a service (a platform with no store) nothing is
    // set up and every purchase is refused.
    struct Setup {
        std::shared_ptr<purchasing::PurchasingService> service;
        // Base64 of the DER-encoded RSA public key of the store listing (setting "StorePublicKey").
        std::string storePublicKey;
        // The platform's name; restoring is an Apple store's feature.
        std::string platform;
        // The product table; the build's own unless a test gives another.
        std::vector<std::string> productIds{"InputIAP_ID"};
        std::vector<std::string> priceDollar{"499"};
        // Why the store is off although the platform has one (a setting it cannot use); empty
        // when it is not. A store that is off has no service.
        std::string storeOff;
    };

    // A manager starts with services::Services().storeSetup when there is one. Replaces this instance's setup
    // and, with a service, starts its initialisation.
    void Configure(Setup setup);

    // Starts the service's initialisation again with the kept configuration.
    void Initialize();

    // Null when the service is not initialised or has no such product.
    const purchasing::Product* GetProduct(int storeIdIndex) const;

    // False, changing nothing, when the service is not initialised.
    bool BuyProduct(const std::string& productId, SuccessHandler success, FailHandler fail);
    bool BuyProduct(int storeIdIndex, SuccessHandler success, FailHandler fail);

    // Replays earlier purchases; only on iPhone and macOS, where the store keeps them.
    void RestorePurchases();
    static bool IsApplePlatform(std::string_view platform);
    bool CanRestorePurchases() const;
    // Why the store is off (see Setup::storeOff); empty when it is not.
    const std::string& StoreOffReason() const { return setup_.storeOff; }

    // "$ 4.99" from "$4.99": a space between a one-character currency sign and the amount.
    static std::string GetPrettyLocalizedPriceString(const std::string& s);

    bool IsStoreInitialized = false;
    bool IsStoreInitFailed = false;

    int SelectedItemIndex() const { return m_SelectedItemIndex; }
    bool PurchaseInProgress() const { return m_PurchaseInProgress; }
    const std::vector<std::string>& productIds() const { return setup_.productIds; }
    const std::vector<std::string>& priceDollar() const { return setup_.priceDollar; }

    // Service notifications.
    void OnInitialized(std::shared_ptr<purchasing::StoreController> controller,
                       std::shared_ptr<purchasing::AppleExtensions> extensions) override;
    void OnInitializeFailed(purchasing::InitializationFailureReason reason) override;
    purchasing::PurchaseProcessingResult ProcessPurchase(const purchasing::Product& product) override;
    void OnPurchaseFailed(const purchasing::Product& product,
                          purchasing::PurchaseFailureReason reason) override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void StartInitialization();
    bool StartPurchase(const std::string& productId);

    Setup setup_;
    std::optional<purchasing::ConfigurationBuilder> builder;
    std::weak_ptr<purchasing::StoreController> m_Controller;
    std::weak_ptr<purchasing::AppleExtensions> m_AppleExtensions;
    int m_SelectedItemIndex = -1;
    bool m_PurchaseInProgress = false;
    SuccessHandler actionPurchaseSuccess;
    FailHandler actionPurchaseFail;
};

}  // namespace services
