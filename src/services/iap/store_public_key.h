#pragma once

#include <string_view>

#include "engine/base/result.h"

namespace services {

// Checks the store listing's public key (setting "StorePublicKey"): Base64 text of a DER-encoded
// SubjectPublicKeyInfo holding an RSA key, as the store's console gives it. The purchase service
// verifies receipts with it, so a broken key stops start-up instead of failing every purchase.
// The error names the setting.
[[nodiscard]] engine::Result<void> CheckStorePublicKey(std::string_view base64);

}  // namespace services
