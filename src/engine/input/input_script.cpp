/*
 * Turns a text of one JSON object per line into timed input events and plays them back by game
 * time. Load checks and reads a file and passes its content to Parse, which splits it into lines
 * and has ParseLine validate each one; the first error ends the parse and names its source and
 * line. Parse then sorts the events by time, and InputScriptPlayer depends on that order, as it
 * moves a single cursor forward through them. Expected failures travel as Result values.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/json_text.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Read in both directions: ParseLine looks up the type by name, ScriptedInputTypeName the name by
// type. A new type needs an entry here, and its name added to the error text in ParseLine.
constexpr std::array<std::pair<std::string_view, ScriptedInputType>, 9> TYPES = {{
    {"down", ScriptedInputType::Down},
    {"move", ScriptedInputType::Move},
    {"up", ScriptedInputType::Up},
    {"tap", ScriptedInputType::Tap},
    {"key", ScriptedInputType::Key},
    {"text", ScriptedInputType::Text},
    {"pause", ScriptedInputType::Pause},
    {"resume", ScriptedInputType::Resume},
    {"quit", ScriptedInputType::Quit},
}};

// Keys the game reads: the back key, which is escape on a desktop, the editing keys of a text
// field, the confirm key and the reshape keys (held until a line with "release": true).
constexpr std::array<std::string_view, 6> KEYS = {"escape", "backspace", "enter", "space", "up", "down"};

// Game time reaches a script time through sums of frame steps; a nanosecond of slack keeps an
// event at t = 1.0 from slipping a frame because 50 steps of 0.02 add up to 0.9999999999999.
constexpr double TIME_SLACK = 1e-9;

// A script is a few thousand lines; anything near this is a mistake, and reading it must stay bounded.
constexpr std::uintmax_t MAX_SCRIPT_BYTES = 64u * 1024u * 1024u;

// A byte no JSON line may hold outside a string (and JSON strings escape them): NUL and the other C0
// controls except tab and carriage return, and DEL.
bool IsControlByte(char c) {
    // Plain char may be signed, and a UTF-8 byte such as 0xC3 would then be -61 and count as below
    // 0x20. As unsigned it is 195 and passes.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t' && c != '\r') || byte == 0x7f;
}

// These types carry a canvas position, and ParseLine demands x, y and a time of their own for
// them.
bool IsPointer(ScriptedInputType type) {
    return type == ScriptedInputType::Down || type == ScriptedInputType::Move ||
           type == ScriptedInputType::Up;
}

class LineParser {
public:
    LineParser(std::string_view source, int line)
        : prefix_(std::string(source) + ":" + std::to_string(line) + ": ") {}

    Error Fail(const std::string& message) const { return Error{prefix_ + message}; }
    Error FieldError(std::string_view field, const std::string& message) const {
        return Fail("field \"" + std::string(field) + "\" " + message);
    }

    Result<double> Number(const Json& object, std::string_view field) const {
        const auto found = object.find(field);
        if (found == object.end()) {
            return FieldError(field, "is missing");
        }
        if (!found->is_number()) {
            return FieldError(field, "must be a number");
        }
        const double value = found->get<double>();
        // A NaN would pass the range checks in ParseLine, because every comparison with it is
        // false, and it would break the ordering that the sort in Parse needs.
        if (!std::isfinite(value)) {
            return FieldError(field, "must be a finite number");
        }
        return value;
    }

    Result<std::string> Text(const Json& object, std::string_view field) const {
        const auto found = object.find(field);
        if (found == object.end()) {
            return FieldError(field, "is missing");
        }
        // The type test must come first: get_ref throws when the value is not a string.
        if (!found->is_string() || found->get_ref<const std::string&>().empty()) {
            return FieldError(field, "must be a non-empty text");
        }
        return found->get<std::string>();
    }

private:
    std::string prefix_;
};

// Checks the fields that the type calls for and collects their names in allowed, then rejects
// whatever else the object holds. The result has no line number yet; Parse fills that in.
Result<ScriptedInput> ParseLine(const Json& object, const LineParser& parser, double previousTime) {
    if (!object.is_object()) {
        return parser.Fail("each line must be one JSON object");
    }
    auto typeName = parser.Text(object, "type");
    if (!typeName) {
        return Error{typeName.error()};
    }
    const auto type =
        std::find_if(TYPES.begin(), TYPES.end(), [&](const auto& entry) { return entry.first == *typeName; });
    if (type == TYPES.end()) {
        return parser.FieldError("type", "has unknown value \"" + *typeName +
                                             "\" (down, move, up, tap, key, text, pause, resume or quit)");
    }
    ScriptedInput event;
    event.type = type->second;

    std::vector<std::string_view> allowed = {"t", "type"};
    // Pointer events and taps must state their time. Other types may leave it out and then happen
    // together with the line before: a key line after one at t = 2.5 also gets 2.5, and on the
    // first line it gets 0.
    const bool timeRequired = IsPointer(event.type) || event.type == ScriptedInputType::Tap;
    if (timeRequired || object.contains("t")) {
        auto t = parser.Number(object, "t");
        if (!t) {
            return Error{t.error()};
        }
        if (*t < 0.0) {
            return parser.FieldError("t", "must not be negative");
        }
        event.t = *t;
    } else {
        event.t = previousTime;
    }

    if (IsPointer(event.type)) {
        allowed.insert(allowed.end(), {"x", "y"});
        auto x = parser.Number(object, "x");
        if (!x) {
            return Error{x.error()};
        }
        auto y = parser.Number(object, "y");
        if (!y) {
            return Error{y.error()};
        }
        // Both edges count as on the canvas. The check is made on the double, before the value is
        // narrowed to float. The message spells out the limits, so it has to change along with the
        // constants.
        if (*x < 0.0 || *x > SCRIPT_CANVAS_WIDTH) {
            return parser.FieldError("x", "must lie on the canvas, 0 to 1080");
        }
        if (*y < 0.0 || *y > SCRIPT_CANVAS_HEIGHT) {
            return parser.FieldError("y", "must lie on the canvas, 0 to 1920");
        }
        event.position = glm::vec2(static_cast<float>(*x), static_cast<float>(*y));
    } else if (event.type == ScriptedInputType::Tap) {
        allowed.push_back("target");
        auto target = parser.Text(object, "target");
        if (!target) {
            return Error{target.error()};
        }
        event.target = std::move(*target);
    } else if (event.type == ScriptedInputType::Key) {
        allowed.push_back("key");
        auto key = parser.Text(object, "key");
        if (!key) {
            return Error{key.error()};
        }
        if (std::find(KEYS.begin(), KEYS.end(), *key) == KEYS.end()) {
            return parser.FieldError(
                "key", "has unknown value \"" + *key + "\" (escape, backspace, enter, space, up or down)");
        }
        event.key = std::move(*key);
        // Optional, and the only field besides t that may be missing. An explicit false is
        // accepted for any key, true just for the held ones. The test uses event.key because key
        // has been moved from by now.
        if (const auto release = object.find("release"); release != object.end()) {
            if (!release->is_boolean()) return parser.FieldError("release", "must be true or false");
            if (release->get<bool>() && event.key != "up" && event.key != "down") {
                return parser.FieldError("release", "is for the held keys up and down");
            }
            event.release = release->get<bool>();
            allowed.push_back("release");
        }
    } else if (event.type == ScriptedInputType::Text) {
        allowed.push_back("text");
        auto typed = parser.Text(object, "text");
        if (!typed) {
            return Error{typed.error()};
        }
        event.text = std::move(*typed);
    }

    // Without this a misspelt optional field would be ignored in silence: "relase" would turn a
    // release into a press. It also catches fields of another type, such as x on a tap.
    for (const auto& [field, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), field) == allowed.end()) {
            return parser.FieldError(field, "is not known for type \"" + *typeName + "\"");
        }
    }
    return event;
}

}  // namespace

std::string_view ScriptedInputTypeName(ScriptedInputType type) {
    for (const auto& [name, value] : TYPES) {
        if (value == type) {
            return name;
        }
    }
    // Reached only for a value outside the table, so that every call returns a valid name.
    return "down";
}

// Times that a line leaves out come from the line above it in the text, not from the sorted order:
// after t = 3 and then t = 1, a key without a time gets 1. An empty text gives a script with no
// events.
Result<InputScript> InputScript::Parse(std::string_view text, std::string_view sourceName) {
    InputScript script;
    double previousTime = 0.0;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        // The last line may lack its newline: find then gives npos, which min cuts to the text's
        // size. For "a\nb" the lines are [0, 1) and [2, 3), and start ends at 4, past the end.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const LineParser parser(sourceName, lineNumber);
        // Checked on the raw line before the JSON parser sees it, so that the message can name the
        // exact byte. The column counts bytes from 1.
        if (const auto control = std::find_if(line.begin(), line.end(), IsControlByte);
            control != line.end()) {
            return parser.Fail("column " + std::to_string(control - line.begin() + 1) + ": control byte " +
                               std::to_string(static_cast<unsigned char>(*control)) +
                               " (a script is JSON text, one object per line)");
        }
        // Blank lines are skipped but already counted, so line numbers in errors match the text.
        // Carriage returns count as blank, which covers files with CRLF endings.
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        auto object = ParseJsonText(line, std::string(sourceName) + ":" + std::to_string(lineNumber));
        if (!object) {
            return Error{object.error()};
        }
        auto event = ParseLine(*object, parser, previousTime);
        if (!event) {
            return Error{event.error()};
        }
        event->line = lineNumber;
        previousTime = event->t;
        script.events_.push_back(std::move(*event));
    }
    // The sort must be stable: a down and an up that share a time have to stay in the order they
    // were written. Due also needs ascending times, since it stops at the first event that is not
    // yet due.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.t < b.t; });
    return script;
}

Result<InputScript> InputScript::Load(const std::filesystem::path& file) {
    // The error_code overloads report a failure through error and do not throw, so it can be
    // returned as a Result.
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::exists(status)) {
        return Error{"input script not found or unreadable: " + file.string()};
    }
    // A folder reads as nothing and a device (/dev/zero) as endless bytes: neither is a script.
    if (!std::filesystem::is_regular_file(status)) {
        return Error{"input script " + file.string() + " is not a regular file"};
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > MAX_SCRIPT_BYTES) {
        return Error{"input script " + file.string() + " is larger than 64 MiB"};
    }
    // Binary mode turns off newline translation, so the bytes read match the size asked for above.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Error{"input script not found or unreadable: " + file.string()};
    }
    // The file may grow while it is read; no more than the limit is ever taken in.
    std::string content(static_cast<std::size_t>(size), '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // If the file shrank after its size was taken, the rest of the buffer is still NUL bytes,
    // which Parse would reject as control bytes.
    content.resize(static_cast<std::size_t>(in.gcount()));
    // A short read sets eofbit and failbit but not badbit, so only a real read error ends up here.
    if (in.bad()) {
        return Error{"input script " + file.string() + " cannot be read"};
    }
    return Parse(content, file.string());
}

InputScriptPlayer::InputScriptPlayer(InputScript script) : events_(script.ReleaseEvents()) {}

std::span<const ScriptedInput> InputScriptPlayer::Due(double gameTime) {
    const size_t first = next_;
    while (next_ < events_.size() && events_[next_].t <= gameTime + TIME_SLACK) {
        ++next_;
    }
    return std::span<const ScriptedInput>(events_.data() + first, next_ - first);
}

}  // namespace engine
