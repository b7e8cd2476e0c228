#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/http_report.h"
#include "engine/net/http_types.h"

namespace engine {

class TraceWriter;
class HttpClientCore;

// The careful defaults of every request. Settings may shorten or lengthen the time-outs, never
// switch them off.
struct HttpClientSettings {
    double connectTimeoutSeconds = 5.0;
    double totalTimeoutSeconds = 15.0;
    size_t maxBodyBytes = 4u << 20;
    size_t maxImageBytes = 8u << 20;
    int maxRedirects = 3;
    // Sent with every request.
    std::string userAgent = GameUserAgent();
};

using HttpCompletion = std::function<void(const HttpResponse& response)>;

// The game's HTTP client, over the transport of the build (http_transport.h): libcurl's multi
// interface on the desktop, the page's fetch in a browser. Nothing blocks: Send queues a transfer,
// and Poll, called once a frame on the main loop, moves every transfer on and delivers the
// completions that are due, on the calling thread, never from inside Send. Only http and https
// are spoken, TLS is verified, bodies past the cap fail the request as an error, and the
// 100-continue expectation is never sent. Redirects are followed by the rules of DecideRedirect
// (http_redirect.h), at most maxRedirects of them; a POST is never sent twice.
//
// Every request writes an "http" trace row when it starts and an "http_done" row when it ends
// (both carrying the request id), and a log line tagged "http" (see http_report.h).
class HttpClient {
public:
    explicit HttpClient(HttpClientSettings settings = {}, TraceWriter* trace = nullptr);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpRequestId Send(HttpRequest request, HttpCompletion onDone = {});
    // Stops the transfer; its completion is never called. Unknown or finished ids are ignored.
    void Cancel(HttpRequestId id);
    void CancelAll();
    bool IsPending(HttpRequestId id) const;
    size_t PendingCount() const;

    void Poll();
    // Waits (in the transport's own poll, at most `limit`) until a transfer has something to do,
    // then polls. For tools and tests that have no frame loop. In a browser it only polls.
    void WaitForActivity(std::chrono::milliseconds limit);
    // Polls until nothing is pending or `limit` has passed; true when nothing is pending. The app
    // calls it at quit so that messages already on their way are not cut off. In a browser it
    // polls once: the answers arrive between frames.
    bool Drain(std::chrono::milliseconds limit);
    // The same, for the requests sent after `after` only (older ones may stay pending).
    bool DrainNewerThan(HttpRequestId after, std::chrono::milliseconds limit);
    // The id of the last request sent (unset before the first).
    HttpRequestId NewestRequestId() const;

    const HttpClientSettings& Settings() const { return settings_; }
    // The last requests to end (at most RECENT_ENDS of them), oldest first: for tools that show
    // what came of what was sent.
    static constexpr size_t RECENT_ENDS = 16;
    std::vector<HttpRequestEnd> RecentEnds() const;

private:
    friend class HttpRequestGroup;
    HttpClientSettings settings_;
    std::shared_ptr<HttpClientCore> core_;
};

// Ties requests to the lifetime of their owner: a component or manager holds one as a member,
// sends through it, and every request still running is cancelled (its completion never called)
// when the group goes, so no answer reaches a dead object. Safe to outlive the client.
class HttpRequestGroup {
public:
    explicit HttpRequestGroup(HttpClient& client);
    ~HttpRequestGroup();
    HttpRequestGroup(const HttpRequestGroup&) = delete;
    HttpRequestGroup& operator=(const HttpRequestGroup&) = delete;

    HttpRequestId Send(HttpRequest request, HttpCompletion onDone = {});
    void Cancel(HttpRequestId id);
    void CancelAll();
    bool IsPending(HttpRequestId id) const;
    // Whether the client this group sends through still exists.
    bool HasClient() const { return !core_.expired(); }

private:
    std::weak_ptr<HttpClientCore> core_;
    std::vector<HttpRequestId> ids_;
};

}  // namespace engine
