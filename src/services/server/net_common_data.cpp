/*
 * Maps a store market to the text sent to the server; a value matching no case also reaches the
 * final return.
 */
#include "services/server/net_common_data.h"

std::string NetCommonData::GetStoreMarket(StoreMarket market) {
    switch (market) {
        case StoreMarket::AppStore:
            return "ios";
        case StoreMarket::AmazonStore:
            return "amazon";
        case StoreMarket::OneStore:
            return "onestore";
        case StoreMarket::GooglePlay:
        case StoreMarket::Unknown:
            break;
    }
    return "android";
}
