/*
 * Turns the start and the end of a request into a log line and, when a trace is open, a JSON row.
 * Both take their log text from the same Summary and put the same id in the row, which is how an
 * end is matched to its start.
 */
#include "engine/net/http_report.h"

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/trace/trace_writer.h"

namespace engine {
namespace {

constexpr const char* TAG = "http";

std::string Summary(HttpRequestId id, HttpMethod method, std::string_view url) {
    return std::string(HttpMethodName(method)) + " " + std::string(url) + " (#" + std::to_string(id.value) +
           ")";
}

}  // namespace

// Android has to be tested before Linux: its compilers define __linux__ as well, so the other
// order would report "Linux".
std::string GameUserAgent() {
#if defined(__ANDROID__)
    constexpr const char* OS = "Android";
#elif defined(__APPLE__)
    constexpr const char* OS = "Apple";
#elif defined(__EMSCRIPTEN__)
    constexpr const char* OS = "Web";
#elif defined(__linux__)
    constexpr const char* OS = "Linux";
#elif defined(_WIN32)
    constexpr const char* OS = "Windows";
#else
    constexpr const char* OS = "unknown";
#endif
    return std::string("velloway/") + VELLOWAY_VERSION + " (" + OS + ")";
}

void ReportRequestStart(TraceWriter* trace, HttpRequestId id, const HttpRequest& request,
                        std::string_view body) {
    Log::Debug(TAG, Summary(id, request.method, request.url));
    // The log line is already written here; a null or closed trace skips only the row.
    if (trace == nullptr || !trace->IsOpen()) return;
    // ordered_json keeps keys as inserted, where plain json would sort them.
    nlohmann::ordered_json row;
    row["id"] = id.value;
    row["method"] = HttpMethodName(request.method);
    row["url"] = request.url;
    if (request.formFields) {
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        // The row holds an object, so a repeated name appears once: a=1, b=2, a=3 is written as
        // a=3, b=2.
        for (const auto& [name, value] : *request.formFields) fields[name] = value;
        row["fields"] = std::move(fields);
    } else if (request.method == HttpMethod::Post) {
        row["body"] = std::string(body);
    }
    trace->Write("http", row);
}

void ReportRequestEnd(TraceWriter* trace, HttpRequestId id, HttpMethod method, std::string_view url,
                      const HttpResponse& response) {
    const std::string summary = Summary(id, method, url);
    // A 404 is still an answer: its error is None, so it logs at debug level with its status.
    if (response.error == HttpErrorKind::None) {
        Log::Debug(TAG, summary + " -> " + std::to_string(response.status) + ", " +
                            std::to_string(response.body.size()) + " bytes");
    } else {
        Log::Warning(TAG,
                     summary + " failed (" + HttpErrorKindName(response.error) + "): " + response.errorText);
    }
    if (trace == nullptr || !trace->IsOpen()) return;
    nlohmann::ordered_json row;
    row["id"] = id.value;
    row["status"] = response.status;
    row["bytes"] = response.body.size();
    row["error"] = HttpErrorKindName(response.error);
    trace->Write("http_done", row);
}

}  // namespace engine
