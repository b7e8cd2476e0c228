/*
 * Checks AdMob ids by shape alone, without asking any service. Both public checks share HasForm
 * and differ only in the separator, and Validate applies them to the application id first and then
 * to each unit, stopping at the first error.
 */
#include "services/ads/admob_settings.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace services {

namespace {

constexpr std::string_view PUBLISHER_PREFIX = "ca-app-pub-";
// The prefix has 11 characters and the publisher number 16, so the separator sits at index 27 and
// a whole id has 27 + 1 + 10 = 38 characters.
constexpr std::size_t PUBLISHER_LENGTH = 11 + 16;

bool IsDigits(std::string_view text, std::size_t count) {
    return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) {
               // The cast is needed because isdigit is undefined for negative char values.
               return std::isdigit(static_cast<unsigned char>(c));
           });
}

bool HasForm(std::string_view id, char separator) {
    // The length test must come first: it keeps the index and the substr calls below within the
    // text.
    if (!id.starts_with(PUBLISHER_PREFIX) || id.size() != PUBLISHER_LENGTH + 1 + 10) return false;
    return IsDigits(id.substr(PUBLISHER_PREFIX.size(), 16), 16) && id[PUBLISHER_LENGTH] == separator &&
           IsDigits(id.substr(PUBLISHER_LENGTH + 1), 10);
}

}  // namespace

bool IsAdMobAppIdForm(std::string_view id) {
    return HasForm(id, '~');
}

bool IsAdMobUnitIdForm(std::string_view id) {
    return HasForm(id, '/');
}

engine::Result<void> AdMobSettings::Validate() const {
    if (!IsAdMobAppIdForm(AdMob_AppID)) {
        return engine::Error{
            "AdMob_AppID is not an AdMob application id (ca-app-pub-<16 digits>~<10 digits>)"};
    }
    // Pairs each field name with its value so that an error can name the field; the order decides
    // which of several bad ids is reported.
    const std::vector<std::pair<std::string_view, const std::string*>> units = {
        {"AdMob_BannerID", &AdMob_BannerID},
        {"AdMob_InterstitialID", &AdMob_InterstitialID},
        {"AdMob_RewardVideoID", &AdMob_RewardVideoID},
        {"AdMob_BannerID_Child", &AdMob_BannerID_Child},
        {"AdMob_InterstitialID_Child", &AdMob_InterstitialID_Child},
        {"AdMob_RewardVideoID_Child", &AdMob_RewardVideoID_Child},
    };
    // The application id has passed its check, so its first 27 characters are the prefix and the
    // publisher number.
    const std::string_view publisher = std::string_view(AdMob_AppID).substr(0, PUBLISHER_LENGTH);
    for (const auto& [field, id] : units) {
        if (!IsAdMobUnitIdForm(*id)) {
            return engine::Error{std::string(field) +
                                 " is not an AdMob ad unit id (ca-app-pub-<16 digits>/<10 digits>)"};
        }
        if (std::string_view(*id).substr(0, PUBLISHER_LENGTH) != publisher) {
            return engine::Error{std::string(field) + " belongs to another publisher than AdMob_AppID"};
        }
    }
    return {};
}

}  // namespace services
