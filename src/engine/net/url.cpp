/*
 * Takes addresses apart and puts them together with string views over the caller's text, returning
 * owned strings. OriginLength marks where the authority ends, and the other functions cut there.
 * OriginOf reduces an address to a comparable scheme, host and port, which the redirect rule uses
 * after ResolveLocation has made the target absolute. Nothing is normalised beyond the case of
 * scheme and host and the default port.
 */
#include "engine/net/url.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The length of "scheme://authority" at the start of `url`, or npos without a "://".
size_t OriginLength(std::string_view url) {
    const size_t marker = url.find("://");
    if (marker == std::string_view::npos) return std::string_view::npos;
    const size_t end = url.find_first_of("/?#", marker + 3);
    return end == std::string_view::npos ? url.size() : end;
}

}  // namespace

std::optional<UrlOrigin> OriginOf(std::string_view url) {
    const size_t marker = url.find("://");
    if (marker == std::string_view::npos) return std::nullopt;
    UrlOrigin origin;
    origin.scheme = Lower(url.substr(0, marker));
    if (origin.scheme != "http" && origin.scheme != "https") return std::nullopt;
    std::string_view authority = url.substr(marker + 3, OriginLength(url) - marker - 3);
    // Credentials are no part of where the request goes.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view port;
    // An IPv6 host contains colons itself, so the port is looked for only after the closing
    // bracket. The brackets stay in the host, and IsSecretSafeAddress compares against that form.
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        origin.host = Lower(authority.substr(0, close + 1));
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            port = rest.substr(1);
        }
    } else {
        const size_t colon = authority.rfind(':');
        origin.host = Lower(authority.substr(0, colon));
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    if (origin.host.empty()) return std::nullopt;
    if (port.empty()) {
        origin.port = origin.scheme == "https" ? 443 : 80;
    } else {
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), origin.port);
        // The whole text must be a number from 1 to 65535: "80x" stops early, and "0" and "70000"
        // are out of range.
        if (error != std::errc() || end != port.data() + port.size() || origin.port <= 0 ||
            origin.port > 65535)
            return std::nullopt;
    }
    return origin;
}

// True for https to any host, and for http only when the whole host is one of three loopback
// names. A longer name that merely begins with "localhost" does not match; capitals do, as
// OriginOf lowers them.
bool IsSecretSafeAddress(std::string_view url) {
    const auto origin = OriginOf(url);
    if (!origin) return false;
    if (origin->scheme == "https") return true;
    return origin->host == "127.0.0.1" || origin->host == "[::1]" || origin->host == "localhost";
}

std::string JoinUrl(std::string_view base, std::string_view path) {
    // Without a base the result is empty, whatever the path, rather than a lone path.
    if (base.empty()) return {};
    std::string_view trimmedPath = path;
    while (!trimmedPath.empty() && trimmedPath.front() == '/') trimmedPath.remove_prefix(1);
    std::string_view trimmedBase = base;
    while (!trimmedBase.empty() && trimmedBase.back() == '/') trimmedBase.remove_suffix(1);
    // A base that already names the path ("…/tamblin_ng" or "…/tamblin_ng/") is the address itself.
    std::string_view bare = trimmedPath;
    while (!bare.empty() && bare.back() == '/') bare.remove_suffix(1);
    const size_t originEnd = OriginLength(trimmedBase);
    const bool baseHasPath = originEnd != std::string_view::npos && originEnd < trimmedBase.size();
    // The slash test demands a whole segment, so a base ending in "/myapi" does not already name
    // "api".
    if (!bare.empty() && baseHasPath && trimmedBase.ends_with(bare) &&
        trimmedBase[trimmedBase.size() - bare.size() - 1] == '/') {
        // The path decides the closing slash: a base ending in "/v1/api" with the path "api/" ends
        // in "/v1/api/".
        return std::string(trimmedBase) + (trimmedPath.ends_with('/') ? "/" : "");
    }
    std::string joined(trimmedBase);
    joined += '/';
    joined += trimmedPath;
    return joined;
}

std::string ResolveLocation(std::string_view from, std::string_view location) {
    if (location.find("://") != std::string_view::npos &&
        location.find("://") < location.find_first_of("/?#")) {
        return std::string(location);
    }
    const size_t originEnd = OriginLength(from);
    if (originEnd == std::string_view::npos) return std::string(location);
    // Has to come before the single-slash case, which would also match. "//b/x" takes only the
    // scheme and colon from the old address.
    if (location.starts_with("//")) {
        return std::string(from.substr(0, from.find("://") + 1)) + std::string(location);
    }
    if (location.starts_with("/")) return std::string(from.substr(0, originEnd)) + std::string(location);
    std::string_view path = from.substr(originEnd);
    path = path.substr(0, path.find_first_of("?#"));
    const size_t slash = path.rfind('/');
    const std::string_view directory = slash == std::string_view::npos ? "/" : path.substr(0, slash + 1);
    return std::string(from.substr(0, originEnd)) + std::string(directory) + std::string(location);
}

}  // namespace engine
