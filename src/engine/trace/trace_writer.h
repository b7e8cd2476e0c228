#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/base/result.h"

namespace engine {

// Where in the run a trace line happened: game seconds, frame number and physics-step number.
struct TraceStamp {
    double t = 0.0;
    int64_t frame = 0;
    int64_t step = 0;
};

enum class SceneAction { Load, Unload };
enum class PrefsAction { Set, Delete, DeleteAll, Save };
enum class PopupAction { Open, Close };

using TraceFields = std::vector<std::pair<std::string, std::string>>;

// Payload helpers for `Event`: vectors become [x, y] and [x, y, z].
nlohmann::ordered_json TraceVector(glm::vec2 value);
nlohmann::ordered_json TraceVector(glm::vec3 value);

// Writes the run's trace: one JSON object per line, each starting with "t", "frame", "step" and
// "kind", then the kind's own fields in a fixed order. Numbers print deterministically, so the same
// seed and input give a byte-identical file. Each line is flushed as it is written so that a crash
// loses at most the line being written. Known secrets are replaced by "***" in every text.
// A writer that was never opened ignores every call, so callers need not check.
class TraceWriter {
public:
    using LineSink = std::function<void(std::string_view line)>;

    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    Result<void> Open(const std::filesystem::path& file);
    // Sends each line (without its newline) to `sink` instead of a file; for tests and tools.
    void OpenSink(LineSink sink);
    void Close();
    bool IsOpen() const;
    // Why the file stopped taking lines (a full disk, an error on close), if it did: a run whose trace
    // is incomplete has not succeeded.
    std::optional<std::string> WriteFailure() const;

    void SetSecrets(std::vector<std::string> secrets);

    // The loop calls this before running each frame phase; lines written afterwards carry it.
    void SetStamp(double t, int64_t frame, int64_t step);
    // Alternatively the writer asks the loop's clock for every line.
    void SetClock(std::function<TraceStamp()> clock);

    void Scene(SceneAction action, std::string_view name);
    void Prefs(PrefsAction action, std::string_view key = {}, const nlohmann::ordered_json& value = nullptr);
    void Log(std::string_view level, std::string_view tag, std::string_view message);
    // `payload`: null, a number, a bool, a text, TraceVector(...) or an object for records.
    void Event(std::string_view type, std::string_view sender, const nlohmann::ordered_json& payload);
    void Sound(std::string_view clip);
    // `params` is an object whose members keep the order in which the app event was built.
    void AppEvent(std::string_view name, std::optional<double> value, const nlohmann::ordered_json& params);
    void Popup(PopupAction action, std::string_view type, std::string_view title);
    // Free-form fields of an ad call, appended in their own order.
    void Ad(const nlohmann::ordered_json& fields);
    void Http(std::string_view method, std::string_view url, const TraceFields& fields);
    void HttpBody(std::string_view method, std::string_view url, std::string_view body);
    void Vibrate(int milliseconds);
    void OpenUrl(std::string_view url);

    // Any other kind: `fields` must be an object; its members follow "kind" in their order.
    void Write(std::string_view kind, const nlohmann::ordered_json& fields);

private:
    void WriteLine(std::string_view kind, const nlohmann::ordered_json* fields);

    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::filesystem::path fileName_;
    std::optional<std::string> writeFailure_;
    LineSink sink_;
    std::vector<std::string> secrets_;
    TraceStamp stamp_;
    std::function<TraceStamp()> clock_;
    std::string line_;
};

}  // namespace engine
