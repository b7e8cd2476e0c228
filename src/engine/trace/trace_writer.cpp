/*
 * Writes trace lines to a file, a sink or both. Each event method does nothing when neither is
 * open; otherwise it builds its fields as ordered JSON and hands them to WriteLine, directly or
 * through Write. WriteLine takes the lock, puts the stamp and kind in front, formats the line with
 * AppendJson and delivers it. One mutex guards the outputs, stamp, clock, secrets and the reused
 * line buffer, and a change to any of these settings affects only later lines.
 */
#include "engine/trace/trace_writer.h"

#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/trace/json_line.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

const char* SceneActionName(SceneAction action) {
    return action == SceneAction::Load ? "load" : "unload";
}

const char* PrefsActionName(PrefsAction action) {
    switch (action) {
        case PrefsAction::Set:
            return "set";
        case PrefsAction::Delete:
            return "delete";
        case PrefsAction::DeleteAll:
            return "delete_all";
        case PrefsAction::Save:
            return "save";
    }
    return "set";
}

// Game time is a sum of frame steps; rounding to microseconds keeps "0.12" from printing as
// 0.12000000000000001 while staying far finer than any frame.
double RoundedTime(double t) {
    return std::round(t * 1e6) / 1e6;
}

}  // namespace

// The floats widen to double here; the number writer recognises them and still prints their short
// form.
Json TraceVector(glm::vec2 value) {
    return Json::array({value.x, value.y});
}

Json TraceVector(glm::vec3 value) {
    return Json::array({value.x, value.y, value.z});
}

TraceWriter::~TraceWriter() {
    Close();
}

// Opening again closes the earlier file first, and a sink already set stays in use. An earlier
// write failure is forgotten only once the new file has opened.
Result<void> TraceWriter::Open(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    // Binary mode keeps the newline a single byte on every platform; an existing file is emptied.
    file_ = std::fopen(file.c_str(), "wb");
    if (file_ == nullptr) {
        return Error{"cannot write the trace file " + file.string() + ": " + std::strerror(errno)};
    }
    fileName_ = file;
    writeFailure_.reset();
    return {};
}

// The sink runs while the mutex is held and its text lies in the reused line buffer, so it must
// copy what it keeps and must not call back into this writer.
void TraceWriter::OpenSink(LineSink sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

void TraceWriter::Close() {
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) {
        // Closing can report an error of its own, which counts as a write failure too.
        if (std::fclose(file_) != 0 && !writeFailure_) {
            writeFailure_ =
                "writing the trace file " + fileName_.string() + " failed: " + std::strerror(errno);
        }
        file_ = nullptr;
    }
    sink_ = nullptr;
}

std::optional<std::string> TraceWriter::WriteFailure() const {
    std::lock_guard lock(mutex_);
    return writeFailure_;
}

bool TraceWriter::IsOpen() const {
    std::lock_guard lock(mutex_);
    return file_ != nullptr || sink_ != nullptr;
}

void TraceWriter::SetSecrets(std::vector<std::string> secrets) {
    std::lock_guard lock(mutex_);
    secrets_ = std::move(secrets);
}

// This stamp is used only while no clock is set.
void TraceWriter::SetStamp(double t, int64_t frame, int64_t step) {
    std::lock_guard lock(mutex_);
    stamp_ = TraceStamp{t, frame, step};
}

// WriteLine calls the clock with the mutex held, so the clock must not call this writer. Passing
// an empty function returns to the stamp from SetStamp.
void TraceWriter::SetClock(std::function<TraceStamp()> clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

void TraceWriter::Scene(SceneAction action, std::string_view name) {
    if (!IsOpen()) {
        return;
    }
    Json fields = {{"action", SceneActionName(action)}, {"name", name}};
    WriteLine("scene", &fields);
}

// Only Set and Delete carry a key, and only Set a value; DeleteAll and Save write the action
// alone, whatever else was passed.
void TraceWriter::Prefs(PrefsAction action, std::string_view key, const Json& value) {
    if (!IsOpen()) {
        return;
    }
    Json fields = {{"action", PrefsActionName(action)}};
    if (action == PrefsAction::Set || action == PrefsAction::Delete) {
        fields["key"] = key;
    }
    if (action == PrefsAction::Set) {
        fields["value"] = value;
    }
    WriteLine("prefs", &fields);
}

void TraceWriter::Log(std::string_view level, std::string_view tag, std::string_view message) {
    if (!IsOpen()) {
        return;
    }
    Json fields = {{"level", level}, {"tag", tag}, {"message", message}};
    WriteLine("log", &fields);
}

void TraceWriter::Event(std::string_view type, std::string_view sender, const Json& payload) {
    if (!IsOpen()) {
        return;
    }
    Json fields = {{"type", type}, {"sender", sender}};
    fields["payload"] = payload;
    WriteLine("event", &fields);
}

void TraceWriter::Sound(std::string_view clip) {
    if (!IsOpen()) {
        return;
    }
    Json fields = {{"clip", clip}};
    WriteLine("sound", &fields);
}

void TraceWriter::AppEvent(std::string_view name, std::optional<double> value, const Json& params) {
    if (!IsOpen()) {
        return;
    }
    assert(params.is_object() || params.is_null());
    Json fields = {{"name", name}};
    // Both members appear in every app_event line: a missing value becomes null, and null params
    // become {}.
    fields["value"] = value ? Json(*value) : Json(nullptr);
    fields["params"] = params.is_null() ? Json::object() : params;
    WriteLine("app_event", &fields);
}

void TraceWriter::Popup(PopupAction action, std::string_view type, std::string_view title) {
    if (!IsOpen()) {
        return;
    }
    Json fields = {
        {"action", action == PopupAction::Open ? "open" : "close"}, {"type", type}, {"title", title}};
    WriteLine("popup", &fields);
}

void TraceWriter::Ad(const Json& fields) {
    Write("ad", fields);
}

void TraceWriter::Http(std::string_view method, std::string_view url, const TraceFields& formFields) {
    if (!IsOpen()) {
        return;
    }
    // An array of pairs keeps repeated names and their order: a=1 and a=2 give
    // [["a","1"],["a","2"]], where an object would have one member per name.
    Json pairs = Json::array();
    for (const auto& [name, value] : formFields) {
        pairs.push_back(Json::array({name, value}));
    }
    Json fields = {{"method", method}, {"url", url}};
    fields["fields"] = std::move(pairs);
    WriteLine("http", &fields);
}

// Shares the kind "http" with Http; a reader tells the two apart by "body" in place of "fields".
void TraceWriter::HttpBody(std::string_view method, std::string_view url, std::string_view body) {
    if (!IsOpen()) {
        return;
    }
    Json fields = {{"method", method}, {"url", url}, {"body", body}};
    WriteLine("http", &fields);
}

void TraceWriter::Vibrate(int milliseconds) {
    if (!IsOpen()) {
        return;
    }
    Json fields = {{"ms", milliseconds}};
    WriteLine("vibrate", &fields);
}

void TraceWriter::OpenUrl(std::string_view url) {
    if (!IsOpen()) {
        return;
    }
    Json fields = {{"url", url}};
    WriteLine("open_url", &fields);
}

void TraceWriter::Write(std::string_view kind, const Json& fields) {
    if (!IsOpen()) {
        return;
    }
    assert(fields.is_object() || fields.is_null());
    // Null fields give a line with only the stamp and kind; with asserts compiled out, other
    // non-objects do the same.
    WriteLine(kind, fields.is_object() ? &fields : nullptr);
}

void TraceWriter::WriteLine(std::string_view kind, const Json* fields) {
    std::lock_guard lock(mutex_);
    // Checked again under the lock, because another thread may have closed the writer since the
    // caller's IsOpen.
    if (file_ == nullptr && sink_ == nullptr) {
        return;
    }
    const TraceStamp stamp = clock_ ? clock_() : stamp_;
    line_.clear();
    // As an example, Vibrate(30) at time 0.12, frame 7, step 6 gives
    // {"t":0.12,"frame":7,"step":6,"kind":"vibrate","ms":30}.
    line_ += "{\"t\":";
    AppendJson(line_, Json(RoundedTime(stamp.t)), {});
    line_ += ",\"frame\":";
    line_ += std::to_string(stamp.frame);
    line_ += ",\"step\":";
    line_ += std::to_string(stamp.step);
    line_ += ",\"kind\":";
    AppendJson(line_, Json(kind), {});
    if (fields != nullptr) {
        for (const auto& [key, value] : fields->items()) {
            line_ += ',';
            AppendJson(line_, Json(key), {});
            line_ += ':';
            AppendJson(line_, value, secrets_);
        }
    }
    line_ += '}';
    // The sink is served before the newline is added for the file.
    if (sink_) {
        sink_(line_);
    }
    if (file_ != nullptr) {
        line_ += '\n';
        const bool written = std::fwrite(line_.data(), 1, line_.size(), file_) == line_.size();
        // Flushing here makes an error that buffering would hide show up at the line that caused
        // it.
        if (!written || std::fflush(file_) != 0) {
            // The log writes into the trace, so a failing trace reports straight to stderr and stops.
            const char* reason = std::strerror(errno);
            std::fprintf(stderr, "trace: writing failed (%s); the trace stops here\n", reason);
            writeFailure_ = "writing the trace file " + fileName_.string() + " failed: " + reason;
            std::fclose(file_);
            // With file_ null, later lines skip the file but still reach a sink if one is set.
            file_ = nullptr;
        }
    }
}

}  // namespace engine
