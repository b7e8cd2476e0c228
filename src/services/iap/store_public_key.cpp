#include "services/iap/store_public_key.h"

#include <memory>
#include <string>
#include <vector>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace services {
namespace {

engine::Error KeyError(const std::string& problem) {
    return engine::Error{"setting \"StorePublicKey\" " + problem};
}

}  // namespace

engine::Result<void> CheckStorePublicKey(std::string_view base64) {
    if (base64.empty()) return KeyError("must be set (the Base64 RSA public key of the store listing)");
    if (base64.size() % 4 != 0) return KeyError("is not Base64 text (its length is not a multiple of 4)");
    for (const char c : base64) {
        const bool valid = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '+' || c == '/' || c == '=';
        if (!valid) return KeyError("is not Base64 text");
    }
    std::vector<unsigned char> der(base64.size() / 4 * 3);
    const int decoded = EVP_DecodeBlock(der.data(), reinterpret_cast<const unsigned char*>(base64.data()),
                                        static_cast<int>(base64.size()));
    if (decoded < 0) return KeyError("is not Base64 text");
    // EVP_DecodeBlock keeps the padding's zero bytes; the DER length below ignores them.
    size_t padding = 0;
    if (base64.ends_with("==")) {
        padding = 2;
    } else if (base64.ends_with("=")) {
        padding = 1;
    }
    const long length = static_cast<long>(decoded) - static_cast<long>(padding);
    const unsigned char* cursor = der.data();
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(d2i_PUBKEY(nullptr, &cursor, length),
                                                            &EVP_PKEY_free);
    if (!key) return KeyError("is not a DER-encoded public key");
    if (cursor != der.data() + length) return KeyError("has bytes after its public key");
    if (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA)
        return KeyError("is a public key, but not an RSA key");
    return {};
}

}  // namespace services
