#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// Standard Base64 (RFC 4648 alphabet, "=" padding), the text form of every enciphered save entry.
std::string Base64Encode(std::string_view bytes);

// Nothing for text that is not canonical padded Base64: a wrong length, a character outside the
// alphabet, misplaced "=" or stray bits in the last character. Saves are only ever written by
// Base64Encode, so anything else means the entry was damaged.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace core
