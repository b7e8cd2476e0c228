/*
 * Turns a request packet into JSON text and reads the shared fields of an answer back. ToJson
 * starts an empty object and hands it to the virtual WriteFields, so a subclass's fields land in
 * the same object. Reading is stricter than the JSON library: numbers pass through WholeNumber,
 * which throws instead of rounding or wrapping. Subclasses reach that check through
 * ReadWholeNumber.
 */
#include "services/server/packet_base.h"

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/config/global_setting.h"
#include "core/config/player_data_manager.h"
#include "services/server/net_common_data.h"

namespace services {

ReqPacketBase::ReqPacketBase()
    : device(NetCommonData::GetStoreMarket()),
      device_id(core::PlayerDataManager::GetDeviceID()),
      userversion(std::to_string(core::GlobalSetting::ConfigData.AppVersionNumber)) {}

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
    // dump throws when a field holds text that is not valid UTF-8; WebCommand::Pack catches that
    // and keeps its earlier RequestString.
    return json.dump();
}

namespace {

// The library converts 1.5 or 1e300 to an int without a word (the second undefined); an answer's
// whole numbers must be whole and fit.
int WholeNumber(const nlohmann::json& json, const char* field) {
    // at() throws when the field is missing, so a caller that treats it as optional must test
    // contains first, as ReadFields does.
    const nlohmann::json& value = json.at(field);
    // JSON null and 3.0 are refused here too, since neither is stored as an integer.
    if (!value.is_number_integer()) {
        throw std::invalid_argument(std::string("server answer: field \"") + field +
                                    "\" is not a whole number");
    }
    // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would become
    // -1 and pass the range test.
    if (value.is_number_unsigned()
            ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)
            : value.get<std::int64_t>() < INT_MIN || value.get<std::int64_t>() > INT_MAX) {
        throw std::out_of_range(std::string("server answer: field \"") + field + "\" does not fit an int");
    }
    return value.get<int>();
}

}  // namespace

int ResPacketBase::ReadWholeNumber(const nlohmann::json& json, const char* field) {
    return WholeNumber(json, field);
}

void ResPacketBase::ReadFields(const nlohmann::json& json) {
    // A member the answer leaves out keeps its default; one of another type throws.
    if (json.contains("crypt_fail")) crypt_fail = WholeNumber(json, "crypt_fail");
    if (json.contains("network_result")) network_result = WholeNumber(json, "network_result");
    if (json.contains("order")) order = WholeNumber(json, "order");
}

}  // namespace services
