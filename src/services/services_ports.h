#pragma once

#include <functional>
#include <string>

#include "services/analytics/app_event_params.h"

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
// the settings' addresses and keys, the reachability monitor and the platform's name. Every
// member has a working headless default (nothing sent, no cipher key, the network not yet
// verified); the app fills them once at start-up (src/app/game_app.cpp) and puts the defaults
// back when it goes.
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
};

ServicesPorts& Services();
// Back to the headless defaults.
void ResetServices();

}  // namespace services
