#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/result.h"
#include "engine/net/http_types.h"

namespace engine {

struct HttpClientSettings;

// One request as the client hands it to a transport, with everything the client decides already
// decided: the body encoded, the headers checked (no line breaks, no empty names, no Content-Length
// or Expect), the cap chosen and the time-outs the shorter of the request's and the client's.
struct HttpTransfer {
    uint64_t id = 0;
    HttpMethod method = HttpMethod::Post;
    // Where the request went last: a transport that follows a redirect puts the new address here.
    std::string url;
    std::string body;
    HttpHeaderList headers;
    size_t cap = 0;
    double connectTimeoutSeconds = 0.0;
    double totalTimeoutSeconds = 0.0;
    // The transport's answer: a status, headers and body, or an error kind and its words.
    HttpResponse response;
};

// What moves bytes for the HTTP client: libcurl on the desktop, the page's fetch in a browser. The
// client keeps the requests, their ids, trace rows, completions and the workers that read answers;
// a transport only sends and says how each transfer ended. It is called from the client's thread
// only, and reports nothing outside Advance.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;

    // Starts sending `transfer`, which stays where it is until Advance reports it or Stop forgets
    // it. The error says why it could not start; it is then never reported.
    virtual Result<void> Start(HttpTransfer& transfer) = 0;
    // Stops a started transfer that has not been reported; it never will be.
    virtual void Stop(HttpTransfer& transfer) = 0;
    // Moves every transfer on and hands each one that ended, its response filled in, to
    // `finished`, once. A transfer handed over is the transport's no longer.
    virtual void Advance(const std::function<void(HttpTransfer&)>& finished) = 0;
    // Whether WaitForNetwork can wait at all: in a browser the answers arrive between frames,
    // never while the game's code runs, so nothing there is worth waiting in.
    virtual bool CanWait() const = 0;
    // Waits until a transfer has something to do, at most `limit`.
    virtual void WaitForNetwork(std::chrono::milliseconds limit) = 0;
};

// The transport of this build.
std::unique_ptr<HttpTransport> MakeHttpTransport(const HttpClientSettings& settings);

}  // namespace engine
