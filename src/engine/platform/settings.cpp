/*
 * Loads the settings, checks them and offers them as text, as numbers and as a list of secrets.
 * One table ties each JSON key to its Settings member, and loading, environment lookup,
 * description and secret collection all walk it. LoadSettings merges the base file, then the
 * environment, then the override file, so a later source wins, and it validates only the merged
 * result. ApplySettings runs the same validation on a copy before it replaces the caller's
 * settings. Validation stops at the first problem, which names the key at fault.
 */
#include "engine/platform/settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/json_text.h"
#include "engine/net/url.h"

namespace engine {
namespace {

// One setting: its external key, the member that holds its text, and whether the value has to be
// hidden. Through the member pointer, loops can read or write any setting without naming it. A new
// row is picked up by files, environment and Describe at once, but a rule on its form has to be
// added to FindProblem.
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
    {"PolicyTimeout", &Settings::policyTimeout, false},
};

// Compares exactly, case included. The result points into the static table, so it stays valid for
// the life of the program; null means an unknown key.
const Field* FindField(std::string_view key) {
    for (const Field& field : FIELDS) {
        if (key == field.key) {
            return &field;
        }
    }
    return nullptr;
}

// What is wrong and with which setting. The message is worded to follow the quoted key, as in:
// setting "crk" must be set. The key must be spelled as in FIELDS, because LoadSettings uses it to
// look up where the value came from.
struct Problem {
    const char* key;
    std::string message;
};

// Settings come from files and the environment, so every check below is a plain scan: no regular
// expression (the library's matcher recurses per character and overflows the stack on long texts).
constexpr std::size_t MAX_ADDRESS_LENGTH = 2048;
constexpr std::size_t MAX_KEY_LENGTH = 4096;
// Ids and names are short; this only keeps a pasted blob from travelling into every request.
constexpr std::size_t MAX_ID_LENGTH = 256;

// These tests compare character ranges directly, so the locale cannot change what counts as a
// digit, letter or space.
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// True for an empty text, so callers that need at least one character test for that themselves.
bool AllOf(std::string_view text, bool (*accepted)(char)) {
    for (const char c : text) {
        if (!accepted(c)) {
            return false;
        }
    }
    return true;
}

// Demands exactly `count` digits, neither fewer nor more.
bool IsDigits(std::string_view text, std::size_t count) {
    return text.size() == count && AllOf(text, IsAsciiDigit);
}

bool HasNoSpace(std::string_view text) {
    for (const char c : text) {
        // The cast matters where char is signed: bytes of UTF-8 text above 0x7f would be negative
        // there and be taken for control characters.
        if (IsAsciiSpace(c) || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

// "com.example.game": two or more dot-separated parts, each a letter then letters, digits or '_'.
bool IsApplicationId(std::string_view text) {
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        // Without a further dot, find returns npos and the minimum turns it into the end of the
        // text, which marks the last part.
        const std::size_t dot = std::min(text.find('.', start), text.size());
        const std::string_view part = text.substr(start, dot - start);
        // An empty part covers a leading, doubled or trailing dot: in "a.b." the third part starts
        // at the end of the text and is empty.
        if (part.empty() || !IsAsciiLetter(part.front())) {
            return false;
        }
        for (const char c : part) {
            if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_') {
                return false;
            }
        }
        ++parts;
        if (dot == text.size()) {
            // A single part such as "game" has passed every character check but is still refused
            // here.
            return parts >= 2;
        }
        start = dot + 1;
    }
}

// Base64 letters with at most two '=' of padding at the end.
bool IsBase64(std::string_view text) {
    std::size_t padding = 0;
    // Counts '=' from the end; the size test stops the scan on a text made up of nothing else.
    while (padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    const std::string_view body = text.substr(0, text.size() - padding);
    // Padding alone is no value, so "==" is refused along with three or more '='. An '=' in the
    // middle stays in the body and fails the letter test.
    if (body.empty() || padding > 2) {
        return false;
    }
    return AllOf(body, [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '+' || c == '/'; });
}

// "<scheme>://<host>" then optionally a path, query or fragment; no spaces anywhere. Returns the
// host, or nothing when the text is not such an address.
std::optional<std::string_view> WebAddressHost(std::string_view text,
                                               std::initializer_list<std::string_view> schemes) {
    if (!HasNoSpace(text)) {
        return std::nullopt;
    }
    for (const std::string_view scheme : schemes) {
        // The separator is part of the prefix, so "http" does not match an https address and the
        // order of the schemes does not matter.
        const std::string prefix = std::string(scheme) + "://";
        if (!text.starts_with(prefix)) {
            continue;
        }
        const std::string_view rest = text.substr(prefix.size());
        // The host ends at the first '/', '?' or '#', or at the end of the text. A port stays with
        // it: HOST:8080/path gives HOST:8080. The returned view points into `text` and must not
        // outlive it.
        const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
        if (host.empty()) {
            return std::nullopt;
        }
        return host;
    }
    return std::nullopt;
}

bool IsWebAddress(std::string_view text) {
    return WebAddressHost(text, {"http", "https"}).has_value();
}

// https://HOST/connect-api/webhook/<8 digits>/<32 hex digits>. The token travels in the address, so
// only a loopback host (the local service host) may be reached without TLS.
bool IsWebhookAddress(std::string_view text) {
    // The token travels in the path: the same rule as the app-event manager's.
    if (!IsSecretSafeAddress(text)) {
        return false;
    }
    // https is tried first, then http; the matched scheme decides how many characters come before
    // the host.
    std::optional<std::string_view> host = WebAddressHost(text, {"https"});
    std::size_t schemeLength = std::string_view("https://").size();
    if (!host) {
        host = WebAddressHost(text, {"http"});
        schemeLength = std::string_view("http://").size();
        if (!host) {
            return false;
        }
    }
    // The host follows the scheme directly, so the two lengths added together give the start of
    // the path.
    const std::string_view path = text.substr(schemeLength + host->size());
    constexpr std::string_view PREFIX = "/connect-api/webhook/";
    if (!path.starts_with(PREFIX)) {
        return false;
    }
    const std::string_view ids = path.substr(PREFIX.size());
    // The length is tested first, which keeps index 8 and the substr calls in range. 41 characters
    // are 8 digits, a slash at index 8 and 32 hex digits from index 9, so a trailing slash or a
    // query makes the address fail.
    return ids.size() == 8 + 1 + 32 && IsDigits(ids.substr(0, 8), 8) && ids[8] == '/' &&
           AllOf(ids.substr(9), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// "ca-app-pub-<16 digits><separator><10 digits>"; returns the 16-digit publisher id.
std::optional<std::string_view> AdMobPublisher(std::string_view text, char separator) {
    constexpr std::string_view PREFIX = "ca-app-pub-";
    // The exact size, 11 + 16 + 1 + 10 = 38, is settled first, so the fixed positions below exist:
    // publisher at 11, separator at 27, last ten digits at 28.
    if (text.size() != PREFIX.size() + 16 + 1 + 10 || !text.starts_with(PREFIX)) {
        return std::nullopt;
    }
    const std::string_view publisher = text.substr(PREFIX.size(), 16);
    if (!IsDigits(publisher, 16) || text[PREFIX.size() + 16] != separator ||
        !IsDigits(text.substr(PREFIX.size() + 17), 10)) {
        return std::nullopt;
    }
    // A view into the caller's text, valid only as long as that text is.
    return publisher;
}

// Goes by the spelling of the key: most addresses end in "URL", while the two outgoing links carry
// "URLOutLink" at the front. The answer decides only the length limit, not the format check.
bool IsAddressSetting(std::string_view key) {
    return key.ends_with("URL") || key.find("URLOutLink") != std::string_view::npos;
}

bool IsKeySetting(std::string_view key) {
    return key == "crk" || key.ends_with("Key");
}

// The longest text a setting may hold, by what it is.
std::size_t MaxLength(std::string_view key) {
    // A new key gets its limit from its name: one ending in "URL" may hold 2048 characters, one
    // ending in "Key" 4096, and one that fits neither group 256.
    if (IsAddressSetting(key)) {
        return MAX_ADDRESS_LENGTH;
    }
    if (IsKeySetting(key)) {
        return MAX_KEY_LENGTH;
    }
    return MAX_ID_LENGTH;
}

// Covers every row of the table, including settings that have no format rule of their own. The
// message gives the length and not the value, so a secret does not end up in it.
std::optional<Problem> FindLengthProblem(const Settings& s) {
    for (const Field& field : FIELDS) {
        const std::size_t limit = MaxLength(field.key);
        const std::size_t length = (s.*(field.member)).size();
        if (length > limit) {
            return Problem{field.key, "is " + std::to_string(length) + " characters long; at most " +
                                          std::to_string(limit) + " are allowed"};
        }
    }
    return std::nullopt;
}

// A number of seconds, digits with an optional fraction, above 0 and at most 600.
std::optional<double> Seconds(std::string_view text) {
    const std::size_t dot = text.find('.');
    // Without a dot, npos makes substr return the whole text.
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    // A dot needs digits on both sides, so "5." and ".5" fail while "2.5" passes. The empty
    // fraction is tested separately because AllOf accepts an empty text. Signs and exponents such
    // as "1e3" fail the digit test.
    if (whole.empty() || !AllOf(whole, IsAsciiDigit) || (dot != std::string_view::npos && fraction.empty()) ||
        !AllOf(fraction, IsAsciiDigit)) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    // Zero is a well-formed number but no usable timeout, so "0" and "0.0" are refused here; "600"
    // is the largest value accepted.
    if (parsed.ec != std::errc() || value <= 0.0 || value > 600.0) return std::nullopt;
    return value;
}

// Up to two whole digits and an optional fraction of up to three: a short delay in seconds.
bool IsShortSeconds(std::string_view text) {
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    // Limiting the digits limits the value without parsing it: "0" and "99.999" pass, "100" and
    // "1.2345" do not. Unlike Seconds, this accepts zero.
    if (whole.empty() || whole.size() > 2 || !AllOf(whole, IsAsciiDigit)) return false;
    if (dot == std::string_view::npos) return true;
    const std::string_view fraction = text.substr(dot + 1);
    return !fraction.empty() && fraction.size() <= 3 && AllOf(fraction, IsAsciiDigit);
}

// The token of a webhook address: its last path segment.
std::string WebhookToken(const std::string& url) {
    // The last slash comes directly before the token. A text without a slash is returned whole.
    const size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

std::optional<Problem> FindProblem(const Settings& s) {
    // Runs first, so the scans below work on texts of limited length.
    if (auto tooLong = FindLengthProblem(s)) {
        return tooLong;
    }
    if (s.crk.empty()) {
        return Problem{"crk", "must be set (the key text of the saved progress)"};
    }
    for (const char c : s.crk) {
        // 0x21 to 0x7e leaves out the space, control characters and all bytes beyond ASCII.
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e) {
            return Problem{"crk", "must be printable ASCII without spaces"};
        }
    }
    if (!IsApplicationId(s.bundleName)) {
        return Problem{"BundleName", "must be an application id like com.example.game"};
    }
    // An empty address is allowed here and means that none is set; the "market" scheme is accepted
    // for this setting alone.
    if (!s.storePageUrl.empty() && !WebAddressHost(s.storePageUrl, {"market", "http", "https"})) {
        return Problem{"StorePageURL", "must start with market://, http:// or https://"};
    }
    if (!s.storePublicKey.empty() && !IsBase64(s.storePublicKey)) {
        return Problem{"StorePublicKey", "must be Base64 text"};
    }
    if (!IsShortSeconds(s.localStoreInitSeconds)) {
        return Problem{"LocalStoreInitSeconds", "must be a number of seconds from 0 to 99.999"};
    }
    // Settings are kept as text, so a flag is one of two exact words; "True" or "1" is refused.
    if (s.localStoreInitFails != "true" && s.localStoreInitFails != "false") {
        return Problem{"LocalStoreInitFails", "must be \"true\" or \"false\""};
    }
    if (s.localStorePayments != "approve" && s.localStorePayments != "decline") {
        return Problem{"LocalStorePayments", "must be \"approve\" or \"decline\""};
    }
    // Holds pointers to the members, so nothing is copied, and pairs each with the key to report.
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
    if (!s.jandiWebhookUrl.empty() && !IsWebhookAddress(s.jandiWebhookUrl)) {
        return Problem{
            "JandiWebhookURL",
            "must be empty (off) or https://HOST/connect-api/webhook/<8-digit team id>/<32-hex token>"};
    }
    // Empty is accepted, but a key that is given has to reach the minimum length, counted in
    // bytes.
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
    if (!Seconds(s.policyTimeout)) {
        return Problem{"PolicyTimeout", "must be a number of seconds above 0 and at most 600"};
    }
    // The app id has '~' between its numbers and the ad units below have '/', so one kind pasted
    // in place of the other is refused. Its publisher id is kept for comparison with each unit.
    const auto publisher = AdMobPublisher(s.adMobAppId, '~');
    if (!publisher) {
        return Problem{"AdMob_AppID", "must have the form ca-app-pub-<16 digits>~<10 digits>"};
    }
    const std::array<std::pair<const char*, const std::string*>, 6> units = {{
        {"AdMob_BannerID", &s.adMobBannerId},
        {"AdMob_InterstitialID", &s.adMobInterstitialId},
        {"AdMob_RewardVideoID", &s.adMobRewardVideoId},
        {"AdMob_BannerID_Child", &s.adMobBannerIdChild},
        {"AdMob_InterstitialID_Child", &s.adMobInterstitialIdChild},
        {"AdMob_RewardVideoID_Child", &s.adMobRewardVideoIdChild},
    }};
    for (const auto& [key, value] : units) {
        const auto unit = AdMobPublisher(*value, '/');
        if (!unit) {
            return Problem{key, "must have the form ca-app-pub-<16 digits>/<10 digits>"};
        }
        // Catches units copied from another account: each can be well formed on its own and still
        // not belong to this app id.
        if (*unit != *publisher) {
            return Problem{key, "must share the publisher id of AdMob_AppID"};
        }
    }
    if (!s.appsFlyerDevKey.empty() &&
        (s.appsFlyerDevKey.size() != 22 ||
         !AllOf(s.appsFlyerDevKey, [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }))) {
        return Problem{"AppsFlyerDevKey", "must be empty or 22 letters and digits"};
    }
    // Unlike the two keys above, this one may not be empty, since an empty text is also shorter
    // than 16.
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
    auto parsed = ParseJsonText(text.str(), "settings file " + file.string());
    if (!parsed) {
        return Error{parsed.error()};
    }
    const nlohmann::json& json = *parsed;
    if (!json.is_object()) {
        return Error{"settings file " + file.string() + " must hold one JSON object"};
    }
    // Only keys present in the file are written; the others keep what an earlier source or the
    // default gave them. An error part way through leaves the earlier keys written, which does no
    // harm in LoadSettings because it then drops the whole object.
    for (const auto& [key, value] : json.items()) {
        const Field* field = FindField(key);
        // Unknown keys are errors, so a misspelt name is reported instead of leaving the setting
        // silently unchanged.
        if (field == nullptr) {
            return Error{"settings file " + file.string() + ": unknown key \"" + key + "\""};
        }
        // Numbers and flags have to be quoted too: "5" is accepted, a bare 5 is not.
        if (!value.is_string()) {
            return Error{"settings file " + file.string() + ": \"" + key + "\" must be a text"};
        }
        settings.*(field->member) = value.get<std::string>();
        // A later source overwrites the entry, so it names the one whose value is in force.
        origins[key] = "settings file " + file.string();
    }
    return {};
}

}  // namespace

// Puts the fixed prefix before the key in capitals. Underscores stay and none are added, so
// AdMob_AppID ends as ADMOB_APPID and StudioID as STUDIOID.
std::string SettingsEnvironmentName(std::string_view key) {
    std::string name = "VELLOWAY_";
    for (const char c : key) {
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

// Keys come in table order, the same order Describe prints them in.
std::vector<std::string> SettingsKeys() {
    std::vector<std::string> keys;
    for (const Field& field : FIELDS) {
        keys.emplace_back(field.key);
    }
    return keys;
}

Result<void> Settings::Validate() const {
    // Reports only the first problem, so a second one shows up after the first is corrected.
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
        // An empty secret is printed as "" rather than hidden, which shows that it is not set.
        text += field.secret && !value.empty() ? "<hidden>" : "\"" + value + "\"";
        text += '\n';
    }
    return text;
}

double Settings::HttpConnectTimeoutSeconds() const {
    // The fallback applies only to settings that have not passed Validate, which refuses any text
    // Seconds cannot read. The same holds for the two methods below.
    return Seconds(httpConnectTimeout).value_or(5.0);
}

double Settings::HttpTimeoutSeconds() const {
    return Seconds(httpTimeout).value_or(15.0);
}

double Settings::PolicyTimeoutSeconds() const {
    return Seconds(policyTimeout).value_or(5.0);
}

std::vector<std::string> Settings::SecretValues() const {
    std::vector<std::string> secrets;
    for (const Field& field : FIELDS) {
        const std::string& value = this->*(field.member);
        if (!field.secret || value.empty()) continue;
        // For the webhook only the token is secret, and listing it alone lets it be found even
        // where it appears without the rest of the address.
        secrets.push_back(field.member == &Settings::jandiWebhookUrl ? WebhookToken(value) : value);
    }
    return secrets;
}

Result<void> ApplySettings(Settings& settings, const std::map<std::string, std::string>& values) {
    // Works on a copy, so an unknown key or a failed check leaves the caller's settings untouched.
    Settings changed = settings;
    for (const auto& [key, value] : values) {
        const Field* field = FindField(key);
        if (field == nullptr) return Error{"unknown setting \"" + key + "\""};
        changed.*(field->member) = value;
    }
    // Checked once, after all values are in, so settings that depend on each other can change
    // together: a new app id and its six ad units would fail if applied one at a time.
    if (auto valid = changed.Validate(); !valid) return valid;
    settings = std::move(changed);
    return {};
}

Result<Settings> LoadSettings(const SettingsSources& sources) {
    Settings settings;
    std::map<std::string, std::string> origins;
    // The base file is required; when it cannot be read, loading stops here.
    if (auto merged = MergeFile(sources.baseFile, settings, origins); !merged) {
        return Error{merged.error()};
    }
    // An empty function means that no environment is consulted.
    if (sources.environment) {
        for (const Field& field : FIELDS) {
            const std::string name = SettingsEnvironmentName(field.key);
            // A value that is present but empty still replaces the one from the file; only a
            // missing value leaves it alone.
            if (const auto value = sources.environment(name)) {
                settings.*(field.member) = *value;
                origins[field.key] = "environment variable " + name;
            }
        }
    }
    // The override file is optional, but once named it has to be readable and well formed like the
    // base file.
    if (sources.overrideFile) {
        if (auto merged = MergeFile(*sources.overrideFile, settings, origins); !merged) {
            return Error{merged.error()};
        }
    }
    // Checked only after all sources are merged, so a later source may replace a bad value or
    // supply a missing one.
    if (const auto problem = FindProblem(settings)) {
        const auto origin = origins.find(problem->key);
        const std::string from =
            origin != origins.end() ? origin->second : std::string("the built-in default");
        return Error{std::string("setting \"") + problem->key + "\" (from " + from + ") " + problem->message};
    }
    return settings;
}

}  // namespace engine
