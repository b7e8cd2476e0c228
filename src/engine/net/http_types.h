#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaderList = std::vector<std::pair<std::string, std::string>>;
using HttpFormFields = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get, Post };

const char* HttpMethodName(HttpMethod method);

// How a request ended. Anything but None means no answer came back (the status is then 0).
// CouldNotConnect and ConnectTimedOut: the request never left (refused, unresolved, unreachable,
// or no connection in time). TimedOut and Error: it may have reached the server, which did not
// answer in time, or answered in a way that is no answer (the connection dropped, a refused
// redirect, a body past the cap). Aborted: cancelled here.
enum class HttpErrorKind { None, CouldNotConnect, ConnectTimedOut, TimedOut, Aborted, Error };

const char* HttpErrorKindName(HttpErrorKind kind);

// What kind of answer is expected; images may be larger than the answers of the services.
enum class HttpBodyLimit { Default, Image };

struct HttpRequest {
    HttpMethod method = HttpMethod::Post;
    std::string url;
    HttpHeaderList headers;
    // A raw body, sent as given. When formFields is set instead, the fields are sent URL-encoded
    // in their order, and the body is ignored.
    std::string body;
    std::optional<HttpFormFields> formFields;
    HttpBodyLimit bodyLimit = HttpBodyLimit::Default;
    // Shorter time-outs than the client's; zero or less keeps the client's. A request never runs
    // without a time-out, and never longer than the client's own.
    double connectTimeoutSeconds = 0.0;
    double totalTimeoutSeconds = 0.0;
    // Work on the answer too heavy for a frame (parsing, decoding). It runs on a worker thread
    // once a request has finished (any status), before the completion, which finds its result in
    // HttpResponse::prepared. It sees only the response and must not touch the game's state.
    std::function<std::any(const struct HttpResponse&)> prepare;

    static HttpRequest Get(std::string url);
    static HttpRequest PostForm(std::string url, HttpFormFields fields);
    static HttpRequest PostRaw(std::string url, std::string body, HttpHeaderList headers = {});
};

struct HttpResponse {
    // HTTP status of the final answer (after redirects); 0 when none came.
    int status = 0;
    HttpHeaderList headers;
    std::string body;
    HttpErrorKind error = HttpErrorKind::None;
    // What went wrong, in words for the log.
    std::string errorText;
    // The result of the request's `prepare`, when it had one and the request finished.
    std::any prepared;

    bool Finished() const { return error == HttpErrorKind::None; }
    bool Succeeded() const { return Finished() && status >= 200 && status < 300; }
    // First header of that name, compared without case.
    std::optional<std::string_view> Header(std::string_view name) const;
    template <class T>
    const T* Prepared() const {
        return std::any_cast<T>(&prepared);
    }
};

// Names one request; 0 is no request. Ids are never reused while the client lives.
struct HttpRequestId {
    uint64_t value = 0;
    bool IsSet() const { return value != 0; }
    bool operator==(const HttpRequestId&) const = default;
};

// How one request ended, as kept for tools that show what the client did.
struct HttpRequestEnd {
    HttpRequestId id;
    HttpMethod method = HttpMethod::Get;
    std::string url;
    int status = 0;
    HttpErrorKind error = HttpErrorKind::None;
};

// Header names and schemes compare without case: whether `a` and `b` are the same letters, and
// whether `text` starts with `prefix`.
bool SameNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// "a=1&b=x%20y": each name and value percent-encoded (RFC 3986 unreserved characters kept).
std::string UrlEncodeForm(const HttpFormFields& fields);
std::string UrlEncode(std::string_view text);
// The inverse, for servers and tests; "+" reads as a space. Malformed escapes are kept as text.
HttpFormFields UrlDecodeForm(std::string_view encoded);

}  // namespace engine
