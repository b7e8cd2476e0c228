#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/platform/line_file.h"
#include "services/analytics/app_events.h"
#include "services/trace_sink.h"

namespace services {

// The app-event SDK of builds without the vendor's: every event becomes one JSON line in a log file
// of the data folder and one trace record of kind "app_event".
class LocalAppEvents : public AppEvents {
public:
    static constexpr std::string_view FILE_NAME = "app_events.jsonl";

    // The file is `dataFolder`/app_events.jsonl, appended to from Init on.
    LocalAppEvents(const std::filesystem::path& dataFolder, TraceSink trace);

    LocalAppEvents(const LocalAppEvents&) = delete;
    LocalAppEvents& operator=(const LocalAppEvents&) = delete;

    bool IsInitialized() const override { return initialized_; }
    // Opens the log file, cutting away a last line an earlier run left unfinished (logged). A file that
    // cannot be opened is reported once; events still reach the trace. Each record is written whole
    // or not at all.
    void Init() override;
    // Dropped before Init, like the vendor SDK's events before it is ready.
    void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                     const AppEventParams& params) override;

    // {"kind":"app_event","name":...,"value":...,"params":{...}}; "value" is null without a value to sum.
    static nlohmann::ordered_json Record(std::string_view name, std::optional<float> valueToSum,
                                         const AppEventParams& params);

private:
    std::filesystem::path path_;
    TraceSink trace_;
    engine::LineFile file_;
    bool initialized_ = false;
    bool writeFailureReported_ = false;
};

}  // namespace services
