/*
 * Drives one store service from setup to the result of a purchase. Configure builds the product
 * configuration and starts the service, which answers through OnInitialized or OnInitializeFailed;
 * a purchase started by BuyProduct ends in ProcessPurchase or OnPurchaseFailed. The controller and
 * the Apple extensions are held weakly and checked at use, so a store that has gone away reads as
 * not available. The selected index ties a purchase to its row of the product table: BuyProduct
 * sets it and ProcessPurchase reads it.
 */
#include "services/iap/iap_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "core/config/player_data_manager.h"
#include "core/log.h"
#include "services/iap/iap_pay_logger.h"
#include "services/services_ports.h"

namespace services {

namespace {

constexpr std::string_view TAG = "iap";

// Bytes of the UTF-8 character that starts at `at`, at least 1.
size_t CharacterLength(const std::string& text, size_t at) {
    // Compared as unsigned, since a plain char may be signed and a lead byte such as 0xE2 would
    // then be negative and count as one byte.
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 1;
    if (lead >= 0xF0) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = 3;
    } else if (lead >= 0xC0) {
        length = 2;
    }
    // A text cut off inside a character gives only the bytes that are left, so the result never
    // reaches past the end.
    return std::min(length, text.size() - at);
}

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// The list price in cents as a number; nothing for a text that is not one whole decimal number.
std::optional<double> ParsePrice(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars takes a minus sign but no plus sign, so a leading plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "499 USD"; the finite check is needed because
    // from_chars also reads "inf" and "nan".
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The shortest text that reads back as `value` ("4.99", "5"), with a decimal point whatever the
// machine's locale.
std::string DecimalText(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

void IAPManager::OnCreated() {
    core::MonoSingleton<IAPManager>::OnCreated();
    engine::SceneManager& scenes = GetEngine().Scenes();
    // A child object is left where it is, and one already in the keep-alive scene is not moved
    // again.
    if (Object().Parent() == nullptr && Object().GetScene() != &scenes.KeepAlive()) {
        scenes.KeepAcrossLoads(Object());
    }
    if (const auto& shared = services::Services().storeSetup) Configure(*shared);
}

void IAPManager::OnDestroyed() {
    // The service is shared and may outlive this object, so it must drop its pointer to this
    // listener first.
    if (setup_.service) setup_.service->Forget(*this);
}

void IAPManager::Configure(Setup newSetup) {
    // Done before the setup is replaced, while the old service is still at hand; a late answer
    // from it would otherwise land in the new state.
    if (setup_.service) setup_.service->Forget(*this);
    setup_ = std::move(newSetup);
    builder.reset();
    m_Controller.reset();
    m_AppleExtensions.reset();
    IsStoreInitialized = false;
    IsStoreInitFailed = false;
    // Both lists are read with the same index, and ProcessPurchase checks that index against the
    // ids only. Unequal lengths therefore turn the store off.
    if (setup_.productIds.size() != setup_.priceDollar.size()) {
        core::Log(core::LogLevel::Error, TAG, "the product table's ids and prices differ in length");
        setup_.service.reset();
    }
    // Without a store there is nothing to set up.
    if (!setup_.service) return;
    purchasing::ConfigurationBuilder configuration;
    configuration.googlePlayPublicKey = setup_.storePublicKey;
    for (const std::string& id : setup_.productIds)
        configuration.AddProduct(id, purchasing::ProductType::Consumable);
    builder = std::move(configuration);
    // The configuration has to be stored by now, because StartInitialization returns at once
    // without one.
    StartInitialization();
}

void IAPManager::Initialize() {
    StartInitialization();
}

void IAPManager::StartInitialization() {
    if (!setup_.service || !builder) return;
    core::Log(core::LogLevel::Info, TAG, "starting the store");
    setup_.service->Initialize(*this, *builder);
}

void IAPManager::OnInitialized(std::shared_ptr<purchasing::StoreController> controller,
                               std::shared_ptr<purchasing::AppleExtensions> extensions) {
    IsStoreInitialized = true;
    IsStoreInitFailed = false;
    // Stored as weak pointers, so the manager does not keep the store alive.
    m_Controller = controller;
    m_AppleExtensions = extensions;
    // Row 0 is the selection until a BuyProduct picks another.
    if (controller && !controller->Products().empty()) m_SelectedItemIndex = 0;
    core::Log(core::LogLevel::Info, TAG, "store initialised");
}

void IAPManager::OnInitializeFailed(purchasing::InitializationFailureReason reason) {
    // GetProduct and BuyProduct test this flag, so they refuse even while a controller from an
    // earlier start is still alive.
    IsStoreInitialized = false;
    IsStoreInitFailed = true;
    core::Log(core::LogLevel::Warning, TAG,
              "store initialisation failed: " + std::string(purchasing::ReasonName(reason)));
}

const purchasing::Product* IAPManager::GetProduct(int storeIdIndex) const {
    // The lock lasts for this call only. The returned product belongs to the controller, so
    // callers should look it up again rather than keep it.
    const std::shared_ptr<purchasing::StoreController> controller = m_Controller.lock();
    if (!IsStoreInitialized || !controller) return nullptr;
    if (storeIdIndex < 0 || static_cast<size_t>(storeIdIndex) >= setup_.productIds.size()) return nullptr;
    return controller->WithStoreSpecificID(setup_.productIds[static_cast<size_t>(storeIdIndex)]);
}

// True means only that the request was handed to the store; the outcome comes later through
// ProcessPurchase or OnPurchaseFailed.
bool IAPManager::StartPurchase(const std::string& productId) {
    const std::shared_ptr<purchasing::StoreController> controller = m_Controller.lock();
    if (!controller) return false;
    controller->InitiatePurchase(productId);
    return true;
}

bool IAPManager::BuyProduct(const std::string& productId, SuccessHandler success, FailHandler fail) {
    if (!IsStoreInitialized || m_Controller.expired()) return false;
    for (size_t i = 0; i < setup_.productIds.size(); ++i) {
        if (setup_.productIds[i] == productId) {
            m_SelectedItemIndex = static_cast<int>(i);
            break;
        }
    }
    // The flag and both handlers are in place before the store is asked, however early it answers.
    m_PurchaseInProgress = true;
    actionPurchaseSuccess = std::move(success);
    actionPurchaseFail = std::move(fail);
    return StartPurchase(productId);
}

bool IAPManager::BuyProduct(int storeIdIndex, SuccessHandler success, FailHandler fail) {
    if (!IsStoreInitialized || m_Controller.expired()) return false;
    // An index past the table names no product; refusing it keeps the selection meaningful.
    if (storeIdIndex < 0 || static_cast<size_t>(storeIdIndex) >= setup_.productIds.size()) return false;
    // The range check has passed, so with the default table of one row this can only be 0.
    m_SelectedItemIndex = storeIdIndex;
    m_PurchaseInProgress = true;
    actionPurchaseSuccess = std::move(success);
    actionPurchaseFail = std::move(fail);
    return StartPurchase(setup_.productIds[static_cast<size_t>(storeIdIndex)]);
}

bool IAPManager::IsApplePlatform(std::string_view platform) {
    return platform == "IPhonePlayer" || platform == "OSXPlayer" || platform == "OSXEditor";
}

bool IAPManager::CanRestorePurchases() const {
    return IsApplePlatform(setup_.platform) && !m_AppleExtensions.expired();
}

void IAPManager::RestorePurchases() {
    if (!IsApplePlatform(setup_.platform)) return;
    const std::shared_ptr<purchasing::AppleExtensions> extensions = m_AppleExtensions.lock();
    if (!extensions) return;
    extensions->RestoreTransactions([](bool) {});
}

purchasing::PurchaseProcessingResult IAPManager::ProcessPurchase(const purchasing::Product& product) {
    // Cleared before the handler runs, so the handler sees no purchase in progress and one it
    // starts stays marked.
    m_PurchaseInProgress = false;
    if (actionPurchaseSuccess) actionPurchaseSuccess(product);

    const bool indexed =
        m_SelectedItemIndex >= 0 && static_cast<size_t>(m_SelectedItemIndex) < setup_.productIds.size();
    if (!indexed) {
        // Only a store that listed no products leaves no selection; there is no table row to record.
        core::Log(core::LogLevel::Error, TAG,
                  "purchase of " + product.definition.storeSpecificId + " has no product table row");
        // Pending would make the store hold the purchase for a confirmation, which this class
        // never sends.
        return purchasing::PurchaseProcessingResult::Complete;
    }
    const size_t index = static_cast<size_t>(m_SelectedItemIndex);
    const std::string& oldPrice = setup_.priceDollar[index];
    IAPPayLogger::SendIAPLog(setup_.productIds[index], product.metadata.isoCurrencyCode,
                             DecimalText(product.metadata.localizedPrice), oldPrice,
                             core::PlayerDataManager::GetDeviceID(), product.receipt);
    if (const auto cents = ParsePrice(oldPrice)) {
        // The table's prices are in cents: "499" parses to 499 and is added as 4.99.
        core::PlayerDataManager::Instance()->AddPurchase(static_cast<float>(*cents / 100.0));
    } else {
        core::Log(core::LogLevel::Warning, TAG,
                  "list price \"" + oldPrice + "\" is not a number; not added to the pay statistics");
    }
    return purchasing::PurchaseProcessingResult::Complete;
}

void IAPManager::OnPurchaseFailed(const purchasing::Product& product,
                                  purchasing::PurchaseFailureReason reason) {
    m_PurchaseInProgress = false;
    core::Log(core::LogLevel::Info, TAG,
              "purchase of " + product.definition.storeSpecificId +
                  " failed: " + std::string(purchasing::ReasonName(reason)));
    // Called last, when the flag is already cleared and the failure logged, so the handler may
    // start another purchase.
    if (actionPurchaseFail) actionPurchaseFail(reason);
}

std::string IAPManager::GetPrettyLocalizedPriceString(const std::string& s) {
    if (s.empty()) return s;
    // A text that starts with its amount, such as "4.99 €", is left alone.
    if (IsDecimalDigit(s[0])) return s;
    // Characters, not bytes: the currency sign is often more than one byte long.
    const size_t first = CharacterLength(s, 0);
    // "€4.99" has a sign of three bytes followed by a digit and becomes "€ 4.99". "US$4.99" stays
    // as it is, because its second character is no digit, and so does a lone sign with nothing
    // after it.
    if (first >= s.size() || !IsDecimalDigit(s[first])) return s;
    return s.substr(0, first) + " " + s.substr(first);
}

}  // namespace services
