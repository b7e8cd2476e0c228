/*
 * Checks the identity settings in a fixed order, application id, store page, then game server, and
 * returns the first failure as an error, or an empty result when all pass.
 */
#include "core/config/game_settings.h"

#include <algorithm>
#include <cctype>

namespace core {

engine::Result<void> GameSettings::Validate() const {
    // all_of is true for an empty range, so emptiness needs its own test. The lambda takes
    // unsigned char because isalnum is undefined for negative values.
    const bool idOk = !BundleName.empty() &&
                      std::all_of(BundleName.begin(), BundleName.end(),
                                  [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; });
    if (!idOk)
        return engine::Error{
            "settings: BundleName must be a non-empty application id of letters, digits, '.' and '_'"};
    const bool storeOk = storePageUrl.starts_with("market://") || storePageUrl.starts_with("https://") ||
                         storePageUrl.starts_with("http://");
    if (!storeOk)
        return engine::Error{"settings: StorePageURL must start with market://, http:// or https://"};
    // An empty address means no server and skips the check.
    if (!GameServerURL.empty()) {
        const bool scheme = GameServerURL.starts_with("https://") || GameServerURL.starts_with("http://");
        if (!scheme || !GameServerURL.ends_with("/")) {
            return engine::Error{
                "settings: GameServerURL must start with http:// or https:// and end with \"/\""};
        }
    }
    return {};
}

}  // namespace core
