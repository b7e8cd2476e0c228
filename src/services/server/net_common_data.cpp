/*
 * Maps a store market to the name used for the server, with Google Play and an unknown market
 * sharing the fallback after the switch.
 */
#include "services/server/net_common_data.h"

namespace services {

std::string NetCommonData::GetStoreMarket(core::StoreMarket market) {
    switch (market) {
        case core::StoreMarket::AppStore:
            return "ios";
        case core::StoreMarket::AmazonStore:
            return "amazon";
        case core::StoreMarket::OneStore:
            return "onestore";
        case core::StoreMarket::GooglePlay:
        case core::StoreMarket::Unknown:
            break;
    }
    return "android";
}

}  // namespace services
