#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/result.h"

namespace engine {

// Where a JSON reader stopped: the line and column of the byte, and the path of keys and array
// indices down to the value being read (e.g. dataArray[3].val).
struct JsonTextPlace {
    std::size_t line = 1;
    std::size_t column = 1;
    std::string path;
};

// How deep a server's answer may nest its arrays and objects. A reader's memory and time grow
// with the depth, and no answer of the services comes near it.
inline constexpr int MAX_ANSWER_NESTING = 64;

// Whether arrays and objects nest deeper than `limit` anywhere in `text` (texts in strings do not
// count): a look at the bytes, cheap next to a parse.
bool NestsDeeperThan(std::string_view text, int limit);

// Line and column of byte `offset` of `text` (both 1-based).
JsonTextPlace PlaceInText(std::string_view text, std::size_t offset);

// The message of a JSON library exception without its "[json.exception.x.y] " prefix.
std::string JsonExceptionMessage(const std::exception& error);

namespace detail {

// Follows the reader down objects and arrays so that an error can say which field it was in.
class JsonPathTracker {
public:
    void Value();  // a value starts at the current place
    void EnterObject();
    void EnterArray();
    void Leave();
    void Key(const std::string& key);
    std::string Path() const;

private:
    struct Level {
        bool array = false;
        long index = -1;
        std::string key;
    };
    std::vector<Level> levels_;
};

// Builds the document with the library's own DOM builder while tracking the path.
template <class Json>
class TrackingSax {
public:
    using number_integer_t = typename Json::number_integer_t;
    using number_unsigned_t = typename Json::number_unsigned_t;
    using number_float_t = typename Json::number_float_t;
    using string_t = typename Json::string_t;
    using binary_t = typename Json::binary_t;

    explicit TrackingSax(Json& result) : builder_(result, false) {}

    bool null() { return path_.Value(), builder_.null(); }
    bool boolean(bool value) { return path_.Value(), builder_.boolean(value); }
    bool number_integer(number_integer_t value) { return path_.Value(), builder_.number_integer(value); }
    bool number_unsigned(number_unsigned_t value) { return path_.Value(), builder_.number_unsigned(value); }
    bool number_float(number_float_t value, const string_t& text) {
        return path_.Value(), builder_.number_float(value, text);
    }
    bool string(string_t& value) { return path_.Value(), builder_.string(value); }
    bool binary(binary_t& value) { return path_.Value(), builder_.binary(value); }
    bool start_object(std::size_t size) {
        path_.Value();
        path_.EnterObject();
        return builder_.start_object(size);
    }
    bool key(string_t& value) {
        path_.Key(value);
        return builder_.key(value);
    }
    bool end_object() {
        path_.Leave();
        return builder_.end_object();
    }
    bool start_array(std::size_t size) {
        path_.Value();
        path_.EnterArray();
        return builder_.start_array(size);
    }
    bool end_array() {
        path_.Leave();
        return builder_.end_array();
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
        failed_ = true;
        position_ = position;
        // Broken syntax and a number no double can hold are told apart: the second is valid JSON.
        const bool syntax = dynamic_cast<const nlohmann::detail::parse_error*>(&error) != nullptr;
        message_ = (syntax ? "not valid JSON: " : "value out of range: ") + JsonExceptionMessage(error);
        failurePath_ = path_.Path();
        return false;
    }

    bool Failed() const { return failed_; }
    std::size_t Position() const { return position_; }
    const std::string& Message() const { return message_; }
    const std::string& FailurePath() const { return failurePath_; }

private:
    nlohmann::detail::json_sax_dom_parser<Json> builder_;
    JsonPathTracker path_;
    bool failed_ = false;
    std::size_t position_ = 0;
    std::string message_;
    std::string failurePath_;
};

std::string DescribeJsonFailure(std::string_view text, std::string_view source, std::size_t position,
                                const std::string& path, const std::string& message);

}  // namespace detail

// Parses JSON text that came from outside the program: a file, a variable, a server. Any failure,
// whether broken syntax or a number beyond the range of a double (1e400), is an error that names
// `source`, the line and column and the field, never an exception. Nothing here aborts the game.
// A text of one line (a line of a JSON-lines file, whose source names the line) is placed by column
// alone.
template <class Json = nlohmann::json>
Result<Json> ParseJsonText(std::string_view text, std::string_view source) {
    Json result;
    detail::TrackingSax<Json> sax(result);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text.begin(), text.end(), &sax);
    } catch (const std::exception& error) {
        // The parser reports through the handler; this only guards against allocation failure.
        return Error{std::string(source) + ": " + error.what()};
    }
    if (!parsed || sax.Failed()) {
        return Error{detail::DescribeJsonFailure(text, source, sax.Position(), sax.FailurePath(),
                                                 sax.Failed() ? sax.Message() : "not valid JSON")};
    }
    return result;
}

// ParseJsonText for a server's answer: one nested deeper than MAX_ANSWER_NESTING is refused
// before it is read.
template <class Json = nlohmann::json>
Result<Json> ParseJsonAnswer(std::string_view text, std::string_view source) {
    if (NestsDeeperThan(text, MAX_ANSWER_NESTING)) {
        return Error{std::string(source) + ": nested deeper than " + std::to_string(MAX_ANSWER_NESTING) +
                     " levels"};
    }
    return ParseJsonText<Json>(text, source);
}

}  // namespace engine
