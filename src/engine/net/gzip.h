#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A gzip stream of `data` (RFC 1952).
std::string GzipCompress(std::string_view data);

// The inflated content of a gzip stream, or nullopt when the stream is broken, truncated, or
// would inflate past `maxBytes` (so a small hostile answer cannot take unbounded memory).
std::optional<std::string> GzipInflate(std::string_view data, size_t maxBytes);

}  // namespace engine
