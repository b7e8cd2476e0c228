/*
 * Runs HTTP requests through libcurl's multi interface without blocking the sender. Send registers
 * a transfer and hands it to libcurl, or marks it refused when it can't start; Poll then drives
 * the network, collects what has ended and runs the completions. Each transfer is owned by the map
 * under its id until it is finished or cancelled, while libcurl holds raw pointers into it.
 * Completions are called from Poll alone: cancelling a transfer or destroying the client drops
 * them unheard.
 */
#include "engine/net/http_client_core.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <string>

#include "engine/net/curl_library.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

constexpr const char* TAG = "http";

// Header names compare without regard to case. The casts matter because tolower is undefined for
// negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// At least 1 ms, because libcurl reads a timeout of 0 as its default (for the total time, no
// limit): 2.5 s gives 2500, 0.0004 s gives 1.
long Milliseconds(double seconds) {
    return static_cast<long>(std::max(1.0, seconds * 1000.0));
}

}  // namespace

class CurlHttpCore final : public HttpClientCore {
public:
    // Must stay at one address while its handle is in use: libcurl keeps pointers to the object
    // itself, its error buffer and its body.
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
        HttpCompletion onDone;
        char errorBuffer[CURL_ERROR_SIZE] = {};

        // Set with `easy`: a transfer that has a handle was made after libcurl was loaded.
        const CurlLibrary* curl = nullptr;

        ~Transfer() {
            if (headers != nullptr) curl->slistFreeAll(headers);
            if (easy != nullptr) curl->easyCleanup(easy);
        }
    };

    // libcurl is loaded by the first request, not here: a client that never sends costs nothing.
    CurlHttpCore(const HttpClientSettings& settings, TraceWriter* trace)
        : settings_(settings), trace_(trace) {}

    // The order matters: handles leave the multi handle first, then the transfers free them, and
    // the multi handle goes last. Pending completions are not called.
    ~CurlHttpCore() override {
        for (auto& [id, transfer] : transfers_) {
            if (transfer->easy != nullptr) curl_->multiRemoveHandle(multi_, transfer->easy);
        }
        transfers_.clear();
        if (multi_ != nullptr) curl_->multiCleanup(multi_);
    }

    HttpRequestId Send(HttpRequest request, HttpCompletion onDone) override;
    void Cancel(HttpRequestId id) override;
    void CancelAll() override;
    bool IsPending(HttpRequestId id) const override { return transfers_.count(id.value) != 0; }
    size_t PendingCount() const override { return transfers_.size(); }
    void Poll() override;
    // Returns at once while no multi handle exists, as before the first request that gets as far
    // as loading libcurl.
    void Wait(std::chrono::milliseconds limit) override {
        if (multi_ != nullptr) curl_->multiPoll(multi_, nullptr, 0, static_cast<int>(limit.count()), nullptr);
    }

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* user);
    static size_t OnHeader(char* data, size_t size, size_t count, void* user);

    // Loads libcurl and makes the multi handle on the first call; the error says why not.
    Result<void> StartCurl();
    bool Configure(Transfer& transfer, const HttpRequest& request);
    void TraceStart(const Transfer& transfer, const HttpRequest& request) {
        TraceHttpStart(trace_, transfer.id, transfer.method, transfer.url, request, transfer.body);
    }
    void TraceDone(const Transfer& transfer) {
        TraceHttpDone(trace_, transfer.id, transfer.method, transfer.url, transfer.response);
    }
    void Finish(Transfer& transfer, CURLcode code);

    HttpClientSettings settings_;
    TraceWriter* trace_;
    const CurlLibrary* curl_ = nullptr;
    CURLM* multi_ = nullptr;
    // Holding pointers lets the map change while each Transfer stays where libcurl expects it.
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
    // Transfers refused before they started; they complete at the next poll, never inside Send.
    std::vector<uint64_t> refused_;
    uint64_t nextId_ = 1;
};

size_t CurlHttpCore::OnBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // The check comes before the append, so the stored body never exceeds the cap. With a cap of
    // 1000 and 900 bytes held, a 200-byte chunk stops the transfer, while a 100-byte one still
    // fits. The flag lets Finish tell this from other write errors.
    if (transfer.response.body.size() + bytes > transfer.cap) {
        transfer.capExceeded = true;
        return 0;  // makes libcurl stop the transfer with a write error
    }
    transfer.response.body.append(data, bytes);
    return bytes;
}

size_t CurlHttpCore::OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (StartsWithNoCase(line, "http/")) {
        // A new status line: the headers of a redirect or a 100 answer before it are not ours.
        transfer.response.headers.clear();
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
        // Splitting at the first colon keeps later colons in the value, as in a Location address.
        // Lines without a colon, such as the blank one that ends the headers, are passed over.
        transfer.response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return bytes;
}

// A set multi_ implies a set curl_, which the other methods rely on. After a failure multi_ stays
// null, so the next request tries again.
Result<void> CurlHttpCore::StartCurl() {
    if (multi_ != nullptr) return {};
    const Result<const CurlLibrary*> library = CurlLibrary::Get();
    if (!library) return Error{library.error()};
    curl_ = *library;
    multi_ = curl_->multiInit();
    if (multi_ == nullptr) return Error{"http: libcurl could not make a multi handle"};
    return {};
}

// Fails only when no easy handle can be made. The handle is stored in the transfer right away, so
// the transfer's destructor frees it whatever happens later.
bool CurlHttpCore::Configure(Transfer& transfer, const HttpRequest& request) {
    const auto setOption = curl_->easySetopt;
    CURL* easy = curl_->easyInit();
    if (easy == nullptr) return false;
    transfer.easy = easy;
    transfer.curl = curl_;
    setOption(easy, CURLOPT_URL, transfer.url.c_str());
    // Poll reads this pointer back to get from a finished handle to its transfer.
    setOption(easy, CURLOPT_PRIVATE, &transfer);
    setOption(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    setOption(easy, CURLOPT_NOSIGNAL, 1L);
    setOption(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    setOption(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    setOption(easy, CURLOPT_FOLLOWLOCATION, settings_.maxRedirects > 0 ? 1L : 0L);
    setOption(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, settings_.maxRedirects)));
    setOption(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    setOption(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    setOption(easy, CURLOPT_CONNECTTIMEOUT_MS,
              Milliseconds(ShorterLimit(request.connectTimeoutSeconds, settings_.connectTimeoutSeconds)));
    setOption(easy, CURLOPT_TIMEOUT_MS,
              Milliseconds(ShorterLimit(request.totalTimeoutSeconds, settings_.totalTimeoutSeconds)));
    setOption(easy, CURLOPT_WRITEFUNCTION, &CurlHttpCore::OnBody);
    setOption(easy, CURLOPT_WRITEDATA, &transfer);
    setOption(easy, CURLOPT_HEADERFUNCTION, &CurlHttpCore::OnHeader);
    setOption(easy, CURLOPT_HEADERDATA, &transfer);
    if (request.method == HttpMethod::Post) {
        setOption(easy, CURLOPT_POST, 1L);
        // The explicit size lets a body contain zero bytes; otherwise libcurl would measure it
        // with strlen. POSTFIELDS does not copy the data, so transfer.body must not change until
        // the transfer ends.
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
        // A line break would end the header early and turn the rest into another header, and a
        // colon in the name would move the split. Such headers are left out and the request is
        // still sent.
        const bool safe =
            std::none_of(name.begin(), name.end(),
                         [](char c) { return c == '\r' || c == '\n' || c == ':'; }) &&
            std::none_of(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; });
        if (!safe || name.empty()) continue;
        // libcurl copies the string, so the temporary may go. The returned list head has to be
        // stored, since the first append creates the list.
        transfer.headers = curl_->slistAppend(transfer.headers, (name + ": " + value).c_str());
    }
    setOption(easy, CURLOPT_HTTPHEADER, transfer.headers);
    return true;
}

// Gives back an id even when the request can't start. The failure is written into the response and
// the id queued in refused_, so the caller learns of it through the completion like any other
// result.
HttpRequestId CurlHttpCore::Send(HttpRequest request, HttpCompletion onDone) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = nextId_++;
    transfer->method = request.method;
    transfer->url = request.url;
    transfer->onDone = std::move(onDone);
    transfer->cap =
        request.bodyLimit == HttpBodyLimit::Image ? settings_.maxImageBytes : settings_.maxBodyBytes;
    // Form fields take precedence: when they are set, request.body is ignored.
    transfer->body = request.formFields ? UrlEncodeForm(*request.formFields) : request.body;
    if (request.formFields) {
        request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    }
    TraceStart(*transfer, request);

    const HttpRequestId id{transfer->id};
    // The reference outlives the move below, because only the owning pointer moves and not the
    // transfer.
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

// An unknown or finished id is ignored. The completion is never called; only the trace records the
// abort. An id still listed in refused_ does no harm, as Poll looks it up in the map first.
void CurlHttpCore::Cancel(HttpRequestId id) {
    const auto found = transfers_.find(id.value);
    if (found == transfers_.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers_.erase(found);
    if (transfer->easy != nullptr) curl_->multiRemoveHandle(multi_, transfer->easy);
    transfer->response = HttpResponse{};
    transfer->response.error = HttpErrorKind::Aborted;
    transfer->response.errorText = "cancelled";
    TraceDone(*transfer);
}

void CurlHttpCore::CancelAll() {
    while (!transfers_.empty()) Cancel(HttpRequestId{transfers_.begin()->first});
}

// Turns libcurl's result into the response. An HTTP status such as 404 still arrives as CURLE_OK,
// so it is reported in status with no error set here.
void CurlHttpCore::Finish(Transfer& transfer, CURLcode code) {
    HttpResponse& response = transfer.response;
    if (code == CURLE_OK) {
        long status = 0;
        curl_->easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        return;
    }
    // The buffer holds the more specific text but may be empty, in which case the general text for
    // the code is used.
    const std::string curlText =
        transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_->easyStrerror(code);
    // Whatever arrived before the failure is discarded, so a failed response never carries part of
    // a body.
    response.status = 0;
    response.headers.clear();
    response.body.clear();
    if (code == CURLE_WRITE_ERROR && transfer.capExceeded) {
        response.error = HttpErrorKind::Error;
        response.errorText = "answer larger than " + std::to_string(transfer.cap) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        // The connect time stays 0 until a connection is made. A timeout with 0 means the server
        // was never reached; with 120000 microseconds it connected and then took too long.
        curl_off_t connected = 0;
        curl_->easyGetinfo(transfer.easy, CURLINFO_CONNECT_TIME_T, &connected);
        response.error = connected == 0 ? HttpErrorKind::ConnectTimedOut : HttpErrorKind::TimedOut;
        response.errorText = curlText;
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.error = HttpErrorKind::Aborted;
        response.errorText = curlText;
    } else {
        response.error = HttpErrorKind::Error;
        response.errorText = curlText;
    }
}

void CurlHttpCore::Poll() {
    // Takes ownership of ended transfers until their completions have run. They have left the map
    // by then, so IsPending is false for them and cancelling one has no effect.
    std::vector<std::unique_ptr<Transfer>> done;
    for (const uint64_t id : refused_) {
        if (auto found = transfers_.find(id); found != transfers_.end()) {
            done.push_back(std::move(found->second));
            transfers_.erase(found);
        }
    }
    refused_.clear();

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
        // Has to come before multiRemoveHandle, which invalidates the message that holds the
        // result.
        Finish(*transfer, message->data.result);
        curl_->multiRemoveHandle(multi_, transfer->easy);
        done.push_back(std::move(found->second));
        transfers_.erase(found);
    }

    // Completions run after the bookkeeping, so a completion may send or cancel freely.
    for (auto& transfer : done) {
        TraceDone(*transfer);
        RunCompletion(transfer->id, transfer->onDone, transfer->response);
    }
}

std::shared_ptr<HttpClientCore> MakeHttpClientCore(const HttpClientSettings& settings, TraceWriter* trace) {
    return std::make_shared<CurlHttpCore>(settings, trace);
}

}  // namespace engine
