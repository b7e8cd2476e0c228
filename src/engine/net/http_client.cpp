/*
 * Runs HTTP requests without making the sender wait: a request is entered in a map under a rising
 * id and started on the transport, and polling moves it to its end. An answer may first pass
 * through a worker that runs the request's `prepare`; then the poll takes the transfer out of the
 * map, records it and calls its completion. Cancelling takes it out earlier and drops the
 * completion. The client owns the core holding this state, while request groups only watch it and
 * may outlive it. No lock guards the state, so sending, polling and cancelling belong on one
 * thread.
 */
#include "engine/net/http_client.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <future>
#include <map>
#include <string>

#include "engine/base/background_work.h"
#include "engine/net/http_report.h"
#include "engine/net/http_transport.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

constexpr const char* TAG = "http";

bool IsWebAddress(std::string_view url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

// A request can tighten the client's limit but not loosen it. With a limit of 30, a requested 5
// gives 5, 60 gives 30, and 0 or a negative number counts as not set and gives 30.
double Shorter(double requested, double limit) {
    return requested > 0.0 ? std::min(requested, limit) : limit;
}

// The request's headers a transport may send as they are. The transport writes the length of the
// body it sends itself (a second, possibly different, one would corrupt the message) and never
// asks for a 100-continue; a line break in a name or value would start a header of its own.
HttpHeaderList SendableHeaders(const HttpHeaderList& headers) {
    HttpHeaderList sendable;
    for (const auto& [name, value] : headers) {
        if (SameNoCase(name, "Content-Length") || SameNoCase(name, "Expect")) continue;
        // A colon would end the name early, so it is refused there, but values may hold one, as
        // addresses do. A header that fails is left out and the request still goes.
        const bool safe =
            std::none_of(name.begin(), name.end(),
                         [](char c) { return c == '\r' || c == '\n' || c == ':'; }) &&
            std::none_of(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; });
        if (!safe || name.empty()) continue;
        sendable.emplace_back(name, value);
    }
    return sendable;
}

// Whether a worker's reading is over. Where there are no threads the reading waits to be asked
// for, and runs in the poll that asks.
bool ReadingDone(const std::future<std::any>& reading) {
    // Compares with timeout rather than ready because a deferred future never becomes ready by
    // waiting: it answers deferred, counts as done here, and runs in the get() that follows. The
    // future must be valid.
    return reading.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

}  // namespace

class HttpClientCore {
public:
    // Always held through a unique_ptr: the transport keeps a reference to `sent` and the worker
    // one to the whole object, so its address must not change while it moves between containers.
    struct Transfer {
        HttpTransfer sent;
        // Between a transport's Start and its report of the end.
        bool inTransport = false;
        HttpCompletion onDone;
        std::function<std::any(const HttpResponse&)> prepare;
        // The worker reading the answer; while it runs, nothing else touches `sent.response`.
        std::future<std::any> preparing;

        // The worker's lambda refers to this object, so destruction blocks until a running worker
        // is finished. A deferred reading that was never asked for is simply dropped.
        ~Transfer() {
            if (preparing.valid() && !ReadingDone(preparing)) preparing.wait();
        }
    };

    HttpClientCore(const HttpClientSettings& settings, TraceWriter* trace)
        : settings_(settings), trace_(trace), transport_(MakeHttpTransport(settings)) {}

    // The transport must let go of each transfer before the transfers are freed. No completion is
    // called, and clearing may block on workers that are still reading.
    ~HttpClientCore() {
        for (auto& [id, transfer] : transfers_) {
            if (transfer->inTransport) transport_->Stop(transfer->sent);
        }
        transfers_.clear();
        abandoned_.clear();
    }

    HttpRequestId Send(HttpRequest request, HttpCompletion onDone);
    void Cancel(HttpRequestId id);
    void CancelAll();
    bool IsPending(HttpRequestId id) const { return transfers_.count(id.value) != 0; }
    size_t PendingCount() const { return transfers_.size(); }
    // Ids rise and the map is ordered, so one lookup is enough. With 3 and 5 pending, asking after
    // 4 answers true and after 5 false.
    bool AnyPendingAfter(uint64_t id) const { return transfers_.upper_bound(id) != transfers_.end(); }
    uint64_t NewestId() const { return nextId_ - 1; }
    std::vector<HttpRequestEnd> RecentEnds() const { return {ends_.begin(), ends_.end()}; }
    bool CanWait() const { return transport_->CanWait(); }
    void Poll();
    void Wait(std::chrono::milliseconds limit);

private:
    void TraceDone(const Transfer& transfer, const HttpResponse& response);
    // Hands a finished transfer with a `prepare` to a worker; false when it has none.
    bool StartPreparing(Transfer& transfer);

    HttpClientSettings settings_;
    TraceWriter* trace_;
    // Declared first, so it goes last: the transfers are stopped and gone before it.
    std::unique_ptr<HttpTransport> transport_;
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
    // Transfers refused before they started; they complete at the next poll, never inside Send.
    std::vector<uint64_t> refused_;
    // Cancelled while a worker read their answer: kept until the worker is done with them.
    std::vector<std::unique_ptr<Transfer>> abandoned_;
    std::deque<HttpRequestEnd> ends_;
    // Starts at 1, so NewestId answers 0 until something has been sent.
    uint64_t nextId_ = 1;
};

void HttpClientCore::TraceDone(const Transfer& transfer, const HttpResponse& response) {
    const HttpTransfer& sent = transfer.sent;
    ends_.push_back(
        HttpRequestEnd{HttpRequestId{sent.id}, sent.method, sent.url, response.status, response.error});
    if (ends_.size() > HttpClient::RECENT_ENDS) ends_.pop_front();
    ReportRequestEnd(trace_, HttpRequestId{sent.id}, sent.method, sent.url, response);
}

// Reports failure to start through the completion too, so the caller gets an id either way. `sent`
// stays usable after the transfer moves into the map, because only the pointer moves.
HttpRequestId HttpClientCore::Send(HttpRequest request, HttpCompletion onDone) {
    auto transfer = std::make_unique<Transfer>();
    HttpTransfer& sent = transfer->sent;
    sent.id = nextId_++;
    sent.method = request.method;
    sent.url = request.url;
    transfer->onDone = std::move(onDone);
    transfer->prepare = std::move(request.prepare);
    sent.cap = request.bodyLimit == HttpBodyLimit::Image ? settings_.maxImageBytes : settings_.maxBodyBytes;
    // Form fields win over a body given with them.
    sent.body = request.formFields ? UrlEncodeForm(*request.formFields) : request.body;
    if (request.formFields) {
        request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    }
    sent.headers = SendableHeaders(request.headers);
    sent.connectTimeoutSeconds = Shorter(request.connectTimeoutSeconds, settings_.connectTimeoutSeconds);
    sent.totalTimeoutSeconds = Shorter(request.totalTimeoutSeconds, settings_.totalTimeoutSeconds);
    ReportRequestStart(trace_, HttpRequestId{sent.id}, request, sent.body);

    const HttpRequestId id{sent.id};
    Transfer& ref = *transfer;
    transfers_.emplace(id.value, std::move(transfer));
    Result<void> started = IsWebAddress(sent.url)
                               ? transport_->Start(sent)
                               : Error{"only http:// and https:// addresses are requested"};
    if (started) {
        ref.inTransport = true;
    } else {
        // `inTransport` stays false here, so neither Cancel nor the destructor asks the transport
        // to stop something it never took.
        ref.sent.response.error = HttpErrorKind::Error;
        ref.sent.response.errorText = started.error();
        refused_.push_back(id.value);
    }
    return id;
}

// An id that is unknown or already out of the map is ignored.
void HttpClientCore::Cancel(HttpRequestId id) {
    const auto found = transfers_.find(id.value);
    if (found == transfers_.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers_.erase(found);
    if (transfer->inTransport) transport_->Stop(transfer->sent);
    // A separate response, because a worker may still be reading the transfer's own.
    HttpResponse cancelled;
    cancelled.error = HttpErrorKind::Aborted;
    cancelled.errorText = "cancelled";
    TraceDone(*transfer, cancelled);
    // Destroying the transfer now would block until its worker ends; Poll frees it later instead.
    if (transfer->preparing.valid() && !ReadingDone(transfer->preparing))
        abandoned_.push_back(std::move(transfer));
}

void HttpClientCore::CancelAll() {
    while (!transfers_.empty()) Cancel(HttpRequestId{transfers_.begin()->first});
}

// Only `error` decides, so an answer with status 404 and no error is still prepared, while a
// failed one goes straight to its completion.
bool HttpClientCore::StartPreparing(Transfer& transfer) {
    if (!transfer.prepare || transfer.sent.response.error != HttpErrorKind::None) return false;
    transfer.preparing = StartInBackground([&transfer] { return transfer.prepare(transfer.sent.response); });
    return true;
}

void HttpClientCore::Wait(std::chrono::milliseconds limit) {
    const bool preparing = std::any_of(transfers_.begin(), transfers_.end(),
                                       [](const auto& entry) { return entry.second->preparing.valid(); });
    if (!preparing) {
        transport_->WaitForNetwork(limit);
        return;
    }
    // Workers have no descriptor to wait on: look at the network briefly, then at the workers.
    transport_->WaitForNetwork(std::chrono::milliseconds(1));
    // Waits on the first worker found, not on all of them. With a limit of 50 ms the whole call
    // asks for about 6 ms at most: 1 for the network and 5 here.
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
        // The transfer may have been cancelled since it was refused, so it is looked up again.
        if (auto found = transfers_.find(id); found != transfers_.end()) {
            done.push_back(std::move(found->second));
            transfers_.erase(found);
        }
    }
    refused_.clear();
    std::erase_if(abandoned_,
                  [](const std::unique_ptr<Transfer>& transfer) { return ReadingDone(transfer->preparing); });

    transport_->Advance([&](HttpTransfer& sent) {
        const auto found = transfers_.find(sent.id);
        if (found == transfers_.end()) return;
        Transfer& transfer = *found->second;
        transfer.inTransport = false;
        // A transfer being prepared stays in the map, so it still counts as pending and can be
        // cancelled.
        if (StartPreparing(transfer)) return;
        done.push_back(std::move(found->second));
        transfers_.erase(found);
    });
    // Comes after the transport's step, so a reading that is already over, or a deferred one,
    // finishes in the same poll.
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        Transfer& transfer = *it->second;
        if (!transfer.preparing.valid() || !ReadingDone(transfer.preparing)) {
            ++it;
            continue;
        }
        try {
            // get() rethrows what `prepare` threw and leaves the future invalid. The worker is
            // finished by now, so the response may be written again.
            transfer.sent.response.prepared = transfer.preparing.get();
        } catch (const std::exception& exception) {
            transfer.sent.response.error = HttpErrorKind::Error;
            transfer.sent.response.errorText =
                std::string("the answer could not be read: ") + exception.what();
        }
        done.push_back(std::move(it->second));
        it = transfers_.erase(it);
    }

    // Completions run after the bookkeeping, so a completion may send or cancel freely.
    for (auto& transfer : done) {
        const HttpResponse& response = transfer->sent.response;
        TraceDone(*transfer, response);
        if (!transfer->onDone) continue;
        // An exception stops here so that the remaining completions in `done` still run.
        try {
            transfer->onDone(response);
        } catch (const std::exception& exception) {
            Log::Error(TAG, std::string("completion of request #") + std::to_string(transfer->sent.id) +
                                " failed: " + exception.what());
        } catch (...) {
            Log::Error(TAG, "completion of request #" + std::to_string(transfer->sent.id) + " failed");
        }
    }
}

HttpClient::HttpClient(HttpClientSettings settings, TraceWriter* trace) : settings_(settings) {
    const HttpClientSettings defaults;
    // Written as a negated comparison so that NaN also falls back to the default, as zero and
    // negative values do.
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

// Waits once, perhaps for less than the limit, and then polls, so completions may run inside this
// call.
void HttpClient::WaitForActivity(std::chrono::milliseconds limit) {
    if (core_->PendingCount() == 0) return;
    core_->Wait(limit);
    core_->Poll();
}

bool HttpClient::Drain(std::chrono::milliseconds limit) {
    return DrainNewerThan(HttpRequestId{}, limit);
}

// Polls at least once even with a limit of zero. Older requests advance too but are not waited
// for, while requests sent by completions have newer ids and are. On false, what is left stays
// pending.
bool HttpClient::DrainNewerThan(HttpRequestId after, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    core_->Poll();
    while (core_->AnyPendingAfter(after.value)) {
        // A page's answers come between frames: waiting here would only hold them back.
        if (!core_->CanWait()) return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // Waits in slices: a limit of 120 ms allows at most 50, 50 and then the remainder, with
        // completions run after each.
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

// Once the client is gone the request is dropped, its completion is not called, and a default id
// comes back.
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

// The list is emptied before anything is cancelled. Ids that have already finished may still be in
// it, and the core ignores them.
void HttpRequestGroup::CancelAll() {
    const auto core = core_.lock();
    const std::vector<HttpRequestId> ids = std::move(ids_);
    ids_.clear();
    if (!core) return;
    for (const HttpRequestId id : ids) core->Cancel(id);
}

// Answers false once the client is gone, which is how a waiting HttpAwaitable learns to resume as
// aborted.
bool HttpRequestGroup::IsPending(HttpRequestId id) const {
    const auto core = core_.lock();
    return core && core->IsPending(id);
}

}  // namespace engine
