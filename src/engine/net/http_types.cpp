/*
 * Builds requests, names their enums for logs and trace rows, and converts form fields to and from
 * their URL-encoded text. Encoding and decoding work byte by byte, so UTF-8 passes through without
 * being interpreted. The functions keep no state and report no errors: input that cannot be
 * decoded comes out as it went in.
 */
#include "engine/net/http_types.h"

#include <cctype>

namespace engine {
namespace {

// Returns -1 for a character that is no hex digit, which UrlDecode uses to tell a real escape from
// a stray percent sign.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%41" becomes 4 * 16 + 1 = 65, the letter A. The bound i + 2 < size keeps both digits inside the
// text, so "100%" and "%4" stay as they are, as does "%zz".
std::string UrlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for negative values, which a plain char
        // holds for bytes above 127 where char is signed.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameNoCase(text.substr(0, prefix.size()), prefix);
}

const char* HttpMethodName(HttpMethod method) {
    return method == HttpMethod::Get ? "GET" : "POST";
}

// These words go into the "http_done" row and the log, so changing one changes what readers of the
// trace see.
const char* HttpErrorKindName(HttpErrorKind kind) {
    switch (kind) {
        case HttpErrorKind::None:
            return "none";
        case HttpErrorKind::CouldNotConnect:
            return "could-not-connect";
        case HttpErrorKind::ConnectTimedOut:
            return "connect-timed-out";
        case HttpErrorKind::TimedOut:
            return "timed-out";
        case HttpErrorKind::Aborted:
            return "aborted";
        case HttpErrorKind::Error:
            return "error";
    }
    // Reached only by a value outside the enum.
    return "error";
}

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest request;
    request.method = HttpMethod::Get;
    request.url = std::move(url);
    return request;
}

// The method is left at its default, Post; the same holds for PostRaw.
HttpRequest HttpRequest::PostForm(std::string url, HttpFormFields fields) {
    HttpRequest request;
    request.url = std::move(url);
    request.formFields = std::move(fields);
    return request;
}

HttpRequest HttpRequest::PostRaw(std::string url, std::string body, HttpHeaderList headers) {
    HttpRequest request;
    request.url = std::move(url);
    request.body = std::move(body);
    request.headers = std::move(headers);
    return request;
}

// The view points into this response's own headers, so it must not outlive them or a change to
// them.
std::optional<std::string_view> HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameNoCase(key, name)) return std::string_view(value);
    }
    return std::nullopt;
}

std::string UrlEncode(std::string_view text) {
    constexpr const char* DIGITS = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Everything else is escaped per byte: a space (0x20) becomes "%20", and a two-byte letter
        // such as C3 A9 becomes "%C3%A9".
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += DIGITS[byte >> 4];
            out += DIGITS[byte & 15];
        }
    }
    return out;
}

std::string UrlEncodeForm(const HttpFormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Testing the output is enough to place separators, because even a pair with empty name
        // and value has already added "=".
        if (!out.empty()) out += '&';
        out += UrlEncode(name);
        out += '=';
        out += UrlEncode(value);
    }
    return out;
}

// Splits on "&" and "=" before decoding, so an escaped "%26" or "%3D" stays part of its name or
// value. "a=1&&b" gives (a, 1) and (b, empty): empty pairs are dropped, and a name without "="
// gets an empty value.
HttpFormFields UrlDecodeForm(std::string_view encoded) {
    HttpFormFields fields;
    while (!encoded.empty()) {
        const size_t end = encoded.find('&');
        const std::string_view pair = encoded.substr(0, end);
        if (!pair.empty()) {
            // Only the first "=" separates, so "a=b=c" is the name a with the value "b=c".
            const size_t equals = pair.find('=');
            if (equals == std::string_view::npos) {
                fields.emplace_back(UrlDecode(pair), std::string());
            } else {
                fields.emplace_back(UrlDecode(pair.substr(0, equals)), UrlDecode(pair.substr(equals + 1)));
            }
        }
        if (end == std::string_view::npos) break;
        encoded.remove_prefix(end + 1);
    }
    return fields;
}

}  // namespace engine
