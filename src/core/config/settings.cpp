/*
 * Holds the table that ties each JSON key to a Settings member, and the rules its text must meet.
 * Values stay text: small scanners at the top judge their form, the Find...Problem functions apply
 * them group by group, and FindProblem runs the groups and reports the first refusal. Validate,
 * ApplySettings and LoadSettings all rest on FindProblem, so the same rules hold whichever way a
 * value arrives. The time-outs are turned into numbers only on request, and PlatformSettingsFrom
 * passes those on to the engine.
 */
#include "core/config/settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <initializer_list>
#include <optional>
#include <span>

#include "engine/net/url.h"

namespace core {
namespace {

using Problem = engine::SettingProblem;

// The token of a webhook address: its last path segment.
std::string WebhookToken(const std::string& url) {
    const size_t slash = url.rfind('/');
    // An address ending in ".../12345678/abcd" gives "abcd"; a text without any slash is returned
    // whole.
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

using Field = engine::SettingField<Settings>;

// JSON keys follow the names the game's settings classes use for them.
const Field FIELDS[] = {
    {"crk", &Settings::crk, engine::SettingKind::Key, true},
    {"BundleName", &Settings::bundleName, engine::SettingKind::Id, false},
    {"StorePageURL", &Settings::storePageUrl, engine::SettingKind::Address, false},
    {"StorePublicKey", &Settings::storePublicKey, engine::SettingKind::Key, false},
    {"LocalStoreInitSeconds", &Settings::localStoreInitSeconds, engine::SettingKind::Id, false},
    {"LocalStoreInitFails", &Settings::localStoreInitFails, engine::SettingKind::Id, false},
    {"LocalStorePayments", &Settings::localStorePayments, engine::SettingKind::Id, false},
    {"GameServerURL", &Settings::gameServerUrl, engine::SettingKind::Address, false},
    {"LogServerURL", &Settings::logServerUrl, engine::SettingKind::Address, false},
    {"PromotionServerURL", &Settings::promotionServerUrl, engine::SettingKind::Address, false},
    {"PolicyServerURL", &Settings::policyServerUrl, engine::SettingKind::Address, false},
    {"ReachabilityURL", &Settings::reachabilityUrl, engine::SettingKind::Address, false},
    {"ReachabilityExpectedText", &Settings::reachabilityExpectedText, engine::SettingKind::Id, false},
    {"JandiWebhookURL", &Settings::jandiWebhookUrl, engine::SettingKind::Address, true, WebhookToken},
    {"ZelCrossPromotionAppID", &Settings::zelCrossPromotionAppId, engine::SettingKind::Id, false},
    {"StudioID", &Settings::studioId, engine::SettingKind::Id, false},
    {"ProjectID", &Settings::projectId, engine::SettingKind::Id, false},
    {"URLOutLinkForPP", &Settings::privacyPolicyUrl, engine::SettingKind::Address, false},
    {"URLOutLinkForTS", &Settings::termsOfServiceUrl, engine::SettingKind::Address, false},
    {"AdMob_AppID", &Settings::adMobAppId, engine::SettingKind::Id, false},
    {"AdMob_BannerID", &Settings::adMobBannerId, engine::SettingKind::Id, false},
    {"AdMob_InterstitialID", &Settings::adMobInterstitialId, engine::SettingKind::Id, false},
    {"AdMob_RewardVideoID", &Settings::adMobRewardVideoId, engine::SettingKind::Id, false},
    {"AdMob_BannerID_Child", &Settings::adMobBannerIdChild, engine::SettingKind::Id, false},
    {"AdMob_InterstitialID_Child", &Settings::adMobInterstitialIdChild, engine::SettingKind::Id, false},
    {"AdMob_RewardVideoID_Child", &Settings::adMobRewardVideoIdChild, engine::SettingKind::Id, false},
    {"AppsFlyerDevKey", &Settings::appsFlyerDevKey, engine::SettingKind::Key, true},
    {"ProtectedStoreKey", &Settings::protectedStoreKey, engine::SettingKind::Key, true},
    {"Vendor", &Settings::vendor, engine::SettingKind::Id, false},
    {"DataEncryptionKey", &Settings::dataEncryptionKey, engine::SettingKind::Key, true},
    {"ServerProtocolKey", &Settings::serverProtocolKey, engine::SettingKind::Key, true},
    {"HttpConnectTimeout", &Settings::httpConnectTimeout, engine::SettingKind::Id, false},
    {"HttpTimeout", &Settings::httpTimeout, engine::SettingKind::Id, false},
    {"PolicyTimeout", &Settings::policyTimeout, engine::SettingKind::Id, false},
};

// The one view of the table that the length check, the description, the secrets, the slots and the
// layered loading share, so a new row in FIELDS reaches all of them. A rule about its content
// still has to be added to a Find...Problem function.
constexpr std::span<const Field> Fields() {
    return FIELDS;
}

// Settings come from files and the environment, so every check below is a plain scan: no regular
// expression (the library's matcher recurses per character and overflows the stack on long texts).

bool IsAsciiDigit(char c) {
    // Compared by range rather than with isdigit, so neither the locale nor a negative char
    // matters.
    return c >= '0' && c <= '9';
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// True for an empty text, so callers that need at least one character must test for that
// themselves.
bool AllOf(std::string_view text, bool (*accepted)(char)) {
    for (const char c : text) {
        if (!accepted(c)) {
            return false;
        }
    }
    return true;
}

bool IsDigits(std::string_view text, std::size_t count) {
    // The exact length is part of the test, which also rules out the empty text for a count above
    // 0.
    return text.size() == count && AllOf(text, IsAsciiDigit);
}

bool HasNoSpace(std::string_view text) {
    for (const char c : text) {
        // The cast matters where char is signed: a byte of 0x80 or more would be negative, fall
        // below 0x20 and be refused as a control character. With it, such bytes pass.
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
        // find gives npos after the last dot; min turns that into the text's end, so the last part
        // is handled like the others. In "com.example.game" the ends are 3, 11 and 16.
        const std::size_t dot = std::min(text.find('.', start), text.size());
        const std::string_view part = text.substr(start, dot - start);
        // Catches "", ".com", "com..game" and "com.": after a final dot, start equals the size and
        // the part is empty.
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
            // A single part such as "game" is well formed but not enough.
            return parts >= 2;
        }
        start = dot + 1;
    }
}

// Base64 letters with at most two '=' of padding at the end.
// "<scheme>://<host>" then optionally a path, query or fragment; no spaces anywhere. Returns the
// host, or nothing when the text is not such an address.
std::optional<std::string_view> WebAddressHost(std::string_view text,
                                               std::initializer_list<std::string_view> schemes) {
    if (!HasNoSpace(text)) {
        return std::nullopt;
    }
    for (const std::string_view scheme : schemes) {
        // With "://" included, "http" cannot match an https address by its first four letters.
        const std::string prefix = std::string(scheme) + "://";
        if (!text.starts_with(prefix)) {
            continue;
        }
        const std::string_view rest = text.substr(prefix.size());
        const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
        // No other scheme can match once one prefix has, so an empty host ends the search.
        if (host.empty()) {
            return std::nullopt;
        }
        return host;
    }
    return std::nullopt;
}

bool IsWebAddress(std::string_view text) {
    // Narrower than the store page's rule, which also accepts market addresses and therefore calls
    // WebAddressHost itself.
    return WebAddressHost(text, {"http", "https"}).has_value();
}

// https://HOST/connect-api/webhook/<8 digits>/<32 hex digits>. The token travels in the address, so
// only this machine (the local service host) may be reached without TLS: the same rule as the
// app-event manager's.
bool IsWebhookAddress(std::string_view text) {
    // This must come first: the code below accepts plain http for any host and leaves it to this
    // test to decide which addresses may carry the token.
    if (!engine::IsSecretSafeAddress(text)) {
        return false;
    }
    std::optional<std::string_view> host = WebAddressHost(text, {"https"});
    // Kept in step with the scheme that matched, because the path is found by skipping the scheme
    // and the host by length.
    std::size_t schemeLength = std::string_view("https://").size();
    if (!host) {
        host = WebAddressHost(text, {"http"});
        schemeLength = std::string_view("http://").size();
        if (!host) {
            return false;
        }
    }
    const std::string_view path = text.substr(schemeLength + host->size());
    constexpr std::string_view PREFIX = "/connect-api/webhook/";
    if (!path.starts_with(PREFIX)) {
        return false;
    }
    const std::string_view ids = path.substr(PREFIX.size());
    // 41 characters: digits at 0 to 7, the slash at 8, hex digits of either case from 9 on. The
    // length is tested first, so ids[8] exists, and a trailing slash or query is refused because
    // it makes the text longer.
    return ids.size() == 8 + 1 + 32 && IsDigits(ids.substr(0, 8), 8) && ids[8] == '/' &&
           AllOf(ids.substr(9), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// "ca-app-pub-<16 digits><separator><10 digits>"; returns the 16-digit publisher id.
std::optional<std::string_view> AdMobPublisher(std::string_view text, char separator) {
    constexpr std::string_view PREFIX = "ca-app-pub-";
    // The prefix has 11 characters, so the whole is 38 long with the separator at index 27 and the
    // last ten digits from 28. Fixing the length first keeps every index below in range.
    if (text.size() != PREFIX.size() + 16 + 1 + 10 || !text.starts_with(PREFIX)) {
        return std::nullopt;
    }
    const std::string_view publisher = text.substr(PREFIX.size(), 16);
    if (!IsDigits(publisher, 16) || text[PREFIX.size() + 16] != separator ||
        !IsDigits(text.substr(PREFIX.size() + 17), 10)) {
        return std::nullopt;
    }
    return publisher;
}

// A number of seconds, digits with an optional fraction, above 0 and at most 600.
std::optional<double> Seconds(std::string_view text) {
    const std::size_t dot = text.find('.');
    // When there is no dot, substr with npos takes the whole text.
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    // Refuses "", ".5", "5." and a second dot, and also forms that from_chars would read, such as
    // "-1" and "1e3".
    if (whole.empty() || !AllOf(whole, IsAsciiDigit) || (dot != std::string_view::npos && fraction.empty()) ||
        !AllOf(fraction, IsAsciiDigit)) {
        return std::nullopt;
    }
    double value = 0.0;
    // from_chars takes '.' as the decimal point in every locale, so the text means the same on
    // each machine.
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    // "0.0" has the right form but is refused here; "600" passes and "600.5" does not.
    if (parsed.ec != std::errc() || value <= 0.0 || value > 600.0) return std::nullopt;
    return value;
}

// Up to two whole digits and an optional fraction of up to three: a short delay in seconds.
bool IsShortSeconds(std::string_view text) {
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    // Unlike Seconds, zero is allowed. The limits on the digits also limit the value: "0" and
    // "99.999" pass, "100" and "1.2345" do not.
    if (whole.empty() || whole.size() > 2 || !AllOf(whole, IsAsciiDigit)) return false;
    if (dot == std::string_view::npos) return true;
    const std::string_view fraction = text.substr(dot + 1);
    return !fraction.empty() && fraction.size() <= 3 && AllOf(fraction, IsAsciiDigit);
}

// The progress key, the application id and the store.
std::optional<Problem> FindStoreProblem(const Settings& s) {
    if (s.crk.empty()) {
        return Problem{"crk", "must be set (the key text of the saved progress)"};
    }
    for (const char c : s.crk) {
        // Accepts 0x21 '!' to 0x7e '~'. Through the cast, bytes of 0x80 and above count as large
        // values and are refused.
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e) {
            return Problem{"crk", "must be printable ASCII without spaces"};
        }
    }
    if (!IsApplicationId(s.bundleName)) {
        return Problem{"BundleName", "must be an application id like com.example.game"};
    }
    // An empty store page is accepted here.
    if (!s.storePageUrl.empty() && !WebAddressHost(s.storePageUrl, {"market", "http", "https"})) {
        return Problem{"StorePageURL", "must start with market://, http:// or https://"};
    }
    // StorePublicKey is checked by the store, which turns itself off when it cannot use the key.
    if (!IsShortSeconds(s.localStoreInitSeconds)) {
        return Problem{"LocalStoreInitSeconds", "must be a number of seconds from 0 to 99.999"};
    }
    // The exact lower-case words are required; "True" or "1" is refused.
    if (s.localStoreInitFails != "true" && s.localStoreInitFails != "false") {
        return Problem{"LocalStoreInitFails", "must be \"true\" or \"false\""};
    }
    if (s.localStorePayments != "approve" && s.localStorePayments != "decline") {
        return Problem{"LocalStorePayments", "must be \"approve\" or \"decline\""};
    }
    return std::nullopt;
}

// The servers' and the links' addresses, and the webhook.
std::optional<Problem> FindAddressProblem(const Settings& s) {
    // Pairs each key with a pointer to its text, so the refusal can name the key. The pointers
    // refer to `s` and are used only during this call.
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
    // Has a stricter form than the addresses above, so it is left out of their list.
    if (!s.jandiWebhookUrl.empty() && !IsWebhookAddress(s.jandiWebhookUrl)) {
        return Problem{
            "JandiWebhookURL",
            "must be empty (off) or https://HOST/connect-api/webhook/<8-digit team id>/<32-hex token>"};
    }
    return std::nullopt;
}

// The ciphers' keys and the HTTP client's time-outs.
std::optional<Problem> FindCipherAndTimeoutProblem(const Settings& s) {
    // Empty is accepted, but a key that is given must reach the minimum length, counted in bytes.
    if (!s.dataEncryptionKey.empty() && s.dataEncryptionKey.size() < 16) {
        return Problem{"DataEncryptionKey", "must be empty or at least 16 characters"};
    }
    if (!s.serverProtocolKey.empty() && s.serverProtocolKey.size() < 24) {
        return Problem{"ServerProtocolKey", "must be empty or at least 24 characters"};
    }
    // Time-outs have no empty form: Seconds finds no digits in an empty text and the setting is
    // refused.
    if (!Seconds(s.httpConnectTimeout)) {
        return Problem{"HttpConnectTimeout", "must be a number of seconds above 0 and at most 600"};
    }
    if (!Seconds(s.httpTimeout)) {
        return Problem{"HttpTimeout", "must be a number of seconds above 0 and at most 600"};
    }
    if (!Seconds(s.policyTimeout)) {
        return Problem{"PolicyTimeout", "must be a number of seconds above 0 and at most 600"};
    }
    return std::nullopt;
}

// The AdMob ids: one application, and every ad unit of the same publisher.
std::optional<Problem> FindAdMobProblem(const Settings& s) {
    // The application id has '~' before its last ten digits and the ad units have '/', so an id
    // pasted into the wrong kind of field is refused by its form.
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
        // All six units are required; an empty one fails the length test like any malformed id.
        const auto unit = AdMobPublisher(*value, '/');
        if (!unit) {
            return Problem{key, "must have the form ca-app-pub-<16 digits>/<10 digits>"};
        }
        // Compares the 16 digits themselves, so a unit from another publisher's account is refused
        // even when its form is right.
        if (*unit != *publisher) {
            return Problem{key, "must share the publisher id of AdMob_AppID"};
        }
    }
    return std::nullopt;
}

// The attribution key, the protected store's key and the vendor.
std::optional<Problem> FindVendorProblem(const Settings& s) {
    if (!s.appsFlyerDevKey.empty() &&
        (s.appsFlyerDevKey.size() != 22 ||
         !AllOf(s.appsFlyerDevKey, [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }))) {
        return Problem{"AppsFlyerDevKey", "must be empty or 22 letters and digits"};
    }
    // Unlike the two cipher keys, this one may not be empty.
    if (s.protectedStoreKey.size() < 16) {
        return Problem{"ProtectedStoreKey", "must be at least 16 characters"};
    }
    if (s.vendor != "local") {
        return Problem{"Vendor", "must be \"local\" (the only implementation this build has)"};
    }
    return std::nullopt;
}

// The first refused setting, in the order of the checks above (lengths first).
std::optional<Problem> FindProblem(const Settings& s) {
    // Over-long texts are refused before the scans below walk through them.
    if (auto tooLong = engine::FindLengthProblem(Fields(), s)) {
        return tooLong;
    }
    // The functions share one signature, so the list holds plain pointers. Its order decides which
    // problem is reported when several settings are wrong; a new group has to be added here to
    // take effect.
    for (auto find : {FindStoreProblem, FindAddressProblem, FindCipherAndTimeoutProblem, FindAdMobProblem,
                      FindVendorProblem}) {
        if (auto problem = find(s)) {
            return problem;
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> SettingsKeys() {
    std::vector<std::string> keys;
    // The names come out in the order of the table.
    for (const Field& field : FIELDS) {
        keys.emplace_back(field.key);
    }
    return keys;
}

engine::Result<void> Settings::Validate() const {
    if (const auto problem = FindProblem(*this)) {
        return engine::Error{engine::DescribeSettingProblem(*problem)};
    }
    return {};
}

std::string Settings::Describe() const {
    return engine::DescribeSettings(Fields(), *this);
}

// Here and in the two methods below, the fallback is reached only for settings that did not pass
// Validate, which demands that the text parse. "2.5" gives 2.5, while "abc" gives 5.0.
double Settings::HttpConnectTimeoutSeconds() const {
    return Seconds(httpConnectTimeout).value_or(5.0);
}

double Settings::HttpTimeoutSeconds() const {
    return Seconds(httpTimeout).value_or(15.0);
}

double Settings::PolicyTimeoutSeconds() const {
    return Seconds(policyTimeout).value_or(5.0);
}

std::vector<std::string> Settings::SecretValues() const {
    return engine::SecretSettingValues(Fields(), *this);
}

// All or nothing: the values go into a copy, and `settings` is replaced only when every key is
// known and the result as a whole is valid.
engine::Result<void> ApplySettings(Settings& settings, const std::map<std::string, std::string>& values) {
    Settings changed = settings;
    // The slots point into `changed`, so they must be made from the copy; writing through them
    // leaves `settings` untouched.
    const std::vector<engine::SettingSlot> slots = engine::SettingSlots(Fields(), changed);
    // A named pair, not a structured binding: clang 14 (the fuzz build) cannot capture those.
    for (const auto& entry : values) {
        const std::string& key = entry.first;
        const auto slot = std::find_if(slots.begin(), slots.end(),
                                       [&key](const engine::SettingSlot& s) { return key == s.key; });
        // One unknown key refuses the whole set. The map is sorted, so with several the first in
        // key order is named.
        if (slot == slots.end()) return engine::Error{"unknown setting \"" + key + "\""};
        *slot->text = entry.second;
    }
    // Checked after the last write and not after each one, because some values depend on others: a
    // new AdMob_AppID with another publisher is valid only together with its six units.
    if (auto valid = changed.Validate(); !valid) return valid;
    settings = std::move(changed);
    return {};
}

engine::PlatformSettings PlatformSettingsFrom(const Settings& settings) {
    engine::PlatformSettings platform;
    // The key is passed on as text, while the time-outs go through their accessors because the
    // HTTP client takes them as numbers.
    platform.protectedStoreKey = settings.protectedStoreKey;
    platform.http.connectTimeoutSeconds = settings.HttpConnectTimeoutSeconds();
    platform.http.totalTimeoutSeconds = settings.HttpTimeoutSeconds();
    platform.secrets = settings.SecretValues();
    return platform;
}

engine::Result<Settings> LoadSettings(const engine::SettingsSources& sources) {
    // FindProblem is handed over as the check, so loaded settings face the same rules as Validate.
    return engine::LoadLayeredSettings(Fields(), sources, FindProblem);
}

}  // namespace core
