// The desktop's transport, on libcurl's multi interface. Only http and https are spoken, TLS is
// verified, bodies past the cap fail the request, the 100-continue expectation is never sent, and
// redirects are followed by the rules of DecideRedirect.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "engine/net/curl_library.h"
#include "engine/net/http_client.h"
#include "engine/net/http_redirect.h"
#include "engine/net/http_transport.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

constexpr const char* TAG = "http";

long Milliseconds(double seconds) {
    return static_cast<long>(std::max(1.0, seconds * 1000.0));
}

std::string Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

class CurlHttpTransport final : public HttpTransport {
public:
    explicit CurlHttpTransport(const HttpClientSettings& settings)
        : userAgent_(settings.userAgent), maxRedirects_(settings.maxRedirects) {}

    ~CurlHttpTransport() override {
        for (auto& [id, easy] : easies_) curl_->multiRemoveHandle(multi_, easy->easy);
        easies_.clear();
        if (multi_ != nullptr) curl_->multiCleanup(multi_);
    }

    Result<void> Start(HttpTransfer& transfer) override;
    void Stop(HttpTransfer& transfer) override;
    void Advance(const std::function<void(HttpTransfer&)>& finished) override;
    bool CanWait() const override { return true; }
    void WaitForNetwork(std::chrono::milliseconds limit) override {
        if (multi_ != nullptr) curl_->multiPoll(multi_, nullptr, 0, static_cast<int>(limit.count()), nullptr);
    }

private:
    // libcurl's side of one transfer.
    struct Easy {
        HttpTransfer* transfer = nullptr;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        bool capExceeded = false;
        int redirects = 0;
        char errorBuffer[CURL_ERROR_SIZE] = {};
        const CurlLibrary* curl = nullptr;

        ~Easy() {
            if (headers != nullptr) curl->slistFreeAll(headers);
            if (easy != nullptr) curl->easyCleanup(easy);
        }
    };

    static size_t OnBody(char* data, size_t size, size_t count, void* user);
    static size_t OnHeader(char* data, size_t size, size_t count, void* user);

    // Loads libcurl and makes the multi handle on the first call: a client that never sends
    // costs nothing. The error says why not.
    Result<void> StartCurl();
    bool Configure(Easy& easy);
    void Finish(Easy& easy, CURLcode code);
    // A redirect that is followed sends the transfer again and answers true.
    bool FollowRedirect(Easy& easy);

    std::string userAgent_;
    int maxRedirects_ = 0;
    const CurlLibrary* curl_ = nullptr;
    CURLM* multi_ = nullptr;
    std::map<uint64_t, std::unique_ptr<Easy>> easies_;
};

size_t CurlHttpTransport::OnBody(char* data, size_t size, size_t count, void* user) {
    auto& easy = *static_cast<Easy*>(user);
    HttpTransfer& transfer = *easy.transfer;
    const size_t bytes = size * count;
    if (transfer.response.body.size() + bytes > transfer.cap) {
        easy.capExceeded = true;
        return 0;  // makes libcurl stop the transfer with a write error
    }
    transfer.response.body.append(data, bytes);
    return bytes;
}

size_t CurlHttpTransport::OnHeader(char* data, size_t size, size_t count, void* user) {
    HttpTransfer& transfer = *static_cast<Easy*>(user)->transfer;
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

Result<void> CurlHttpTransport::StartCurl() {
    if (multi_ != nullptr) return {};
    const Result<const CurlLibrary*> library = CurlLibrary::Get();
    if (!library) return Error{library.error()};
    curl_ = *library;
    multi_ = curl_->multiInit();
    if (multi_ == nullptr) return Error{"http: libcurl could not make a multi handle"};
    return {};
}

bool CurlHttpTransport::Configure(Easy& state) {
    const HttpTransfer& transfer = *state.transfer;
    const auto setOption = curl_->easySetopt;
    CURL* easy = curl_->easyInit();
    if (easy == nullptr) return false;
    state.easy = easy;
    state.curl = curl_;
    setOption(easy, CURLOPT_URL, transfer.url.c_str());
    setOption(easy, CURLOPT_PRIVATE, &state);
    setOption(easy, CURLOPT_ERRORBUFFER, state.errorBuffer);
    setOption(easy, CURLOPT_NOSIGNAL, 1L);
    setOption(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are decided by DecideRedirect, not by libcurl, which would turn a POST into a
    // GET on a 301-303 and carry a form to any host a 307 names.
    setOption(easy, CURLOPT_FOLLOWLOCATION, 0L);
    if (!userAgent_.empty()) setOption(easy, CURLOPT_USERAGENT, userAgent_.c_str());
    setOption(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    setOption(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    setOption(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(transfer.connectTimeoutSeconds));
    setOption(easy, CURLOPT_TIMEOUT_MS, Milliseconds(transfer.totalTimeoutSeconds));
    setOption(easy, CURLOPT_WRITEFUNCTION, &CurlHttpTransport::OnBody);
    setOption(easy, CURLOPT_WRITEDATA, &state);
    setOption(easy, CURLOPT_HEADERFUNCTION, &CurlHttpTransport::OnHeader);
    setOption(easy, CURLOPT_HEADERDATA, &state);
    if (transfer.method == HttpMethod::Post) {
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
    state.headers = curl_->slistAppend(state.headers, "Expect:");
    for (const auto& [name, value] : transfer.headers) {
        state.headers = curl_->slistAppend(state.headers, (name + ": " + value).c_str());
    }
    setOption(easy, CURLOPT_HTTPHEADER, state.headers);
    return true;
}

Result<void> CurlHttpTransport::Start(HttpTransfer& transfer) {
    if (const Result<void> started = StartCurl(); !started) {
        Log::Error(TAG, started.error());
        return started;
    }
    auto state = std::make_unique<Easy>();
    state->transfer = &transfer;
    if (!Configure(*state) || curl_->multiAddHandle(multi_, state->easy) != CURLM_OK) {
        return Error{"the transfer could not be set up"};
    }
    easies_.emplace(transfer.id, std::move(state));
    return {};
}

void CurlHttpTransport::Stop(HttpTransfer& transfer) {
    const auto found = easies_.find(transfer.id);
    if (found == easies_.end()) return;
    curl_->multiRemoveHandle(multi_, found->second->easy);
    easies_.erase(found);
}

void CurlHttpTransport::Finish(Easy& state, CURLcode code) {
    HttpResponse& response = state.transfer->response;
    if (code == CURLE_OK) {
        long status = 0;
        curl_->easyGetinfo(state.easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        return;
    }
    const std::string curlText = state.errorBuffer[0] != '\0' ? state.errorBuffer : curl_->easyStrerror(code);
    // Whether any of the request was written: a connection reused from an earlier request has no
    // connect time of its own, so only this tells "never left" from "sent, no answer".
    long requestBytes = 0;
    curl_->easyGetinfo(state.easy, CURLINFO_REQUEST_SIZE, &requestBytes);
    response.status = 0;
    response.headers.clear();
    response.body.clear();
    response.errorText = curlText;
    switch (code) {
        case CURLE_WRITE_ERROR:
            response.error = HttpErrorKind::Error;
            if (state.capExceeded)
                response.errorText = "answer larger than " + std::to_string(state.transfer->cap) + " bytes";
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

bool CurlHttpTransport::FollowRedirect(Easy& state) {
    HttpTransfer& transfer = *state.transfer;
    HttpResponse& response = transfer.response;
    if (response.error != HttpErrorKind::None) return false;
    const std::string location(response.Header("Location").value_or(""));
    const RedirectStep step = DecideRedirect(transfer.method, transfer.url, response.status, location,
                                             state.redirects, maxRedirects_);
    if (step.kind == RedirectStep::Kind::NotARedirect) return false;
    if (step.kind == RedirectStep::Kind::Refuse) {
        response = HttpResponse{};
        response.error = HttpErrorKind::Error;
        response.errorText = step.reason;
        return false;
    }
    Log::Debug(TAG, "#" + std::to_string(transfer.id) + " redirected (" + std::to_string(response.status) +
                        ") to " + step.url);
    ++state.redirects;
    transfer.url = step.url;
    transfer.response = HttpResponse{};
    state.capExceeded = false;
    state.errorBuffer[0] = '\0';
    curl_->multiRemoveHandle(multi_, state.easy);
    curl_->easySetopt(state.easy, CURLOPT_URL, transfer.url.c_str());
    if (curl_->multiAddHandle(multi_, state.easy) != CURLM_OK) {
        transfer.response.error = HttpErrorKind::Error;
        transfer.response.errorText = "the redirect to " + transfer.url + " could not be sent";
        return false;
    }
    return true;
}

void CurlHttpTransport::Advance(const std::function<void(HttpTransfer&)>& finished) {
    if (multi_ == nullptr) return;
    int running = 0;
    int queued = 0;
    curl_->multiPerform(multi_, &running);
    while (CURLMsg* message = curl_->multiInfoRead(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Easy* state = nullptr;
        curl_->easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &state);
        if (state == nullptr) continue;
        const auto found = easies_.find(state->transfer->id);
        if (found == easies_.end()) continue;
        Finish(*state, message->data.result);
        if (FollowRedirect(*state)) continue;
        curl_->multiRemoveHandle(multi_, state->easy);
        HttpTransfer& transfer = *state->transfer;
        easies_.erase(found);
        finished(transfer);
    }
}

}  // namespace

std::unique_ptr<HttpTransport> MakeHttpTransport(const HttpClientSettings& settings) {
    return std::make_unique<CurlHttpTransport>(settings);
}

}  // namespace engine
