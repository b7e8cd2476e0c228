// The browser's HTTP client, on emscripten's fetch (the page's Fetch API): the same interface,
// time-outs, caps, cancellation, completions on the main loop and trace rows as the desktop's
// libcurl client. The browser follows redirects and checks certificates itself; it cannot tell a
// connection's time-out from the whole request's, so both are reported as TimedOut.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <exception>
#include <map>
#include <string>

#include "engine/net/http_client_core.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

constexpr const char* TAG = "http";
using Clock = std::chrono::steady_clock;

// Headers the browser sets itself and refuses from a page.
bool BrowserOwned(const std::string& name) {
    for (const char* owned : {"content-length", "expect", "host", "connection", "accept-encoding"}) {
        if (name.size() == std::strlen(owned) && StartsWithNoCase(name, owned)) return true;
    }
    return false;
}

HttpHeaderList ParseHeaders(const std::string& block) {
    HttpHeaderList headers;
    size_t start = 0;
    while (start < block.size()) {
        size_t end = block.find('\n', start);
        if (end == std::string::npos) end = block.size();
        const std::string_view line(block.data() + start, end - start);
        if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
            headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        start = end + 1;
    }
    return headers;
}

}  // namespace

class FetchHttpCore final : public HttpClientCore {
public:
    struct Transfer {
        uint64_t id = 0;
        HttpMethod method = HttpMethod::Post;
        std::string url;
        std::string body;
        std::vector<std::string> headerStrings;
        std::vector<const char*> headerPointers;
        HttpResponse response;
        size_t cap = 0;
        Clock::time_point deadline;
        emscripten_fetch_t* fetch = nullptr;
        bool finished = false;
        HttpCompletion onDone;

        ~Transfer() {
            if (fetch != nullptr) emscripten_fetch_close(fetch);
        }
    };

    FetchHttpCore(const HttpClientSettings& settings, TraceWriter* trace)
        : settings_(settings), trace_(trace) {}
    ~FetchHttpCore() override { transfers_.clear(); }

    HttpRequestId Send(HttpRequest request, HttpCompletion onDone) override;
    void Cancel(HttpRequestId id) override;
    void CancelAll() override {
        while (!transfers_.empty()) Cancel(HttpRequestId{transfers_.begin()->first});
    }
    bool IsPending(HttpRequestId id) const override { return transfers_.count(id.value) != 0; }
    size_t PendingCount() const override { return transfers_.size(); }
    void Poll() override;
    // The page's answers arrive between frames, never while the game waits: nothing to wait in.
    void Wait(std::chrono::milliseconds) override {}
    bool CanWait() const override { return false; }

private:
    static void OnDone(emscripten_fetch_t* fetch);
    bool Start(Transfer& transfer, const HttpRequest& request);
    void TraceStart(const Transfer& transfer, const HttpRequest& request) {
        TraceHttpStart(trace_, transfer.id, transfer.method, transfer.url, request, transfer.body);
    }
    void TraceDone(const Transfer& transfer) {
        TraceHttpDone(trace_, transfer.id, transfer.method, transfer.url, transfer.response);
    }

    HttpClientSettings settings_;
    TraceWriter* trace_;
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
    uint64_t nextId_ = 1;
};

// Called by the page between frames; the answer is only kept here and delivered at the next Poll.
void FetchHttpCore::OnDone(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    HttpResponse& response = transfer->response;
    transfer->finished = true;
    if (fetch->status == 0) {
        const bool late = Clock::now() >= transfer->deadline;
        response.error = late ? HttpErrorKind::TimedOut : HttpErrorKind::Error;
        response.errorText = late ? "timed out" : std::string("the browser could not reach ") + transfer->url;
        return;
    }
    if (fetch->numBytes > transfer->cap) {
        response.error = HttpErrorKind::Error;
        response.errorText = "answer larger than " + std::to_string(transfer->cap) + " bytes";
        return;
    }
    response.status = fetch->status;
    response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    std::string headers(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
    headers.resize(length);
    response.headers = ParseHeaders(headers);
}

bool FetchHttpCore::Start(Transfer& transfer, const HttpRequest& request) {
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, request.method == HttpMethod::Post ? "POST" : "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    const double seconds = ShorterLimit(request.totalTimeoutSeconds, settings_.totalTimeoutSeconds);
    attributes.timeoutMSecs = static_cast<unsigned long>(std::max(1.0, seconds * 1000.0));
    transfer.deadline = Clock::now() + std::chrono::milliseconds(attributes.timeoutMSecs);
    for (const auto& [name, value] : request.headers) {
        const bool safe =
            std::none_of(name.begin(), name.end(),
                         [](char c) { return c == '\r' || c == '\n' || c == ':'; }) &&
            std::none_of(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; });
        if (!safe || name.empty() || BrowserOwned(name)) continue;
        transfer.headerStrings.push_back(name);
        transfer.headerStrings.push_back(value);
    }
    for (const std::string& text : transfer.headerStrings) transfer.headerPointers.push_back(text.c_str());
    transfer.headerPointers.push_back(nullptr);
    attributes.requestHeaders = transfer.headerPointers.data();
    if (request.method == HttpMethod::Post) {
        attributes.requestData = transfer.body.data();
        attributes.requestDataSize = transfer.body.size();
    }
    attributes.userData = &transfer;
    attributes.onsuccess = &FetchHttpCore::OnDone;
    attributes.onerror = &FetchHttpCore::OnDone;
    transfer.fetch = emscripten_fetch(&attributes, transfer.url.c_str());
    return transfer.fetch != nullptr;
}

HttpRequestId FetchHttpCore::Send(HttpRequest request, HttpCompletion onDone) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = nextId_++;
    transfer->method = request.method;
    transfer->url = request.url;
    transfer->onDone = std::move(onDone);
    transfer->cap =
        request.bodyLimit == HttpBodyLimit::Image ? settings_.maxImageBytes : settings_.maxBodyBytes;
    transfer->body = request.formFields ? UrlEncodeForm(*request.formFields) : request.body;
    if (request.formFields) request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    TraceStart(*transfer, request);

    const HttpRequestId id{transfer->id};
    Transfer& ref = *transfer;
    transfers_.emplace(id.value, std::move(transfer));
    if (!IsWebAddress(ref.url)) {
        ref.response.error = HttpErrorKind::Error;
        ref.response.errorText = "only http:// and https:// addresses are requested";
        ref.finished = true;
    } else if (!Start(ref, request)) {
        ref.response.error = HttpErrorKind::Error;
        ref.response.errorText = "the transfer could not be set up";
        ref.finished = true;
    }
    return id;
}

void FetchHttpCore::Cancel(HttpRequestId id) {
    const auto found = transfers_.find(id.value);
    if (found == transfers_.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers_.erase(found);
    transfer->response = HttpResponse{};
    transfer->response.error = HttpErrorKind::Aborted;
    transfer->response.errorText = "cancelled";
    TraceDone(*transfer);
}

void FetchHttpCore::Poll() {
    std::vector<std::unique_ptr<Transfer>> done;
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        if (it->second->finished) {
            done.push_back(std::move(it->second));
            it = transfers_.erase(it);
        } else {
            ++it;
        }
    }
    // Completions run after the bookkeeping, so a completion may send or cancel freely.
    for (auto& transfer : done) {
        TraceDone(*transfer);
        RunCompletion(transfer->id, transfer->onDone, transfer->response);
    }
}

std::shared_ptr<HttpClientCore> MakeHttpClientCore(const HttpClientSettings& settings, TraceWriter* trace) {
    return std::make_shared<FetchHttpCore>(settings, trace);
}

}  // namespace engine
