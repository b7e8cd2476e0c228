#include "engine/platform/settings.h"

#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

struct Field {
    const char* key;
    std::string Settings::*member;
    bool secret;
};

// JSON keys follow the names the game's settings classes use for them.
const Field FIELDS[] = {
    {"crk", &Settings::crk, true},
    {"BundleName", &Settings::bundleName, false},
    {"StorePageURL", &Settings::storePageUrl, false},
    {"StorePublicKey", &Settings::storePublicKey, false},
    {"LocalStoreInitSeconds", &Settings::localStoreInitSeconds, false},
    {"LocalStoreInitFails", &Settings::localStoreInitFails, false},
    {"LocalStorePayments", &Settings::localStorePayments, false},
    {"GameServerURL", &Settings::gameServerUrl, false},
    {"LogServerURL", &Settings::logServerUrl, false},
    {"PromotionServerURL", &Settings::promotionServerUrl, false},
    {"PolicyServerURL", &Settings::policyServerUrl, false},
    {"ReachabilityURL", &Settings::reachabilityUrl, false},
    {"ReachabilityExpectedText", &Settings::reachabilityExpectedText, false},
    {"JandiWebhookURL", &Settings::jandiWebhookUrl, true},
    {"ZelCrossPromotionAppID", &Settings::zelCrossPromotionAppId, false},
    {"StudioID", &Settings::studioId, false},
    {"ProjectID", &Settings::projectId, false},
    {"URLOutLinkForPP", &Settings::privacyPolicyUrl, false},
    {"URLOutLinkForTS", &Settings::termsOfServiceUrl, false},
    {"AdMob_AppID", &Settings::adMobAppId, false},
    {"AdMob_BannerID", &Settings::adMobBannerId, false},
    {"AdMob_InterstitialID", &Settings::adMobInterstitialId, false},
    {"AdMob_RewardVideoID", &Settings::adMobRewardVideoId, false},
    {"AdMob_BannerID_Child", &Settings::adMobBannerIdChild, false},
    {"AdMob_InterstitialID_Child", &Settings::adMobInterstitialIdChild, false},
    {"AdMob_RewardVideoID_Child", &Settings::adMobRewardVideoIdChild, false},
    {"AppsFlyerDevKey", &Settings::appsFlyerDevKey, true},
    {"ProtectedStoreKey", &Settings::protectedStoreKey, true},
    {"Vendor", &Settings::vendor, false},
    {"DataEncryptionKey", &Settings::dataEncryptionKey, true},
    {"ServerProtocolKey", &Settings::serverProtocolKey, true},
    {"HttpConnectTimeout", &Settings::httpConnectTimeout, false},
    {"HttpTimeout", &Settings::httpTimeout, false},
};

const Field* FindField(std::string_view key) {
    for (const Field& field : FIELDS) {
        if (key == field.key) {
            return &field;
        }
    }
    return nullptr;
}

struct Problem {
    const char* key;
    std::string message;
};

// Compiling a std::regex costs far more than matching with it, and start-up checks a dozen
// settings against the same few patterns: each is compiled once.
const std::regex& Compiled(const char* pattern) {
    static std::map<const char*, std::regex> compiled;
    auto found = compiled.find(pattern);
    if (found == compiled.end()) found = compiled.emplace(pattern, std::regex(pattern)).first;
    return found->second;
}

bool Matches(const std::string& text, const char* pattern) {
    return std::regex_match(text, Compiled(pattern));
}

std::optional<double> Seconds(const std::string& text) {
    if (!Matches(text, R"([0-9]+(\.[0-9]+)?)")) return std::nullopt;
    const double value = std::stod(text);
    if (value <= 0.0 || value > 600.0) return std::nullopt;
    return value;
}

// The token of a webhook address: its last path segment.
std::string WebhookToken(const std::string& url) {
    const size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

bool IsWebAddress(const std::string& text) {
    return Matches(text, R"(https?://[^\s/?#]+([/?#][^\s]*)?)");
}

std::optional<Problem> FindProblem(const Settings& s) {
    if (s.crk.empty()) {
        return Problem{"crk", "must be set (the key text of the saved progress)"};
    }
    for (const char c : s.crk) {
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e) {
            return Problem{"crk", "must be printable ASCII without spaces"};
        }
    }
    if (!Matches(s.bundleName, R"([A-Za-z][A-Za-z0-9_]*(\.[A-Za-z][A-Za-z0-9_]*)+)")) {
        return Problem{"BundleName", "must be an application id like com.example.game"};
    }
    if (!s.storePageUrl.empty() && !Matches(s.storePageUrl, R"((market|https?)://[^\s]+)")) {
        return Problem{"StorePageURL", "must start with market://, http:// or https://"};
    }
    if (!s.storePublicKey.empty() && !Matches(s.storePublicKey, R"([A-Za-z0-9+/]+={0,2})")) {
        return Problem{"StorePublicKey", "must be Base64 text"};
    }
    if (!Matches(s.localStoreInitSeconds, R"([0-9]{1,2}(\.[0-9]{1,3})?)")) {
        return Problem{"LocalStoreInitSeconds", "must be a number of seconds from 0 to 99.999"};
    }
    if (s.localStoreInitFails != "true" && s.localStoreInitFails != "false") {
        return Problem{"LocalStoreInitFails", "must be \"true\" or \"false\""};
    }
    if (s.localStorePayments != "approve" && s.localStorePayments != "decline") {
        return Problem{"LocalStorePayments", "must be \"approve\" or \"decline\""};
    }
    const std::array<std::pair<const char*, const std::string*>, 7> addresses = {{
        {"GameServerURL", &s.gameServerUrl},
        {"LogServerURL", &s.logServerUrl},
        {"PromotionServerURL", &s.promotionServerUrl},
        {"PolicyServerURL", &s.policyServerUrl},
        {"ReachabilityURL", &s.reachabilityUrl},
        {"URLOutLinkForPP", &s.privacyPolicyUrl},
        {"URLOutLinkForTS", &s.termsOfServiceUrl},
    }};
    for (const auto& [key, value] : addresses) {
        if (!value->empty() && !IsWebAddress(*value)) {
            return Problem{key, "must be empty (off) or an http:// or https:// address"};
        }
    }
    if (!s.gameServerUrl.empty() && s.gameServerUrl.back() != '/') {
        return Problem{"GameServerURL", "must end with \"/\" (command paths are appended to it)"};
    }
    // The token travels in the address, so only a loopback host (the local service host) may be
    // reached without TLS.
    if (!s.jandiWebhookUrl.empty() &&
        !Matches(s.jandiWebhookUrl, R"(https://[^\s/?#]+/connect-api/webhook/[0-9]{8}/[0-9A-Fa-f]{32})") &&
        !Matches(
            s.jandiWebhookUrl,
            R"(http://(127\.0\.0\.1|localhost|\[::1\])(:[0-9]+)?/connect-api/webhook/[0-9]{8}/[0-9A-Fa-f]{32})")) {
        return Problem{
            "JandiWebhookURL",
            "must be empty (off) or https://HOST/connect-api/webhook/<8-digit team id>/<32-hex token>"};
    }
    if (!s.dataEncryptionKey.empty() && s.dataEncryptionKey.size() < 16) {
        return Problem{"DataEncryptionKey", "must be empty or at least 16 characters"};
    }
    if (!s.serverProtocolKey.empty() && s.serverProtocolKey.size() < 24) {
        return Problem{"ServerProtocolKey", "must be empty or at least 24 characters"};
    }
    if (!Seconds(s.httpConnectTimeout)) {
        return Problem{"HttpConnectTimeout", "must be a number of seconds above 0 and at most 600"};
    }
    if (!Seconds(s.httpTimeout)) {
        return Problem{"HttpTimeout", "must be a number of seconds above 0 and at most 600"};
    }
    std::smatch appId;
    if (!std::regex_match(s.adMobAppId, appId, Compiled(R"(ca-app-pub-([0-9]{16})~[0-9]{10})"))) {
        return Problem{"AdMob_AppID", "must have the form ca-app-pub-<16 digits>~<10 digits>"};
    }
    const std::string publisher = appId[1];
    const std::array<std::pair<const char*, const std::string*>, 6> units = {{
        {"AdMob_BannerID", &s.adMobBannerId},
        {"AdMob_InterstitialID", &s.adMobInterstitialId},
        {"AdMob_RewardVideoID", &s.adMobRewardVideoId},
        {"AdMob_BannerID_Child", &s.adMobBannerIdChild},
        {"AdMob_InterstitialID_Child", &s.adMobInterstitialIdChild},
        {"AdMob_RewardVideoID_Child", &s.adMobRewardVideoIdChild},
    }};
    for (const auto& [key, value] : units) {
        std::smatch unit;
        if (!std::regex_match(*value, unit, Compiled(R"(ca-app-pub-([0-9]{16})/[0-9]{10})"))) {
            return Problem{key, "must have the form ca-app-pub-<16 digits>/<10 digits>"};
        }
        if (unit[1] != publisher) {
            return Problem{key, "must share the publisher id of AdMob_AppID"};
        }
    }
    if (!s.appsFlyerDevKey.empty() && !Matches(s.appsFlyerDevKey, "[A-Za-z0-9]{22}")) {
        return Problem{"AppsFlyerDevKey", "must be empty or 22 letters and digits"};
    }
    if (s.protectedStoreKey.size() < 16) {
        return Problem{"ProtectedStoreKey", "must be at least 16 characters"};
    }
    if (s.vendor != "local") {
        return Problem{"Vendor", "must be \"local\" (the only implementation this build has)"};
    }
    return std::nullopt;
}

// Reads one settings file into `settings`, remembering where each key came from.
Result<void> MergeFile(const std::filesystem::path& file, Settings& settings,
                       std::map<std::string, std::string>& origins) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Error{"settings file not found or unreadable: " + file.string()};
    }
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& error) {
        return Error{"settings file " + file.string() + " is not valid JSON: " + error.what()};
    }
    if (!json.is_object()) {
        return Error{"settings file " + file.string() + " must hold one JSON object"};
    }
    for (const auto& [key, value] : json.items()) {
        const Field* field = FindField(key);
        if (field == nullptr) {
            return Error{"settings file " + file.string() + ": unknown key \"" + key + "\""};
        }
        if (!value.is_string()) {
            return Error{"settings file " + file.string() + ": \"" + key + "\" must be a text"};
        }
        settings.*(field->member) = value.get<std::string>();
        origins[key] = "settings file " + file.string();
    }
    return {};
}

}  // namespace

std::string SettingsEnvironmentName(std::string_view key) {
    std::string name = "VELLOWAY_";
    for (const char c : key) {
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

std::vector<std::string> SettingsKeys() {
    std::vector<std::string> keys;
    for (const Field& field : FIELDS) {
        keys.emplace_back(field.key);
    }
    return keys;
}

Result<void> Settings::Validate() const {
    if (const auto problem = FindProblem(*this)) {
        return Error{std::string("setting \"") + problem->key + "\" " + problem->message};
    }
    return {};
}

std::string Settings::Describe() const {
    std::string text;
    for (const Field& field : FIELDS) {
        const std::string& value = this->*(field.member);
        text += field.key;
        text += " = ";
        text += field.secret && !value.empty() ? "<hidden>" : "\"" + value + "\"";
        text += '\n';
    }
    return text;
}

double Settings::HttpConnectTimeoutSeconds() const {
    return Seconds(httpConnectTimeout).value_or(5.0);
}

double Settings::HttpTimeoutSeconds() const {
    return Seconds(httpTimeout).value_or(15.0);
}

std::vector<std::string> Settings::SecretValues() const {
    std::vector<std::string> secrets;
    for (const Field& field : FIELDS) {
        const std::string& value = this->*(field.member);
        if (!field.secret || value.empty()) continue;
        secrets.push_back(field.member == &Settings::jandiWebhookUrl ? WebhookToken(value) : value);
    }
    return secrets;
}

Result<void> ApplySettings(Settings& settings, const std::map<std::string, std::string>& values) {
    Settings changed = settings;
    for (const auto& [key, value] : values) {
        const Field* field = FindField(key);
        if (field == nullptr) return Error{"unknown setting \"" + key + "\""};
        changed.*(field->member) = value;
    }
    if (auto valid = changed.Validate(); !valid) return valid;
    settings = std::move(changed);
    return {};
}

Result<Settings> LoadSettings(const SettingsSources& sources) {
    Settings settings;
    std::map<std::string, std::string> origins;
    if (auto merged = MergeFile(sources.baseFile, settings, origins); !merged) {
        return Error{merged.error()};
    }
    if (sources.environment) {
        for (const Field& field : FIELDS) {
            const std::string name = SettingsEnvironmentName(field.key);
            if (const auto value = sources.environment(name)) {
                settings.*(field.member) = *value;
                origins[field.key] = "environment variable " + name;
            }
        }
    }
    if (sources.overrideFile) {
        if (auto merged = MergeFile(*sources.overrideFile, settings, origins); !merged) {
            return Error{merged.error()};
        }
    }
    if (const auto problem = FindProblem(settings)) {
        const auto origin = origins.find(problem->key);
        const std::string from =
            origin != origins.end() ? origin->second : std::string("the built-in default");
        return Error{std::string("setting \"") + problem->key + "\" (from " + from + ") " + problem->message};
    }
    return settings;
}

}  // namespace engine
