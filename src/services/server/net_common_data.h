#pragma once

#include <string>

#include "core/config/global_setting.h"

namespace services {

// What every command shares: the game token and the store market's name for the server.
class NetCommonData {
public:
    NetCommonData() = delete;

    inline static std::string CurrentGameToken;

    // "android", "ios", "amazon", "onestore"; an unknown market counts as "android".
    static std::string GetStoreMarket(core::StoreMarket market);
    static std::string GetStoreMarket() { return GetStoreMarket(core::GlobalSetting::storeMarket); }
};

}  // namespace services
