#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/result.h"
#include "engine/scene/handle.h"
#include "services/iap/iap_manager.h"
#include "services/iap/local_store.h"
#include "services/iap/local_store_sheet.h"

namespace engine {
class Engine;
class TraceWriter;
}  // namespace engine
namespace core {
struct Settings;
}  // namespace core

namespace services {

// What the app lends the purchasing subsystem. Everything may be left out.
struct PurchasingOptions {
    // Every store call and notification is written here as kind "store".
    engine::TraceWriter* trace = nullptr;
    // The platform's name, which decides whether restoring is offered.
    std::string platform;
    // Replaces what the settings say of the local store (tests).
    std::optional<purchasing::LocalStoreConfig> local;
};

// Purchases as connected to this run: the local store the "Vendor" setting names, the sheet that
// shows it, and the purchase manager's setup, which starts the store at once. Dropping it stops
// new managers from using the store and closes its trace; the sheet goes with the engine.
class PurchasingConnection {
public:
    PurchasingConnection() = default;
    ~PurchasingConnection();
    PurchasingConnection(const PurchasingConnection&) = delete;
    PurchasingConnection& operator=(const PurchasingConnection&) = delete;

    const std::shared_ptr<purchasing::LocalStore>& LocalStore() const { return store_; }
    LocalStoreSheet* Sheet() const { return sheet_.Get(); }
    // What a purchase manager made later starts with (services::Services().storeSetup, filled by
    // the app); the one alive at the connection got it already.
    const IAPManager::Setup& ManagerSetup() const { return managerSetup_; }

private:
    friend engine::Result<std::unique_ptr<PurchasingConnection>> ConnectPurchasing(
        engine::Engine& engine, const core::Settings& settings, PurchasingOptions options);

    std::shared_ptr<purchasing::LocalStore> store_;
    engine::Handle<LocalStoreSheet> sheet_;
    std::shared_ptr<engine::TraceWriter*> trace_;
    IAPManager::Setup managerSetup_;
};

// What the settings say of the local store; an error names the setting.
engine::Result<purchasing::LocalStoreConfig> LocalStoreConfigFrom(const core::Settings& settings);

// Called once by the app at start-up, after the engine and the platform services exist and before
// the first frame: checks the store's public key, makes the local store and its sheet, and creates
// the purchase manager, which starts the store. An error names the setting at fault.
[[nodiscard]] engine::Result<std::unique_ptr<PurchasingConnection>> ConnectPurchasing(
    engine::Engine& engine, const core::Settings& settings, PurchasingOptions options = {});

}  // namespace services
