#pragma once

#include <functional>
#include <optional>
#include <string>

#include "services/ads/ad_network_manager.h"
#include "services/analytics/app_event_params.h"
#include "services/iap/iap_manager.h"

namespace services {

// The reachability monitor's states, as the framework reads them.
enum class NetworkReachability {
    Offline = 0,
    PendingVerification = 1,
    Error = 2,
    Mismatch = 3,
    Verified = 4
};

// Everything the services layer takes from outside itself, in the style of core::CoreServices:
// the settings' addresses and keys, the reachability monitor, the platform's name and the setups
// the ad and purchase managers start with. Every member has a working headless default (nothing
// sent, no cipher key, the network not yet verified, no ad backend, no store); the app fills them once at
// start-up (src/app/game_app.cpp) and puts the defaults back when it goes.
struct ServicesPorts {
    // The log server's address, ending in "/tamblin_ng/" (GameServerLogManager::UrlForHost of
    // the setting "LogServerURL"); empty sends nothing.
    std::string logServerUrl;
    // The ciphers' keys (settings "DataEncryptionKey" and "ServerProtocolKey"); empty leaves the
    // cipher without a key.
    std::string dataEncryptionKey;
    std::string serverProtocolKey;
    // Whether the network is there. Without a source the network counts as not yet verified,
    // which lets commands through.
    std::function<NetworkReachability()> reachability;
    // The running platform as the app-event messages name it.
    AppEventPlatform appEventPlatform{"Headless"};
    // What every ad manager and purchase manager made from now on starts with (the advertising
    // and purchasing connections' ManagerSetup); a manager alive already keeps its own until it is
    // configured again. None by default: ads without a backend, every purchase refused.
    std::optional<AdNetworkManager::Setup> adNetworkSetup;
    std::optional<IAPManager::Setup> storeSetup;
};

ServicesPorts& Services();
// Back to the headless defaults.
void ResetServices();

}  // namespace services
