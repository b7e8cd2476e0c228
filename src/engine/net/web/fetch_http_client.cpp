// The browser's HTTP client, on emscripten's fetch (the page's Fetch API): the same interface,
// time-outs, caps, cancellation, completions on the main loop and trace rows as the desktop's
// libcurl client. The browser follows redirects and checks certificates itself; it cannot tell a
// connection's time-out from the whole request's, so both are reported as TimedOut.
#include <emscripten/fetch.h>

#include <algorithm>
#include <any>
#include <cctype>
#include <chrono>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <string>

#include "engine/net/http_client.h"
#include "engine/net/http_report.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

constexpr const char* TAG = "http";
using Clock = std::chrono::steady_clock;

// Only `text` is lowered, so `prefix` has to be given in lower case. The cast matters because
// std::tolower is undefined for negative char values.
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

// A request may shorten the client's limit but not lengthen it: with a limit of 30, a requested 5
// gives 5, 60 gives 30, and 0 or less gives 30.
double Shorter(double requested, double limit) {
    return requested > 0.0 ? std::min(requested, limit) : limit;
}

std::string Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

// Headers the browser sets itself and refuses from a page.
bool BrowserOwned(const std::string& name) {
    for (const char* owned : {"content-length", "expect", "host", "connection", "accept-encoding"}) {
        // Equal lengths turn the prefix test into a whole-name match: "Host" is caught, "Hostname"
        // is not.
        if (name.size() == std::strlen(owned) && StartsWithNoCase(name, owned)) return true;
    }
    return false;
}

// Takes the raw header text one line at a time and splits at the first colon, so a value may hold
// colons itself. Lines without a colon are skipped, and a repeated name gives one entry per line,
// in order. Trim also removes the "\r" left before each "\n".
HttpHeaderList ParseHeaders(const std::string& block) {
    HttpHeaderList headers;
    size_t start = 0;
    while (start < block.size()) {
        size_t end = block.find('\n', start);
        // The last line may come without a line break; it then runs to the end of the block.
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

// Owns the transfers between Send and their end. Send files a transfer in the map and starts its
// fetch, OnDone fills in the response and marks it finished, and Poll takes finished ones out and
// runs their completions. Cancel takes one out without running its completion. Being in the map is
// what "pending" means, so an answer that has arrived still counts as pending until the next Poll.
class HttpClientCore {
public:
    // Everything one request needs while its fetch runs. The fetch holds this object's address and
    // pointers into its body, so it lives behind a unique_ptr and stays put while the map changes.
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
        // Set by OnDone, or by Send when the request never started; Poll collects by this flag
        // alone.
        bool finished = false;
        HttpCompletion onDone;
        std::function<std::any(const HttpResponse&)> prepare;

        ~Transfer() {
            // Closing also releases the fetch's own buffers. It is null for a request refused
            // before it was started.
            if (fetch != nullptr) emscripten_fetch_close(fetch);
        }
    };

    HttpClientCore(const HttpClientSettings& settings, TraceWriter* trace)
        : settings_(settings), trace_(trace) {}
    // Requests still open are dropped here without a trace row or a completion.
    ~HttpClientCore() { transfers_.clear(); }

    HttpRequestId Send(HttpRequest request, HttpCompletion onDone);
    void Cancel(HttpRequestId id);
    // Each Cancel erases its entry, so the loop takes the first one afresh instead of keeping an
    // iterator.
    void CancelAll() {
        while (!transfers_.empty()) Cancel(HttpRequestId{transfers_.begin()->first});
    }
    bool IsPending(HttpRequestId id) const { return transfers_.count(id.value) != 0; }
    size_t PendingCount() const { return transfers_.size(); }
    void Poll();
    // Looks for an id strictly greater than `id`: with 3 and 5 pending, 3 gives true and 5 gives
    // false. Ids start at 1, so 0 covers every request.
    bool AnyPendingAfter(uint64_t id) const { return transfers_.upper_bound(id) != transfers_.end(); }
    uint64_t NewestId() const { return nextId_ - 1; }
    std::vector<HttpRequestEnd> RecentEnds() const { return {ends_.begin(), ends_.end()}; }

private:
    static void OnDone(emscripten_fetch_t* fetch);
    bool Start(Transfer& transfer, const HttpRequest& request);
    void TraceStart(const Transfer& transfer, const HttpRequest& request) {
        ReportRequestStart(trace_, HttpRequestId{transfer.id}, request, transfer.body);
    }
    void TraceDone(const Transfer& transfer) {
        const HttpResponse& response = transfer.response;
        ends_.push_back(HttpRequestEnd{HttpRequestId{transfer.id}, transfer.method, transfer.url,
                                       response.status, response.error});
        // One entry is added per call, so dropping one from the front is enough to keep the list
        // at its limit.
        if (ends_.size() > HttpClient::RECENT_ENDS) ends_.pop_front();
        ReportRequestEnd(trace_, HttpRequestId{transfer.id}, transfer.method, transfer.url, response);
    }

    HttpClientSettings settings_;
    TraceWriter* trace_;
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
    std::deque<HttpRequestEnd> ends_;
    uint64_t nextId_ = 1;
};

// Called by the page between frames; the answer is only kept here and delivered at the next Poll.
void HttpClientCore::OnDone(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    HttpResponse& response = transfer->response;
    transfer->finished = true;
    // Status 0 means no HTTP answer came, without saying why; the deadline noted in Start tells a
    // time-out from another failure.
    if (fetch->status == 0) {
        const bool late = Clock::now() >= transfer->deadline;
        response.error = late ? HttpErrorKind::TimedOut : HttpErrorKind::Error;
        response.errorText = late ? "timed out" : std::string("the browser could not reach ") + transfer->url;
        return;
    }
    // The body is already in memory by now; the cap keeps it from being copied into the response,
    // whose status and headers stay unset too.
    if (fetch->numBytes > transfer->cap) {
        response.error = HttpErrorKind::Error;
        response.errorText = "answer larger than " + std::to_string(transfer->cap) + " bytes";
        return;
    }
    // An answer such as 404 also comes through here: it is reported by its status, with no error
    // set.
    response.status = fetch->status;
    // Copied because the fetch's data goes away when the transfer closes it.
    response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    std::string headers(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
    headers.resize(length);
    response.headers = ParseHeaders(headers);
}

bool HttpClientCore::Start(Transfer& transfer, const HttpRequest& request) {
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, request.method == HttpMethod::Post ? "POST" : "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    const double seconds = Shorter(request.totalTimeoutSeconds, settings_.totalTimeoutSeconds);
    // At least one millisecond, since the browser reads a time-out of 0 as none: 0.0004 seconds
    // would otherwise be cut to 0.
    attributes.timeoutMSecs = static_cast<unsigned long>(std::max(1.0, seconds * 1000.0));
    transfer.deadline = Clock::now() + std::chrono::milliseconds(attributes.timeoutMSecs);
    for (const auto& [name, value] : request.headers) {
        const bool safe =
            std::none_of(name.begin(), name.end(),
                         [](char c) { return c == '\r' || c == '\n' || c == ':'; }) &&
            std::none_of(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; });
        // A header that fails the test is left out and the request still goes. A line break in a
        // name or value would end the header early, and a colon in a name would move the split.
        if (!safe || name.empty() || BrowserOwned(name)) continue;
        transfer.headerStrings.push_back(name);
        transfer.headerStrings.push_back(value);
    }
    // Pointers are taken only after the last push_back: a growing vector moves its strings, and
    // short ones keep their text inside the string object.
    for (const std::string& text : transfer.headerStrings) transfer.headerPointers.push_back(text.c_str());
    // The list runs name, value, name, value and ends with a null: two headers make five entries.
    transfer.headerPointers.push_back(nullptr);
    attributes.requestHeaders = transfer.headerPointers.data();
    if (request.method == HttpMethod::Post) {
        attributes.requestData = transfer.body.data();
        attributes.requestDataSize = transfer.body.size();
    }
    attributes.userData = &transfer;
    // Success and error share one handler, which tells them apart by the status.
    attributes.onsuccess = &HttpClientCore::OnDone;
    attributes.onerror = &HttpClientCore::OnDone;
    transfer.fetch = emscripten_fetch(&attributes, transfer.url.c_str());
    return transfer.fetch != nullptr;
}

HttpRequestId HttpClientCore::Send(HttpRequest request, HttpCompletion onDone) {
    auto transfer = std::make_unique<Transfer>();
    // Ids only rise and are not reused, so the map's order is the order of sending.
    transfer->id = nextId_++;
    transfer->method = request.method;
    transfer->url = request.url;
    transfer->onDone = std::move(onDone);
    transfer->prepare = std::move(request.prepare);
    transfer->cap =
        request.bodyLimit == HttpBodyLimit::Image ? settings_.maxImageBytes : settings_.maxBodyBytes;
    // Form fields, when present, take the place of the request's body, and their content type is
    // added to the headers before tracing.
    transfer->body = request.formFields ? UrlEncodeForm(*request.formFields) : request.body;
    if (request.formFields) request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    TraceStart(*transfer, request);

    const HttpRequestId id{transfer->id};
    Transfer& ref = *transfer;
    transfers_.emplace(id.value, std::move(transfer));
    // A refused or failed start is marked finished rather than reported at once, so its completion
    // also comes from Poll and does not run inside Send.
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

// An id that is unknown or already collected is ignored. A finished answer still waiting for Poll
// is cancelled too, and what it held is replaced by Aborted. The transfer is kept in a local until
// its end is traced; leaving the function then closes the fetch.
void HttpClientCore::Cancel(HttpRequestId id) {
    const auto found = transfers_.find(id.value);
    if (found == transfers_.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers_.erase(found);
    transfer->response = HttpResponse{};
    transfer->response.error = HttpErrorKind::Aborted;
    transfer->response.errorText = "cancelled";
    TraceDone(*transfer);
}

// Finished transfers leave the map first, in id order, so IsPending is already false for a request
// when its completion runs.
void HttpClientCore::Poll() {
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
        // No threads in the page: the answer's heavier reading runs here, before its completion.
        if (transfer->prepare && transfer->response.error == HttpErrorKind::None) {
            try {
                // If this throws, the good answer becomes an error, and the completion still runs
                // and sees it.
                transfer->response.prepared = transfer->prepare(transfer->response);
            } catch (const std::exception& exception) {
                transfer->response.error = HttpErrorKind::Error;
                transfer->response.errorText =
                    std::string("the answer could not be read: ") + exception.what();
            }
        }
        // Traced after the preparation, so the row shows an error that arose there.
        TraceDone(*transfer);
        if (!transfer->onDone) continue;
        // A throwing completion is logged and the rest of the batch still gets delivered.
        try {
            transfer->onDone(transfer->response);
        } catch (const std::exception& exception) {
            Log::Error(TAG, std::string("completion of request #") + std::to_string(transfer->id) +
                                " failed: " + exception.what());
        } catch (...) {
            Log::Error(TAG, "completion of request #" + std::to_string(transfer->id) + " failed");
        }
    }
}

HttpClient::HttpClient(HttpClientSettings settings, TraceWriter* trace) : settings_(settings) {
    const HttpClientSettings defaults;
    // Written as a negated comparison so that NaN falls back to the default along with zero and
    // negative values.
    if (!(settings_.connectTimeoutSeconds > 0.0))
        settings_.connectTimeoutSeconds = defaults.connectTimeoutSeconds;
    if (!(settings_.totalTimeoutSeconds > 0.0)) settings_.totalTimeoutSeconds = defaults.totalTimeoutSeconds;
    if (settings_.maxBodyBytes == 0) settings_.maxBodyBytes = defaults.maxBodyBytes;
    if (settings_.maxImageBytes == 0) settings_.maxImageBytes = defaults.maxImageBytes;
    // Shared so that request groups can watch it through weak references and notice when the
    // client is gone.
    core_ = std::make_shared<HttpClientCore>(settings_, trace);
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

// The page's answers arrive between frames, never while the game waits: there is nothing to wait
// in, so these only poll.
void HttpClient::WaitForActivity(std::chrono::milliseconds) {
    core_->Poll();
}
bool HttpClient::Drain(std::chrono::milliseconds limit) {
    return DrainNewerThan(HttpRequestId{}, limit);
}
// Polls once and does not use the time limit. Older requests do not count: with only 3 pending, an
// `after` of 4 gives true. A request sent by a completion during this poll does count.
bool HttpClient::DrainNewerThan(HttpRequestId after, std::chrono::milliseconds) {
    core_->Poll();
    return !core_->AnyPendingAfter(after.value);
}
std::vector<HttpRequestEnd> HttpClient::RecentEnds() const {
    return core_->RecentEnds();
}
HttpRequestId HttpClient::NewestRequestId() const {
    return HttpRequestId{core_->NewestId()};
}

HttpRequestGroup::HttpRequestGroup(HttpClient& client) : core_(client.core_) {}

// Completions of the group's open requests will not run after this, so they may refer to the
// group's owner.
HttpRequestGroup::~HttpRequestGroup() {
    CancelAll();
}

HttpRequestId HttpRequestGroup::Send(HttpRequest request, HttpCompletion onDone) {
    const auto core = core_.lock();
    // With the client gone nothing is sent, the completion is dropped and the caller gets an empty
    // id.
    if (!core) return {};
    // Ids that have ended are swept out at each send, so the list does not grow with every request
    // ever made.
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
    // The list is emptied before any cancelling, and also when the client no longer exists.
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
