#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The scheme, host and port of an address, lower-cased, with the scheme's default port filled in:
// two addresses with equal origins reach the same server the same way.
struct UrlOrigin {
    std::string scheme;
    std::string host;
    int port = 0;
    bool operator==(const UrlOrigin&) const = default;
};

// The origin of an http or https address; nothing for any other scheme or a malformed address.
std::optional<UrlOrigin> OriginOf(std::string_view url);

// Whether a request to `url` may carry a secret (a token in its path, say): https to any host, or
// plain http to this machine only (127.0.0.1, ::1 or localhost), where nobody else reads it.
bool IsSecretSafeAddress(std::string_view url);

// A service's base address and one of its paths, with exactly one "/" between them: a base with
// or without a trailing "/" gives the same address, and a base that already ends in the path is
// not extended a second time. An empty base stays empty (the service is off).
std::string JoinUrl(std::string_view base, std::string_view path);

// Where a redirect's Location leads from `from`: absolute addresses as they are, "//host/..."
// with the scheme of `from`, "/path" on the origin of `from`, anything else beside its path.
std::string ResolveLocation(std::string_view from, std::string_view location);

}  // namespace engine
