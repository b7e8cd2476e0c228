#pragma once

#include <string>

#include "engine/base/result.h"

namespace core {

// The build's identity settings. The values come from the settings file; an empty address switches
// the service behind it off, so the defaults make a game that plays fully offline.
struct GameSettings {
    // The application id; it also names the app in the store link of the rating popup.
    std::string BundleName = "com.velloway.game";
    // Prefix of the game's store page; the application id is appended (setting "StorePageURL").
    std::string storePageUrl = "market://details?id=";
    // Base address of the game server, ending in "/"; empty when there is none.
    std::string GameServerURL;
    // The cross-promotion app key; empty when cross promotion is off.
    std::string ZelCrossPromotionAppID;

    // Checked once when the settings load: an id to build store links from, and a server address
    // that is http(s) and ends in "/" so that command paths can be appended to it.
    engine::Result<void> Validate() const;
};

}  // namespace core
