#include "services/server/packet_base.h"

#include "core/config/global_setting.h"
#include "core/config/player_data_manager.h"
#include "services/server/net_common_data.h"

ReqPacketBase::ReqPacketBase()
    : device(NetCommonData::GetStoreMarket()),
      device_id(PlayerDataManager::GetDeviceID()),
      userversion(std::to_string(GlobalSetting::ConfigData.AppVersionNumber)) {}

void ReqPacketBase::WriteFields(nlohmann::ordered_json& json) const {
    json["device"] = device;
    json["device_id"] = device_id;
    json["userversion"] = userversion;
    json["signed_key"] = signed_key ? nlohmann::ordered_json(*signed_key) : nlohmann::ordered_json(nullptr);
    json["access_token"] =
        access_token ? nlohmann::ordered_json(*access_token) : nlohmann::ordered_json(nullptr);
    json["order"] = order;
    json["zip"] = zip;
}

std::string ReqPacketBase::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    WriteFields(json);
    return json.dump();
}

void ResPacketBase::ReadFields(const nlohmann::json& json) {
    // A member the answer leaves out keeps its default; one of another type throws.
    if (json.contains("crypt_fail")) crypt_fail = json.at("crypt_fail").get<int>();
    if (json.contains("network_result")) network_result = json.at("network_result").get<int>();
    if (json.contains("order")) order = json.at("order").get<int>();
}
