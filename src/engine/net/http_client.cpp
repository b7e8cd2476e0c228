#include "engine/net/http_client.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <exception>
#include <future>
#include <map>
#include <string>

#include "engine/net/curl_library.h"
#include "engine/net/http_redirect.h"
#include "engine/net/http_report.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

constexpr const char* TAG = "http";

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

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

long Milliseconds(double seconds) {
    return static_cast<long>(std::max(1.0, seconds * 1000.0));
}

double Shorter(double requested, double limit) {
    return requested > 0.0 ? std::min(requested, limit) : limit;
}

std::string Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

class HttpClientCore {
public:
    struct Transfer {
        uint64_t id = 0;
        HttpMethod method = HttpMethod::Post;
        std::string url;
        std::string body;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        HttpResponse response;
        size_t cap = 0;
        bool capExceeded = false;
        int redirects = 0;
        HttpCompletion onDone;
        char errorBuffer[CURL_ERROR_SIZE] = {};
        std::function<std::any(const HttpResponse&)> prepare;
        // The worker reading the answer; while it runs, nothing else touches `response`.
        std::future<std::any> preparing;

        // Set with `easy`: a transfer that has a handle was made after libcurl was loaded.
        const CurlLibrary* curl = nullptr;

        ~Transfer() {
            if (preparing.valid()) preparing.wait();
            if (headers != nullptr) curl->slistFreeAll(headers);
            if (easy != nullptr) curl->easyCleanup(easy);
        }
    };

    // libcurl is loaded by the first request, not here: a client that never sends costs nothing.
    HttpClientCore(const HttpClientSettings& settings, TraceWriter* trace)
        : settings_(settings), trace_(trace) {}

    ~HttpClientCore() {
        for (auto& [id, transfer] : transfers_) {
            if (transfer->easy != nullptr) curl_->multiRemoveHandle(multi_, transfer->easy);
        }
        transfers_.clear();
        if (multi_ != nullptr) curl_->multiCleanup(multi_);
    }

    HttpRequestId Send(HttpRequest request, HttpCompletion onDone);
    void Cancel(HttpRequestId id);
    void CancelAll();
    bool IsPending(HttpRequestId id) const { return transfers_.count(id.value) != 0; }
    size_t PendingCount() const { return transfers_.size(); }
    bool AnyPendingAfter(uint64_t id) const { return transfers_.upper_bound(id) != transfers_.end(); }
    uint64_t NewestId() const { return nextId_ - 1; }
    std::vector<HttpRequestEnd> RecentEnds() const { return {ends_.begin(), ends_.end()}; }
    void Poll();
    void Wait(std::chrono::milliseconds limit);

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* user);
    static size_t OnHeader(char* data, size_t size, size_t count, void* user);

    // Loads libcurl and makes the multi handle on the first call; the error says why not.
    Result<void> StartCurl();
    bool Configure(Transfer& transfer, const HttpRequest& request);
    void TraceStart(const Transfer& transfer, const HttpRequest& request);
    void TraceDone(const Transfer& transfer, const HttpResponse& response);
    void Finish(Transfer& transfer, CURLcode code);
    // A redirect that is followed sends the transfer again and answers true.
    bool FollowRedirect(Transfer& transfer);
    // Hands a finished transfer with a `prepare` to a worker; false when it has none.
    bool StartPreparing(Transfer& transfer);

    HttpClientSettings settings_;
    TraceWriter* trace_;
    const CurlLibrary* curl_ = nullptr;
    CURLM* multi_ = nullptr;
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
    // Transfers refused before they started; they complete at the next poll, never inside Send.
    std::vector<uint64_t> refused_;
    // Cancelled while a worker read their answer: kept until the worker is done with them.
    std::vector<std::unique_ptr<Transfer>> abandoned_;
    std::deque<HttpRequestEnd> ends_;
    uint64_t nextId_ = 1;
};

size_t HttpClientCore::OnBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer.response.body.size() + bytes > transfer.cap) {
        transfer.capExceeded = true;
        return 0;  // makes libcurl stop the transfer with a write error
    }
    transfer.response.body.append(data, bytes);
    return bytes;
}

size_t HttpClientCore::OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (StartsWithNoCase(line, "http/")) {
        // A new status line: the headers of a redirect or a 100 answer before it are not ours.
        transfer.response.headers.clear();
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
        transfer.response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return bytes;
}

Result<void> HttpClientCore::StartCurl() {
    if (multi_ != nullptr) return {};
    const Result<const CurlLibrary*> library = CurlLibrary::Get();
    if (!library) return Error{library.error()};
    curl_ = *library;
    multi_ = curl_->multiInit();
    if (multi_ == nullptr) return Error{"http: libcurl could not make a multi handle"};
    return {};
}

bool HttpClientCore::Configure(Transfer& transfer, const HttpRequest& request) {
    const auto setOption = curl_->easySetopt;
    CURL* easy = curl_->easyInit();
    if (easy == nullptr) return false;
    transfer.easy = easy;
    transfer.curl = curl_;
    setOption(easy, CURLOPT_URL, transfer.url.c_str());
    setOption(easy, CURLOPT_PRIVATE, &transfer);
    setOption(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    setOption(easy, CURLOPT_NOSIGNAL, 1L);
    setOption(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are decided by DecideRedirect, not by libcurl, which would turn a POST into a
    // GET on a 301-303 and carry a form to any host a 307 names.
    setOption(easy, CURLOPT_FOLLOWLOCATION, 0L);
    if (!settings_.userAgent.empty()) setOption(easy, CURLOPT_USERAGENT, settings_.userAgent.c_str());
    setOption(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    setOption(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    setOption(easy, CURLOPT_CONNECTTIMEOUT_MS,
              Milliseconds(Shorter(request.connectTimeoutSeconds, settings_.connectTimeoutSeconds)));
    setOption(easy, CURLOPT_TIMEOUT_MS,
              Milliseconds(Shorter(request.totalTimeoutSeconds, settings_.totalTimeoutSeconds)));
    setOption(easy, CURLOPT_WRITEFUNCTION, &HttpClientCore::OnBody);
    setOption(easy, CURLOPT_WRITEDATA, &transfer);
    setOption(easy, CURLOPT_HEADERFUNCTION, &HttpClientCore::OnHeader);
    setOption(easy, CURLOPT_HEADERDATA, &transfer);
    if (request.method == HttpMethod::Post) {
        // libcurl sends a request again, unasked, when a kept-alive connection it reused turns
        // out to be closed, and cannot know whether the server had read it first. A POST is not
        // safe to repeat (a purchase record would arrive twice), so it always gets a connection
        // of its own, on which nothing is ever re-sent.
        setOption(easy, CURLOPT_FRESH_CONNECT, 1L);
        setOption(easy, CURLOPT_POST, 1L);
        setOption(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
        setOption(easy, CURLOPT_POSTFIELDS, transfer.body.data());
    } else {
        setOption(easy, CURLOPT_HTTPGET, 1L);
    }
    // An empty "Expect:" stops libcurl from waiting for a 100-continue before larger bodies.
    transfer.headers = curl_->slistAppend(transfer.headers, "Expect:");
    for (const auto& [name, value] : request.headers) {
        // libcurl writes the length of the body it sends; a second, possibly different, one
        // would corrupt the message.
        if (SameName(name, "Content-Length") || SameName(name, "Expect")) continue;
        const bool safe =
            std::none_of(name.begin(), name.end(),
                         [](char c) { return c == '\r' || c == '\n' || c == ':'; }) &&
            std::none_of(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; });
        if (!safe || name.empty()) continue;
        transfer.headers = curl_->slistAppend(transfer.headers, (name + ": " + value).c_str());
    }
    setOption(easy, CURLOPT_HTTPHEADER, transfer.headers);
    return true;
}

void HttpClientCore::TraceStart(const Transfer& transfer, const HttpRequest& request) {
    ReportRequestStart(trace_, HttpRequestId{transfer.id}, request, transfer.body);
}

void HttpClientCore::TraceDone(const Transfer& transfer, const HttpResponse& response) {
    ends_.push_back(HttpRequestEnd{HttpRequestId{transfer.id}, transfer.method, transfer.url, response.status,
                                   response.error});
    if (ends_.size() > HttpClient::RECENT_ENDS) ends_.pop_front();
    ReportRequestEnd(trace_, HttpRequestId{transfer.id}, transfer.method, transfer.url, response);
}

HttpRequestId HttpClientCore::Send(HttpRequest request, HttpCompletion onDone) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = nextId_++;
    transfer->method = request.method;
    transfer->url = request.url;
    transfer->onDone = std::move(onDone);
    transfer->prepare = std::move(request.prepare);
    transfer->cap =
        request.bodyLimit == HttpBodyLimit::Image ? settings_.maxImageBytes : settings_.maxBodyBytes;
    transfer->body = request.formFields ? UrlEncodeForm(*request.formFields) : request.body;
    if (request.formFields) {
        request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    }
    TraceStart(*transfer, request);

    const HttpRequestId id{transfer->id};
    Transfer& ref = *transfer;
    transfers_.emplace(id.value, std::move(transfer));
    if (!IsWebAddress(ref.url)) {
        ref.response.error = HttpErrorKind::Error;
        ref.response.errorText = "only http:// and https:// addresses are requested";
        refused_.push_back(id.value);
    } else if (const Result<void> started = StartCurl(); !started) {
        Log::Error(TAG, started.error());
        ref.response.error = HttpErrorKind::Error;
        ref.response.errorText = started.error();
        refused_.push_back(id.value);
    } else if (!Configure(ref, request) || curl_->multiAddHandle(multi_, ref.easy) != CURLM_OK) {
        ref.response.error = HttpErrorKind::Error;
        ref.response.errorText = "the transfer could not be set up";
        refused_.push_back(id.value);
    }
    return id;
}

void HttpClientCore::Cancel(HttpRequestId id) {
    const auto found = transfers_.find(id.value);
    if (found == transfers_.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers_.erase(found);
    if (transfer->easy != nullptr) curl_->multiRemoveHandle(multi_, transfer->easy);
    HttpResponse cancelled;
    cancelled.error = HttpErrorKind::Aborted;
    cancelled.errorText = "cancelled";
    TraceDone(*transfer, cancelled);
    if (transfer->preparing.valid()) abandoned_.push_back(std::move(transfer));
}

void HttpClientCore::CancelAll() {
    while (!transfers_.empty()) Cancel(HttpRequestId{transfers_.begin()->first});
}

void HttpClientCore::Finish(Transfer& transfer, CURLcode code) {
    HttpResponse& response = transfer.response;
    if (code == CURLE_OK) {
        long status = 0;
        curl_->easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        return;
    }
    const std::string curlText =
        transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_->easyStrerror(code);
    // Whether any of the request was written: a connection reused from an earlier request has no
    // connect time of its own, so only this tells "never left" from "sent, no answer".
    long requestBytes = 0;
    curl_->easyGetinfo(transfer.easy, CURLINFO_REQUEST_SIZE, &requestBytes);
    response.status = 0;
    response.headers.clear();
    response.body.clear();
    response.errorText = curlText;
    switch (code) {
        case CURLE_WRITE_ERROR:
            response.error = HttpErrorKind::Error;
            if (transfer.capExceeded)
                response.errorText = "answer larger than " + std::to_string(transfer.cap) + " bytes";
            break;
        case CURLE_OPERATION_TIMEDOUT:
            response.error = requestBytes == 0 ? HttpErrorKind::ConnectTimedOut : HttpErrorKind::TimedOut;
            break;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
            response.error = HttpErrorKind::CouldNotConnect;
            break;
        case CURLE_ABORTED_BY_CALLBACK:
            response.error = HttpErrorKind::Aborted;
            break;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
            response.error = HttpErrorKind::Error;
            response.errorText = std::string(requestBytes > 0 ? "sent, but " : "") +
                                 "the connection closed before a whole answer came (" + curlText + ")";
            break;
        default:
            response.error = HttpErrorKind::Error;
            break;
    }
}

bool HttpClientCore::FollowRedirect(Transfer& transfer) {
    HttpResponse& response = transfer.response;
    if (response.error != HttpErrorKind::None) return false;
    const std::string location(response.Header("Location").value_or(""));
    const RedirectStep step = DecideRedirect(transfer.method, transfer.url, response.status, location,
                                             transfer.redirects, settings_.maxRedirects);
    if (step.kind == RedirectStep::Kind::NotARedirect) return false;
    if (step.kind == RedirectStep::Kind::Refuse) {
        response = HttpResponse{};
        response.error = HttpErrorKind::Error;
        response.errorText = step.reason;
        return false;
    }
    Log::Debug(TAG, "#" + std::to_string(transfer.id) + " redirected (" + std::to_string(response.status) +
                        ") to " + step.url);
    ++transfer.redirects;
    transfer.url = step.url;
    transfer.response = HttpResponse{};
    transfer.capExceeded = false;
    transfer.errorBuffer[0] = '\0';
    curl_->multiRemoveHandle(multi_, transfer.easy);
    curl_->easySetopt(transfer.easy, CURLOPT_URL, transfer.url.c_str());
    if (curl_->multiAddHandle(multi_, transfer.easy) != CURLM_OK) {
        transfer.response.error = HttpErrorKind::Error;
        transfer.response.errorText = "the redirect to " + transfer.url + " could not be sent";
        return false;
    }
    return true;
}

bool HttpClientCore::StartPreparing(Transfer& transfer) {
    if (!transfer.prepare || transfer.response.error != HttpErrorKind::None) return false;
    transfer.preparing =
        std::async(std::launch::async, [&transfer] { return transfer.prepare(transfer.response); });
    return true;
}

void HttpClientCore::Wait(std::chrono::milliseconds limit) {
    const bool preparing = std::any_of(transfers_.begin(), transfers_.end(),
                                       [](const auto& entry) { return entry.second->preparing.valid(); });
    if (!preparing) {
        if (multi_ != nullptr) curl_->multiPoll(multi_, nullptr, 0, static_cast<int>(limit.count()), nullptr);
        return;
    }
    // Workers have no descriptor to wait on: look at the network briefly, then at the workers.
    if (multi_ != nullptr) curl_->multiPoll(multi_, nullptr, 0, 1, nullptr);
    for (auto& [id, transfer] : transfers_) {
        if (transfer->preparing.valid()) {
            transfer->preparing.wait_for(std::min(limit, std::chrono::milliseconds(5)));
            return;
        }
    }
}

void HttpClientCore::Poll() {
    std::vector<std::unique_ptr<Transfer>> done;
    for (const uint64_t id : refused_) {
        if (auto found = transfers_.find(id); found != transfers_.end()) {
            done.push_back(std::move(found->second));
            transfers_.erase(found);
        }
    }
    refused_.clear();
    std::erase_if(abandoned_, [](const std::unique_ptr<Transfer>& transfer) {
        return transfer->preparing.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });

    int running = 0;
    int queued = 0;
    if (multi_ != nullptr) curl_->multiPerform(multi_, &running);
    while (CURLMsg* message = multi_ != nullptr ? curl_->multiInfoRead(multi_, &queued) : nullptr) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_->easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (transfer == nullptr) continue;
        const auto found = transfers_.find(transfer->id);
        if (found == transfers_.end()) continue;
        Finish(*transfer, message->data.result);
        if (FollowRedirect(*transfer)) continue;
        curl_->multiRemoveHandle(multi_, transfer->easy);
        if (StartPreparing(*transfer)) continue;
        done.push_back(std::move(found->second));
        transfers_.erase(found);
    }
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        Transfer& transfer = *it->second;
        if (!transfer.preparing.valid() ||
            transfer.preparing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        try {
            transfer.response.prepared = transfer.preparing.get();
        } catch (const std::exception& exception) {
            transfer.response.error = HttpErrorKind::Error;
            transfer.response.errorText = std::string("the answer could not be read: ") + exception.what();
        }
        done.push_back(std::move(it->second));
        it = transfers_.erase(it);
    }

    // Completions run after the bookkeeping, so a completion may send or cancel freely.
    for (auto& transfer : done) {
        TraceDone(*transfer, transfer->response);
        if (!transfer->onDone) continue;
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
    if (!(settings_.connectTimeoutSeconds > 0.0))
        settings_.connectTimeoutSeconds = defaults.connectTimeoutSeconds;
    if (!(settings_.totalTimeoutSeconds > 0.0)) settings_.totalTimeoutSeconds = defaults.totalTimeoutSeconds;
    if (settings_.maxBodyBytes == 0) settings_.maxBodyBytes = defaults.maxBodyBytes;
    if (settings_.maxImageBytes == 0) settings_.maxImageBytes = defaults.maxImageBytes;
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

void HttpClient::WaitForActivity(std::chrono::milliseconds limit) {
    if (core_->PendingCount() == 0) return;
    core_->Wait(limit);
    core_->Poll();
}

bool HttpClient::Drain(std::chrono::milliseconds limit) {
    return DrainNewerThan(HttpRequestId{}, limit);
}

bool HttpClient::DrainNewerThan(HttpRequestId after, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    core_->Poll();
    while (core_->AnyPendingAfter(after.value)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        core_->Wait(std::min(left, std::chrono::milliseconds(50)));
        core_->Poll();
    }
    return true;
}

std::vector<HttpRequestEnd> HttpClient::RecentEnds() const {
    return core_->RecentEnds();
}

HttpRequestId HttpClient::NewestRequestId() const {
    return HttpRequestId{core_->NewestId()};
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
