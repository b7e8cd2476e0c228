/*
 * Cheap text scans and bookkeeping that let a JSON failure be told as a place, a field and a
 * reason. The tracker keeps a stack with one level per open object or array; enter and leave calls
 * must pair up, and the path is read off the stack at the moment of failure. The describing
 * function then joins that path with the line and column counted from the raw text and with the
 * trimmed message.
 */
#include "engine/base/json_text.h"

#include <algorithm>

namespace engine {

// Stops at the first bracket past the limit: with limit 1, "[[" reaches depth 2 and returns true.
// Brackets are counted without matching their kinds, so this does not validate the text.
bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped byte, so the quote in \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

JsonTextPlace PlaceInText(std::string_view text, std::size_t offset) {
    JsonTextPlace place;
    const std::size_t end = std::min(offset, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++place.line;
            place.column = 1;
        } else {
            ++place.column;
        }
    }
    return place;
}

std::string JsonExceptionMessage(const std::exception& error) {
    std::string_view message = error.what();
    if (message.starts_with("[json.exception.")) {
        const std::size_t close = message.find("] ");
        if (close != std::string_view::npos) message.remove_prefix(close + 2);
    }
    // Syntax errors carry their own place; the caller gives it in the same words for every error.
    if (message.starts_with("parse error at line ")) {
        const std::size_t colon = message.find(": ");
        if (colon != std::string_view::npos) message.remove_prefix(colon + 2);
    }
    return std::string(message);
}

namespace detail {

void JsonPathTracker::Value() {
    // An array's index starts at -1, so its first value makes it 0. Values inside an object leave
    // the index alone.
    if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
}

void JsonPathTracker::EnterObject() {
    levels_.push_back(Level{false, -1, {}});
}

void JsonPathTracker::EnterArray() {
    levels_.push_back(Level{true, -1, {}});
}

void JsonPathTracker::Leave() {
    if (!levels_.empty()) levels_.pop_back();
}

void JsonPathTracker::Key(const std::string& key) {
    if (!levels_.empty()) levels_.back().key = key;
}

std::string JsonPathTracker::Path() const {
    std::string path;
    for (const Level& level : levels_) {
        if (level.array) {
            // An array that failed before its first value adds no index.
            if (level.index >= 0) path += "[" + std::to_string(level.index) + "]";
        } else if (!level.key.empty() || !path.empty()) {
            if (!path.empty()) path += '.';
            path += "\"" + level.key + "\"";
        }
    }
    return path;
}

// A place inside nested data reads like "dataArray"[3]."val"; the line is given only when the text
// has a newline.
std::string DescribeJsonFailure(std::string_view text, std::string_view source, std::size_t position,
                                const std::string& path, const std::string& message) {
    // The parser counts the byte it stopped on; the place shown is that byte.
    const JsonTextPlace place = PlaceInText(text, position > 0 ? position - 1 : 0);
    std::string description = std::string(source) + ": ";
    if (text.find('\n') != std::string_view::npos) description += "line " + std::to_string(place.line) + ", ";
    description += "column " + std::to_string(place.column);
    if (!path.empty()) description += ", field " + path;
    return description + ": " + message;
}

}  // namespace detail
}  // namespace engine
