/*
 * Turns a JSON tree into text by walking it with AppendJson, which recurses into arrays and
 * objects and appends to one output string. Floating-point numbers go through AppendNumber for
 * their shortest form, while texts and object keys go through AppendString, which redacts and then
 * escapes them. No whitespace is added between tokens, so a value stays on one line.
 */
#include "engine/trace/json_line.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

void AppendNumber(std::string& out, double value) {
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[64];
    std::to_chars_result result;
    const float narrow = static_cast<float>(value);
    // A value that survives the trip to float and back prints in float form: 0.1f widened to
    // double passes and prints as 0.1. A double such as 0.12 fails the test and prints with double
    // precision.
    if (static_cast<double>(narrow) == value) {
        result = std::to_chars(buffer, buffer + sizeof(buffer), narrow);
    } else {
        result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    }
    out.append(buffer, result.ptr);
}

void AppendString(std::string& out, std::string_view text, const std::vector<std::string>& secrets) {
    // Redaction works on the raw text, because escaping would alter a secret that holds a quote or
    // a backslash and it would no longer match.
    const std::string redacted = RedactSecrets(text, secrets);
    // nlohmann's string escaping is exact and stable; invalid UTF-8 is replaced rather than thrown on,
    // because a trace line must never take the game down.
    out += nlohmann::ordered_json(redacted).dump(-1, ' ', false,
                                                 nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string RedactSecrets(std::string_view text, const std::vector<std::string>& secrets) {
    std::string result(text);
    for (const std::string& secret : secrets) {
        // An empty search text matches at every position, so the loop below would never end.
        if (secret.empty()) {
            continue;
        }
        size_t at = 0;
        while ((at = result.find(secret, at)) != std::string::npos) {
            result.replace(at, secret.size(), "***");
            // The search resumes after the mask, so a secret made of asterisks cannot match its
            // own replacement forever. With the secret "ab", "abcab" becomes "***c***".
            at += 3;
        }
    }
    return result;
}

std::string FormatNumber(double value) {
    std::string out;
    AppendNumber(out, value);
    return out;
}

void AppendJson(std::string& out, const nlohmann::ordered_json& value,
                const std::vector<std::string>& secrets) {
    using Type = nlohmann::ordered_json::value_t;
    switch (value.type()) {
        case Type::null:
        case Type::discarded:
            out += "null";
            break;
        case Type::boolean:
            out += value.get<bool>() ? "true" : "false";
            break;
        case Type::number_integer:
            // Integers skip the double path, so values above 2^53 keep all their digits.
            out += std::to_string(value.get<int64_t>());
            break;
        case Type::number_unsigned:
            out += std::to_string(value.get<uint64_t>());
            break;
        case Type::number_float:
            AppendNumber(out, value.get<double>());
            break;
        case Type::string:
            AppendString(out, value.get_ref<const std::string&>(), secrets);
            break;
        case Type::binary:
            out += "null";
            break;
        case Type::array: {
            out += '[';
            bool first = true;
            for (const auto& element : value) {
                if (!first) {
                    out += ',';
                }
                first = false;
                AppendJson(out, element, secrets);
            }
            out += ']';
            break;
        }
        case Type::object: {
            out += '{';
            bool first = true;
            // ordered_json yields members in insertion order, and the text keeps that order.
            for (const auto& [key, element] : value.items()) {
                if (!first) {
                    out += ',';
                }
                first = false;
                AppendString(out, key, secrets);
                out += ':';
                AppendJson(out, element, secrets);
            }
            out += '}';
            break;
        }
    }
}

std::string WriteJsonLine(const nlohmann::ordered_json& value, const std::vector<std::string>& secrets) {
    std::string out;
    AppendJson(out, value, secrets);
    return out;
}

}  // namespace engine
