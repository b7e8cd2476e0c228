// The game's HTTP client in a page, for the headless-browser test of its fetch transport
// (http_test.mjs): the page's script sends, cancels and polls through these calls and reads back
// how each request ended and the trace rows the client wrote.
#include <emscripten/emscripten.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/net/http_client.h"
#include "engine/trace/trace_writer.h"

namespace {

struct Probe {
    engine::TraceWriter trace;
    std::vector<std::string> rows;
    std::unique_ptr<engine::HttpClient> client;
    nlohmann::ordered_json ends = nlohmann::ordered_json::object();
    std::string report;
};

Probe& TheProbe() {
    static Probe probe;
    return probe;
}

}  // namespace

extern "C" {

// A new client with these limits (what came of the last one's requests is forgotten).
EMSCRIPTEN_KEEPALIVE void probe_open(double connectTimeoutSeconds, double totalTimeoutSeconds,
                                     int maxBodyBytes) {
    Probe& probe = TheProbe();
    probe.client.reset();
    probe.rows.clear();
    probe.ends = nlohmann::ordered_json::object();
    probe.trace.OpenSink([&probe](std::string_view line) { probe.rows.emplace_back(line); });
    engine::HttpClientSettings settings;
    settings.connectTimeoutSeconds = connectTimeoutSeconds;
    settings.totalTimeoutSeconds = totalTimeoutSeconds;
    settings.maxBodyBytes = static_cast<size_t>(maxBodyBytes);
    probe.client = std::make_unique<engine::HttpClient>(settings, &probe.trace);
}

// Sends a GET (post 0) or a POST of `body` with `contentType` (none when empty); the request's id.
EMSCRIPTEN_KEEPALIVE double probe_send(int post, const char* url, const char* body, const char* contentType,
                                       double totalTimeoutSeconds) {
    Probe& probe = TheProbe();
    engine::HttpRequest request =
        post != 0 ? engine::HttpRequest::PostRaw(url, body) : engine::HttpRequest::Get(url);
    if (contentType[0] != '\0') request.headers.emplace_back("Content-Type", contentType);
    request.totalTimeoutSeconds = totalTimeoutSeconds;
    auto id = std::make_shared<uint64_t>(0);
    *id = probe.client
              ->Send(std::move(request),
                     [&probe, id](const engine::HttpResponse& response) {
                         nlohmann::ordered_json end;
                         end["status"] = response.status;
                         end["error"] = engine::HttpErrorKindName(response.error);
                         end["errorText"] = response.errorText;
                         end["body"] = response.body;
                         end["contentType"] = std::string(response.Header("Content-Type").value_or(""));
                         probe.ends[std::to_string(*id)] = std::move(end);
                     })
              .value;
    return static_cast<double>(*id);
}

EMSCRIPTEN_KEEPALIVE void probe_cancel(double id) {
    TheProbe().client->Cancel(engine::HttpRequestId{static_cast<uint64_t>(id)});
}

EMSCRIPTEN_KEEPALIVE int probe_pending(double id) {
    return TheProbe().client->IsPending(engine::HttpRequestId{static_cast<uint64_t>(id)}) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void probe_poll() {
    TheProbe().client->Poll();
}

// {"ends": {id: how it ended}, "trace": [rows]}, as JSON.
EMSCRIPTEN_KEEPALIVE const char* probe_report() {
    Probe& probe = TheProbe();
    nlohmann::ordered_json report;
    report["ends"] = probe.ends;
    report["trace"] = nlohmann::ordered_json::array();
    for (const std::string& row : probe.rows) report["trace"].push_back(nlohmann::ordered_json::parse(row));
    probe.report = report.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return probe.report.c_str();
}

}  // extern "C"

int main() {
    return 0;
}
