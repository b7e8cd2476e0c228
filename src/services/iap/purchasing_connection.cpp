#include "services/iap/purchasing_connection.h"

#include <charconv>
#include <utility>

#include "core/config/settings.h"
#include "core/log.h"
#include "core/platform/core_services.h"
#include "engine/engine.h"
#include "engine/trace/trace_writer.h"
#include "services/iap/iap_manager.h"
#include "services/iap/store_public_key.h"

namespace services {

engine::Result<purchasing::LocalStoreConfig> LocalStoreConfigFrom(const core::Settings& settings) {
    purchasing::LocalStoreConfig config;
    const std::string& seconds = settings.localStoreInitSeconds;
    const auto [end, error] =
        std::from_chars(seconds.data(), seconds.data() + seconds.size(), config.initSeconds);
    if (error != std::errc() || end != seconds.data() + seconds.size() || config.initSeconds < 0.0f) {
        return engine::Error{"setting \"LocalStoreInitSeconds\" must be a number of seconds"};
    }
    config.initFails = settings.localStoreInitFails == "true";
    config.declinePayments = settings.localStorePayments == "decline";
    return config;
}

engine::Result<std::unique_ptr<PurchasingConnection>> ConnectPurchasing(engine::Engine& engine,
                                                                        const core::Settings& settings,
                                                                        PurchasingOptions options) {
    if (settings.vendor != "local") {
        return engine::Error{"setting Vendor: \"" + settings.vendor +
                             "\" has no purchasing service in this build"};
    }
    // No key is a build without its store listing; a key that is there but unusable turns the
    // store off and leaves the game to play.
    const engine::Result<void> key = CheckStorePublicKey(settings.storePublicKey);
    if (!key && settings.storePublicKey.empty()) return engine::Error{key.error()};
    purchasing::LocalStoreConfig config;
    if (options.local) {
        config = *options.local;
    } else {
        auto fromSettings = LocalStoreConfigFrom(settings);
        if (!fromSettings) return engine::Error{fromSettings.error()};
        config = *fromSettings;
    }

    auto connection = std::make_unique<PurchasingConnection>();
    // The trace outlives nothing: the connection clears this when it goes.
    connection->trace_ = std::make_shared<engine::TraceWriter*>(options.trace);
    TraceSink trace = [gate = connection->trace_](const nlohmann::ordered_json& record) {
        if (*gate == nullptr) return;
        nlohmann::ordered_json fields = record;
        fields.erase("kind");  // the writer puts its own first
        (*gate)->Write("store", fields);
    };
    std::function<int64_t()> now = [] {
        const auto& clock = core::Services().utcNowUnixSeconds;
        return clock ? clock() : int64_t{0};
    };
    IAPManager::Setup setup;
    if (key) {
        connection->store_ =
            std::make_shared<purchasing::LocalStore>(std::move(config), std::move(trace), now);
        connection->sheet_ =
            engine::Handle<LocalStoreSheet>(CreateLocalStoreSheet(engine, connection->store_));
        setup.service = connection->store_;
    } else {
        setup.storeOff = key.error();
        core::Log(core::LogLevel::Error, "iap", key.error() + "; the store is off, the game plays on");
    }
    setup.storePublicKey = settings.storePublicKey;
    setup.platform = options.platform;
    connection->managerSetup_ = setup;
    engine.MakeCurrent();
    // The manager lives from the start, as it does in a scene that stays loaded: the store starts
    // with the app, not with the first purchase.
    IAPManager::Instance()->Configure(std::move(setup));
    return connection;
}

PurchasingConnection::~PurchasingConnection() {
    if (trace_) *trace_ = nullptr;
}

}  // namespace services
