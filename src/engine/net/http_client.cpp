#include "engine/net/http_client.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/net/http_client_core.h"
#include "engine/platform/log.h"
#include "engine/trace/trace_writer.h"

namespace engine {
namespace {

constexpr const char* TAG = "http";

}  // namespace

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool IsWebAddress(std::string_view url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

double ShorterLimit(double requested, double limit) {
    return requested > 0.0 ? std::min(requested, limit) : limit;
}

std::string Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

void RunCompletion(uint64_t id, const HttpCompletion& onDone, const HttpResponse& response) {
    if (!onDone) return;
    try {
        onDone(response);
    } catch (const std::exception& exception) {
        Log::Error(TAG, std::string("completion of request #") + std::to_string(id) +
                            " failed: " + exception.what());
    } catch (...) {
        Log::Error(TAG, "completion of request #" + std::to_string(id) + " failed");
    }
}

void TraceHttpStart(TraceWriter* trace, uint64_t id, HttpMethod method, const std::string& url,
                    const HttpRequest& request, const std::string& body) {
    Log::Debug(TAG, std::string(HttpMethodName(method)) + " " + url + " (#" + std::to_string(id) + ")");
    if (trace == nullptr || !trace->IsOpen()) return;
    nlohmann::ordered_json row;
    row["id"] = id;
    row["method"] = HttpMethodName(method);
    row["url"] = url;
    if (request.formFields) {
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        for (const auto& [name, value] : *request.formFields) fields[name] = value;
        row["fields"] = std::move(fields);
    } else if (method == HttpMethod::Post) {
        row["body"] = body;
    }
    trace->Write("http", row);
}

void TraceHttpDone(TraceWriter* trace, uint64_t id, HttpMethod method, const std::string& url,
                   const HttpResponse& response) {
    const std::string summary =
        std::string(HttpMethodName(method)) + " " + url + " (#" + std::to_string(id) + ")";
    if (response.error == HttpErrorKind::None) {
        Log::Debug(TAG, summary + " -> " + std::to_string(response.status) + ", " +
                            std::to_string(response.body.size()) + " bytes");
    } else {
        Log::Warning(TAG,
                     summary + " failed (" + HttpErrorKindName(response.error) + "): " + response.errorText);
    }
    if (trace == nullptr || !trace->IsOpen()) return;
    nlohmann::ordered_json row;
    row["id"] = id;
    row["status"] = response.status;
    row["bytes"] = response.body.size();
    row["error"] = HttpErrorKindName(response.error);
    trace->Write("http_done", row);
}

HttpClient::HttpClient(HttpClientSettings settings, TraceWriter* trace) : settings_(settings) {
    const HttpClientSettings defaults;
    if (!(settings_.connectTimeoutSeconds > 0.0))
        settings_.connectTimeoutSeconds = defaults.connectTimeoutSeconds;
    if (!(settings_.totalTimeoutSeconds > 0.0)) settings_.totalTimeoutSeconds = defaults.totalTimeoutSeconds;
    if (settings_.maxBodyBytes == 0) settings_.maxBodyBytes = defaults.maxBodyBytes;
    if (settings_.maxImageBytes == 0) settings_.maxImageBytes = defaults.maxImageBytes;
    core_ = MakeHttpClientCore(settings_, trace);
}

HttpClient::~HttpClient() = default;

HttpRequestId HttpClient::Send(HttpRequest request, HttpCompletion onDone) {
    return core_->Send(std::move(request), std::move(onDone));
}

void HttpClient::Cancel(HttpRequestId id) {
    core_->Cancel(id);
}
void HttpClient::CancelAll() {
    core_->CancelAll();
}
bool HttpClient::IsPending(HttpRequestId id) const {
    return core_->IsPending(id);
}
size_t HttpClient::PendingCount() const {
    return core_->PendingCount();
}
void HttpClient::Poll() {
    core_->Poll();
}

void HttpClient::WaitForActivity(std::chrono::milliseconds limit) {
    if (core_->PendingCount() == 0) return;
    core_->Wait(limit);
    core_->Poll();
}

bool HttpClient::Drain(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    core_->Poll();
    // A core whose answers arrive only between frames has nothing to wait in.
    if (!core_->CanWait()) return core_->PendingCount() == 0;
    while (core_->PendingCount() != 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        core_->Wait(std::min(left, std::chrono::milliseconds(50)));
        core_->Poll();
    }
    return true;
}

HttpRequestGroup::HttpRequestGroup(HttpClient& client) : core_(client.core_) {}

HttpRequestGroup::~HttpRequestGroup() {
    CancelAll();
}

HttpRequestId HttpRequestGroup::Send(HttpRequest request, HttpCompletion onDone) {
    const auto core = core_.lock();
    if (!core) return {};
    // Finished ids are dropped as new ones come, so a long-lived owner keeps a short list.
    std::erase_if(ids_, [&](HttpRequestId id) { return !core->IsPending(id); });
    const HttpRequestId id = core->Send(std::move(request), std::move(onDone));
    ids_.push_back(id);
    return id;
}

void HttpRequestGroup::Cancel(HttpRequestId id) {
    if (const auto core = core_.lock()) core->Cancel(id);
    std::erase(ids_, id);
}

void HttpRequestGroup::CancelAll() {
    const auto core = core_.lock();
    const std::vector<HttpRequestId> ids = std::move(ids_);
    ids_.clear();
    if (!core) return;
    for (const HttpRequestId id : ids) core->Cancel(id);
}

bool HttpRequestGroup::IsPending(HttpRequestId id) const {
    const auto core = core_.lock();
    return core && core->IsPending(id);
}

}  // namespace engine
