#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

// Every packet of the game server: a request written to JSON, or an answer read from it. Fields
// are written and read in declaration order, a subclass's after its base's.
class PacketBase {
public:
    virtual ~PacketBase() = default;
};

// The envelope of every request. Texts that are "none" are written as null, so a form command
// leaves them out.
class ReqPacketBase : public PacketBase {
public:
    // Filled from the build: store market, device id and the configuration's version number.
    ReqPacketBase();

    std::string device;
    std::string device_id;
    std::string userversion;
    std::optional<std::string> signed_key;
    std::optional<std::string> access_token;
    int order = 0;
    // 1 asks for a gzip-compressed answer (form commands only).
    int zip = 0;

    // The JSON text of the packet, fields in declaration order.
    std::string ToJson() const;

protected:
    // A subclass appends its own fields after calling its base.
    virtual void WriteFields(nlohmann::ordered_json& json) const;
};

// The envelope of every answer. A field the answer does not carry keeps its default; a field of
// the wrong type makes the answer unreadable.
class ResPacketBase : public PacketBase {
public:
    int crypt_fail = 0;
    int network_result = 0;
    int order = 0;
    // Not sent by the server: the answer text, filled in after parsing.
    std::string originalJson;

    // Throws (a std::exception) for a field of the wrong type or a number that does not fit.
    virtual void ReadFields(const nlohmann::json& json);

protected:
    // The int at `field`, for subclasses' fields: a fraction or a number beyond an int throws.
    static int ReadWholeNumber(const nlohmann::json& json, const char* field);
};

// An answer that can declare itself failed.
class IPacketBaseError {
public:
    virtual ~IPacketBaseError() = default;
    virtual bool IsError() const = 0;
};

enum class ServerAPIVersion { V1 = 0, V2 = 1 };

// Payload records declared for server features.
struct PacketDataBase : IPacketBaseError {
    int error = 0;
    std::string result;
    bool IsError() const override { return result != "success"; }
};

struct PacketDataTableVersion {
    int seq = 0;
    std::string table_name;
    int table_version = 0;
};

struct PacketDataSpecCoin {
    int coin = 0;
    int lid = 0;
    int mark = 0;
    float price = 0.0f;
    float rate = 0.0f;
    int view = 0;
    int secret_sale_add = 0;
    int coin_shop_add = 0;
};

struct PacketDataOption {
    std::string option_id;
    std::string option_value;
};

struct PacketDataSpecItemData {
    PacketDataSpecItemData() = default;
    PacketDataSpecItemData(int iid, int normal_cnt, int normal_price, int sale_rate, int mark)
        : iid(iid), normal_cnt(normal_cnt), normal_price(normal_price), mark(mark), sale_rate(sale_rate) {}

    int iid = 0;
    int normal_cnt = 0;
    int normal_price = 0;
    int mark = 0;
    int sale_rate = 0;
};

struct PacketDataLanguageData {
    std::string lang_key;
    std::string lang_value;
};

struct PacketDataLanguage : PacketDataBase {
    std::vector<PacketDataLanguageData> mobile_lang;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PacketDataTableVersion, seq, table_name, table_version)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PacketDataSpecCoin, coin, lid, mark, price, rate, view,
                                                secret_sale_add, coin_shop_add)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PacketDataOption, option_id, option_value)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PacketDataSpecItemData, iid, normal_cnt, normal_price, mark,
                                                sale_rate)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PacketDataLanguageData, lang_key, lang_value)

}  // namespace services
