/*
 * Seals and opens text with AES-128 or triple DES through one pair of templates that handle
 * padding and chaining. Each public function builds the key schedule for its cipher and passes it
 * on with a matching block function; the templates see the schedule only as an untyped pointer, so
 * the two must agree. The block size is taken from the length of the IV.
 */
#include "engine/platform/cbc_ciphers.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

namespace engine {
namespace {

uint8_t* Bytes(std::string& text) {
    return reinterpret_cast<uint8_t*>(text.data());
}

const uint8_t* Bytes(std::string_view text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

// Pads to whole blocks (a full block of padding when the text already is) and chains them.
template <class Context, class Iv>
std::string Encrypt(const Context& context, nettle_cipher_func* cipher, Iv iv, std::string_view plain) {
    const size_t block = iv.size();
    // With 16-byte blocks, 20 bytes get 12 bytes of value 12 and 16 bytes get 16 of value 16;
    // there is always at least one, so decryption can read the count from the last byte.
    const size_t padding = block - plain.size() % block;
    std::string padded(plain);
    padded.append(padding, static_cast<char>(padding));
    std::string sealed(padded.size(), '\0');
    // nettle overwrites the IV with the last sealed block as it goes, which is why iv is taken by
    // value: the caller's stays as it was.
    cbc_encrypt(&context, cipher, block, iv.data(), padded.size(), Bytes(sealed),
                Bytes(std::string_view(padded)));
    return sealed;
}

template <class Context, class Iv>
std::optional<std::string> Decrypt(const Context& context, nettle_cipher_func* cipher, Iv iv,
                                   std::string_view sealed) {
    const size_t block = iv.size();
    // Zero is a multiple of any block size, so empty text needs its own test; without it
    // plain.back() below would read from an empty string.
    if (sealed.empty() || sealed.size() % block != 0) return std::nullopt;
    std::string plain(sealed.size(), '\0');
    cbc_decrypt(&context, cipher, block, iv.data(), sealed.size(), Bytes(plain), Bytes(sealed));
    const auto padding = static_cast<uint8_t>(plain.back());
    // The range is checked before the loop: text is at least one block long, so a count of at most
    // one block cannot make the start index wrap below zero.
    if (padding == 0 || padding > block) return std::nullopt;
    for (size_t i = plain.size() - padding; i < plain.size(); ++i) {
        if (static_cast<uint8_t>(plain[i]) != padding) return std::nullopt;
    }
    plain.resize(plain.size() - padding);
    return plain;
}

// nettle's block functions take their own context type; its CBC takes them through a void pointer.
void AesEncryptBlocks(const void* context, size_t length, uint8_t* out, const uint8_t* in) {
    aes128_encrypt(static_cast<const aes128_ctx*>(context), length, out, in);
}

void AesDecryptBlocks(const void* context, size_t length, uint8_t* out, const uint8_t* in) {
    aes128_decrypt(static_cast<const aes128_ctx*>(context), length, out, in);
}

void TripleDesEncryptBlocks(const void* context, size_t length, uint8_t* out, const uint8_t* in) {
    des3_encrypt(static_cast<const des3_ctx*>(context), length, out, in);
}

void TripleDesDecryptBlocks(const void* context, size_t length, uint8_t* out, const uint8_t* in) {
    des3_decrypt(static_cast<const des3_ctx*>(context), length, out, in);
}

// One schedule serves both directions here, since des3_decrypt applies the three keys in reverse
// itself.
des3_ctx TripleDesContext(const TripleDesKey& key) {
    des3_ctx context{};
    // The answer only says whether one of the three keys is weak; the schedule is set either way.
    static_cast<void>(des3_set_key(&context, key.data()));
    return context;
}

}  // namespace

std::string Aes128CbcEncrypt(const Aes128Key& key, const Aes128Block& iv, std::string_view plain) {
    aes128_ctx context{};
    aes128_set_encrypt_key(&context, key.data());
    return Encrypt(context, AesEncryptBlocks, iv, plain);
}

std::optional<std::string> Aes128CbcDecrypt(const Aes128Key& key, const Aes128Block& iv,
                                            std::string_view sealed) {
    aes128_ctx context{};
    // AES decryption needs a schedule of its own; one set for encryption would not undo the
    // cipher.
    aes128_set_decrypt_key(&context, key.data());
    return Decrypt(context, AesDecryptBlocks, iv, sealed);
}

std::string TripleDesCbcEncrypt(const TripleDesKey& key, const TripleDesBlock& iv, std::string_view plain) {
    return Encrypt(TripleDesContext(key), TripleDesEncryptBlocks, iv, plain);
}

std::optional<std::string> TripleDesCbcDecrypt(const TripleDesKey& key, const TripleDesBlock& iv,
                                               std::string_view sealed) {
    return Decrypt(TripleDesContext(key), TripleDesDecryptBlocks, iv, sealed);
}

}  // namespace engine
