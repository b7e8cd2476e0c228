#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/result.h"
#include "engine/platform/layered_settings.h"
#include "engine/platform_services.h"

namespace core {

// Every outside address, id and key of the build, with offline defaults. Loaded once at start-up
// through the platform's layers (engine/platform/layered_settings.h): these defaults, the assets'
// settings.json, VELLOWAY_<KEY> environment variables, then the file given with --settings. An empty
// server address switches that service off. Secrets are never printed: Describe masks them, and
// SecretValues feeds the log's and the trace's redaction.
struct Settings {
    // AES key text of the saved progress; only its first 16 bytes take part.
    std::string crk;
    // The application id; also names the app in its store link.
    std::string bundleName = "com.velloway.game";
    // Prefix of the game's store page; the application id is appended.
    std::string storePageUrl = "market://details?id=";
    // Base64 of the store's DER-encoded RSA public key for receipts.
    std::string storePublicKey;
    // The local store of builds without a vendor's: seconds its start takes, whether the start
    // then fails ("true"/"false") and whether payments go through ("approve") or not ("decline").
    std::string localStoreInitSeconds = "1";
    std::string localStoreInitFails = "false";
    std::string localStorePayments = "approve";

    // Base address of the game server, ending in "/".
    std::string gameServerUrl;
    // Host addresses (scheme and host, no path) of the maker's services; each appends its own path.
    std::string logServerUrl;
    std::string promotionServerUrl;
    std::string policyServerUrl;
    // The address the reachability monitor probes.
    std::string reachabilityUrl;
    // The text the probe's answer must be for the network to count as verified.
    std::string reachabilityExpectedText = "velloway-reachable";
    // Incoming-webhook address for app-event messages; it carries its token, so it is a secret.
    std::string jandiWebhookUrl;

    std::string zelCrossPromotionAppId;
    std::string studioId = "VW";
    std::string projectId = "0";
    std::string privacyPolicyUrl;
    std::string termsOfServiceUrl;

    // AdMob application and ad unit ids; the defaults are Google's public test ids.
    std::string adMobAppId = "ca-app-pub-3940256099942544~3347511713";
    std::string adMobBannerId = "ca-app-pub-3940256099942544/6300978111";
    std::string adMobInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    std::string adMobRewardVideoId = "ca-app-pub-3940256099942544/5224354917";
    std::string adMobBannerIdChild = "ca-app-pub-3940256099942544/6300978111";
    std::string adMobInterstitialIdChild = "ca-app-pub-3940256099942544/1033173712";
    std::string adMobRewardVideoIdChild = "ca-app-pub-3940256099942544/5224354917";

    // The attribution SDK's developer key.
    std::string appsFlyerDevKey;
    // HMAC key of the protected preference store.
    std::string protectedStoreKey;
    // Keys of the ciphers carried beside the server commands (AES, 16 bytes or more, and
    // Triple-DES, 24 bytes or more); empty leaves those ciphers without a key.
    std::string dataEncryptionKey;
    std::string serverProtocolKey;

    // The HTTP client's own time-outs in seconds (decimal text); every request has both.
    std::string httpConnectTimeout = "5";
    std::string httpTimeout = "15";
    // The whole of the age-policy request, in seconds: past it the gate passes as with no answer.
    std::string policyTimeout = "5";

    // Which implementation serves ads, app events, attribution, purchases and reachability.
    std::string vendor = "local";

    [[nodiscard]] engine::Result<void> Validate() const;
    // One "Key = value" line per setting, secrets shown as "<hidden>" (or "" when empty).
    std::string Describe() const;
    // The time-outs as numbers (Validate has checked them).
    double HttpConnectTimeoutSeconds() const;
    double HttpTimeoutSeconds() const;
    double PolicyTimeoutSeconds() const;
    // The non-empty secret values, for redaction. For the webhook address that is its token, so
    // a trace still shows where a message went.
    std::vector<std::string> SecretValues() const;
};

// Merges the sources in the platform's order and validates the result once. The error names the
// file (or environment variable) and the key.
engine::Result<Settings> LoadSettings(const engine::SettingsSources& sources);

// Sets settings by their JSON keys (as a settings file would) and validates the result; the error
// names the key. For the app's own overrides, such as pointing every service at a local host.
engine::Result<void> ApplySettings(Settings& settings, const std::map<std::string, std::string>& values);

// What the platform takes from the settings: the protected store's key, the HTTP time-outs and the
// secrets to redact.
engine::PlatformSettings PlatformSettingsFrom(const Settings& settings);

// The JSON keys of every setting, in the order of Describe.
std::vector<std::string> SettingsKeys();

}  // namespace core
