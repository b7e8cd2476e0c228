// The ciphers beside the server commands, opening text that came over the network: every one must
// refuse damaged or foreign text, never crash on it.
#include "fuzz_input.h"
#include "services/server/server_ciphers.h"
#include "services/services_ports.h"

namespace {

const bool KEYS_SET = [] {
    services::Services().dataEncryptionKey = "fuzz data encryption key";
    services::Services().serverProtocolKey = "fuzz server protocol key text";
    return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)KEYS_SET;
    const std::string_view text = fuzz::Text(data, size);
    (void)services::AESWrapper("fuzz aes wrapper key").Decrypt(text);
    (void)services::DataEncryption::DecryptText(text);
    (void)services::DataEncryption::DecryptBytes(std::vector<uint8_t>(data, data + size));
    (void)services::ServerProtocolEncryption::Decrypt(text);
    (void)services::XOR::DecryptFromBase64(text, "key");
    // What is sealed opens to itself.
    const auto sealed = services::DataEncryption::EncryptText(text);
    if (sealed && services::DataEncryption::DecryptText(*sealed) != std::optional<std::string>(text))
        __builtin_trap();
    return 0;
}
