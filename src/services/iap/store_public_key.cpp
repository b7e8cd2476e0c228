#include "services/iap/store_public_key.h"

#include <cstdint>
#include <optional>
#include <string>

#include "core/base64.h"

// The key is read with a small DER reader of its own rather than OpenSSL's: the check runs at
// every start, offline too, and it was the one reason an offline run loaded libcrypto. Nothing
// here verifies a signature; it only makes sure the setting holds what the purchase service needs.

namespace services {
namespace {

engine::Error KeyError(const std::string& problem) {
    return engine::Error{"setting \"StorePublicKey\" " + problem};
}

constexpr uint8_t SEQUENCE = 0x30;
constexpr uint8_t INTEGER = 0x02;
constexpr uint8_t BIT_STRING = 0x03;
constexpr uint8_t OBJECT_ID = 0x06;
constexpr uint8_t NULL_VALUE = 0x05;
// 1.2.840.113549.1.1.1, rsaEncryption.
constexpr std::string_view RSA_ENCRYPTION = "\x2a\x86\x48\x86\xf7\x0d\x01\x01\x01";

struct Element {
    uint8_t tag = 0;
    std::string_view content;
};

// Takes the next element off the front of `der`: one-byte tags, lengths in their shortest DER
// form, contents inside the text.
std::optional<Element> Next(std::string_view& der) {
    if (der.size() < 2) return std::nullopt;
    const auto tag = static_cast<uint8_t>(der[0]);
    if ((tag & 0x1f) == 0x1f) return std::nullopt;
    size_t length = static_cast<uint8_t>(der[1]);
    size_t header = 2;
    if (length & 0x80) {
        const size_t lengthBytes = length & 0x7f;
        if (lengthBytes == 0 || lengthBytes > 4 || der.size() < 2 + lengthBytes) return std::nullopt;
        if (der[2] == 0) return std::nullopt;
        length = 0;
        for (size_t i = 0; i < lengthBytes; ++i) length = length << 8 | static_cast<uint8_t>(der[2 + i]);
        if (length < 0x80) return std::nullopt;
        header += lengthBytes;
    }
    if (der.size() - header < length) return std::nullopt;
    Element element{tag, der.substr(header, length)};
    der.remove_prefix(header + length);
    return element;
}

bool IsPositiveInteger(const std::optional<Element>& element) {
    if (!element || element->tag != INTEGER || element->content.empty()) return false;
    const auto first = static_cast<uint8_t>(element->content[0]);
    if (first & 0x80) return false;
    const bool needlessZero =
        first == 0 && (element->content.size() == 1 || !(static_cast<uint8_t>(element->content[1]) & 0x80));
    return !needlessZero;
}

// RSAPublicKey: SEQUENCE { modulus INTEGER, publicExponent INTEGER }, filling the bit string.
bool IsRsaPublicKey(std::string_view bits) {
    const auto key = Next(bits);
    if (!key || key->tag != SEQUENCE || !bits.empty()) return false;
    std::string_view fields = key->content;
    const auto modulus = Next(fields);
    const auto exponent = Next(fields);
    return IsPositiveInteger(modulus) && IsPositiveInteger(exponent) && fields.empty();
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
    const std::optional<std::string> der = core::Base64Decode(base64);
    if (!der) return KeyError("is not Base64 text");

    // SubjectPublicKeyInfo: SEQUENCE { SEQUENCE { algorithm OID, parameters }, BIT STRING }.
    std::string_view rest = *der;
    const auto info = Next(rest);
    if (!info || info->tag != SEQUENCE) return KeyError("is not a DER-encoded public key");
    std::string_view fields = info->content;
    const auto algorithm = Next(fields);
    const auto bits = Next(fields);
    if (!algorithm || algorithm->tag != SEQUENCE || !bits || bits->tag != BIT_STRING || !fields.empty() ||
        bits->content.empty() || bits->content[0] != 0) {
        return KeyError("is not a DER-encoded public key");
    }
    std::string_view algorithmFields = algorithm->content;
    const auto id = Next(algorithmFields);
    if (!id || id->tag != OBJECT_ID || id->content.empty())
        return KeyError("is not a DER-encoded public key");
    if (!rest.empty()) return KeyError("has bytes after its public key");
    if (id->content != RSA_ENCRYPTION) return KeyError("is a public key, but not an RSA key");
    if (!algorithmFields.empty()) {
        const auto parameters = Next(algorithmFields);
        if (!parameters || parameters->tag != NULL_VALUE || !parameters->content.empty() ||
            !algorithmFields.empty()) {
            return KeyError("is not a DER-encoded public key");
        }
    }
    if (!IsRsaPublicKey(bits->content.substr(1))) return KeyError("is not a DER-encoded public key");
    return {};
}

}  // namespace services
