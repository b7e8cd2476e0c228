#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/base/result.h"

namespace engine {

// The canvas that scripted pointer positions refer to: portrait, origin bottom-left, y up.
inline constexpr float SCRIPT_CANVAS_WIDTH = 1080.0f;
inline constexpr float SCRIPT_CANVAS_HEIGHT = 1920.0f;

enum class ScriptedInputType { Down, Move, Up, Tap, Key, Text, Pause, Resume, Quit };

std::string_view ScriptedInputTypeName(ScriptedInputType type);

// One line of an input script.
struct ScriptedInput {
    double t = 0.0;  // game seconds
    ScriptedInputType type = ScriptedInputType::Down;
    glm::vec2 position{0.0f};  // canvas units; Down, Move and Up only
    std::string target;        // Tap: the name of the UI object to press
    std::string key;           // Key: "escape", "backspace", "enter", "space", "up" or "down"
    bool release = false;      // Key: "up" or "down" let go
    std::string text;          // Text: UTF-8 typed into the text field being edited
    int line = 0;              // 1-based line of the script, for messages
};

// A scripted pointer session read from JSON lines:
//   {"t": 1.5, "type": "down", "x": 540, "y": 400}     also "move" and "up"
//   {"t": 2.0, "type": "tap", "target": "ButtonSkin"}
//   {"t": 3.0, "type": "key", "key": "escape"}                also "backspace", "enter", "space"
//   {"t": 3.2, "type": "key", "key": "up"}   held until   {"t": 3.6, "type": "key", "key": "up", "release":
//   true}
//   {"t": 3.5, "type": "text", "text": "12"}                 typed as the keyboard types
//   {"type": "pause"}  {"type": "resume"}  {"type": "quit"}
// "t" is required for pointer lines and taps; key, text, pause, resume and quit lines without it happen
// at the time of the line before them (0 for the first line). Blank lines are skipped; an unknown
// field, a missing one or a position off the canvas is an error naming the line and the field.
// Events are ordered by time; lines with equal times keep their order in the file.
class InputScript {
public:
    static Result<InputScript> Parse(std::string_view text, std::string_view sourceName);
    static Result<InputScript> Load(const std::filesystem::path& file);

    const std::vector<ScriptedInput>& Events() const { return events_; }
    std::vector<ScriptedInput> ReleaseEvents() { return std::move(events_); }

private:
    std::vector<ScriptedInput> events_;
};

// Hands out a script's events as game time reaches them.
class InputScriptPlayer {
public:
    InputScriptPlayer() = default;
    explicit InputScriptPlayer(InputScript script);

    // The events due by `gameTime` that were not handed out before, in order. The view stays valid
    // until the next call; it allocates nothing.
    std::span<const ScriptedInput> Due(double gameTime);
    bool Finished() const { return next_ >= events_.size(); }

private:
    std::vector<ScriptedInput> events_;
    size_t next_ = 0;
};

}  // namespace engine
