/*
 * Records app events locally: each becomes one JSON record, appended to a log file and handed to
 * the trace. Init must come first, as events logged before it are dropped. Trouble with the file
 * does not hold back the trace, which gets the record either way.
 */
#include "services/analytics/local_app_events.h"

#include <string>
#include <system_error>
#include <utility>

#include "core/log.h"

namespace services {
namespace {

constexpr std::string_view LOG_TAG = "AppEvents";

}  // namespace

LocalAppEvents::LocalAppEvents(const std::filesystem::path& dataFolder, TraceSink trace)
    : path_(dataFolder / FILE_NAME), trace_(std::move(trace)) {}

void LocalAppEvents::Init() {
    if (initialized_) return;
    // Set before the file is tried, so a failed open is not tried again and events still reach the
    // trace.
    initialized_ = true;
    std::error_code error;
    // The error_code form reports a failure without throwing; whether the log can be used is
    // judged by Open below.
    std::filesystem::create_directories(path_.parent_path(), error);
    const auto opened = file_.Open(path_);
    if (!opened) {
        writeFailureReported_ = true;
        core::Log(core::LogLevel::Warning, LOG_TAG,
                  "cannot open the app-event log (" + opened.error() + "); events go to the trace only");
    } else if (opened->trimmedBytes > 0) {
        core::Log(core::LogLevel::Warning, LOG_TAG,
                  "the app-event log " + path_.string() + " ended in an unfinished record; cut away its " +
                      std::to_string(opened->trimmedBytes) + " bytes");
    }
}

nlohmann::ordered_json LocalAppEvents::Record(std::string_view name, std::optional<float> valueToSum,
                                              const AppEventParams& params) {
    nlohmann::ordered_json record;
    record["kind"] = "app_event";
    record["name"] = std::string(name);
    // An event without a value keeps the key with null, so the record has the same four keys
    // either way.
    record["value"] = valueToSum ? FloatToJson(*valueToSum) : nlohmann::ordered_json(nullptr);
    record["params"] = params.ToJson();
    return record;
}

void LocalAppEvents::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                                 const AppEventParams& params) {
    if (!initialized_) return;
    const auto record = Record(name, valueToSum, params);
    if (file_.IsOpen()) {
        // Texts come from the game but may hold anything; broken UTF-8 is replaced, never thrown.
        const auto written =
            file_.Append(record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        // Only the first failed write is logged, yet each later event still tries the file while
        // it is open.
        if (!written && !writeFailureReported_) {
            writeFailureReported_ = true;
            core::Log(
                core::LogLevel::Warning, LOG_TAG,
                "writing the app-event log failed (" + written.error() + "); events go to the trace only");
        }
    }
    if (trace_) trace_(record);
}

}  // namespace services
