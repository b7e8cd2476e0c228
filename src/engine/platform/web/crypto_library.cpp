// libcrypto is not part of the browser build: the ciphers that need it report so.
#include "engine/platform/desktop/crypto_library.h"

namespace engine {

Result<const CryptoLibrary*> CryptoLibrary::Get() {
    return Error{"crypto: the browser build has no libcrypto (triple DES)"};
}

bool CryptoLibrary::IsLoaded() {
    return false;
}

}  // namespace engine
