#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/http_client.h"

namespace engine {

// What carries an HttpClient's requests: libcurl's multi interface on the desktop
// (curl_http_core.cpp), the page's fetch in a browser (web/fetch_http_client.cpp). Each writes
// the same trace rows and delivers completions only from Poll.
class HttpClientCore {
public:
    virtual ~HttpClientCore() = default;
    virtual HttpRequestId Send(HttpRequest request, HttpCompletion onDone) = 0;
    virtual void Cancel(HttpRequestId id) = 0;
    virtual void CancelAll() = 0;
    virtual bool IsPending(HttpRequestId id) const = 0;
    virtual size_t PendingCount() const = 0;
    virtual void Poll() = 0;
    // Waits at most `limit` until a transfer has something to do.
    virtual void Wait(std::chrono::milliseconds limit) = 0;
    // False where answers arrive only between frames (a browser page): Wait then returns at once.
    virtual bool CanWait() const { return true; }
};

// The platform's core.
std::shared_ptr<HttpClientCore> MakeHttpClientCore(const HttpClientSettings& settings, TraceWriter* trace);

// What both cores share: a case-blind prefix test, whether an address is http(s), a request's own
// time-out where it asks for a shorter one, a header value without its blanks, and a completion
// run with what it throws logged rather than passed on.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool IsWebAddress(std::string_view url);
double ShorterLimit(double requested, double limit);
std::string Trim(std::string_view text);
void RunCompletion(uint64_t id, const HttpCompletion& onDone, const HttpResponse& response);

// The "http" row and log line of a request that starts, and the "http_done" row and log line of
// one that ends, as every core writes them.
void TraceHttpStart(TraceWriter* trace, uint64_t id, HttpMethod method, const std::string& url,
                    const HttpRequest& request, const std::string& body);
void TraceHttpDone(TraceWriter* trace, uint64_t id, HttpMethod method, const std::string& url,
                   const HttpResponse& response);

}  // namespace engine
