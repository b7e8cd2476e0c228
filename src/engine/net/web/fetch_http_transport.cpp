// The browser's transport, on the page's Fetch API (fetch_transport.js): one fetch a transfer, an
// AbortController for cancellation and the time-out, and the body read in pieces so an answer past
// the cap is stopped where it passes it.
//
// What the browser decides, and the desktop does not:
// - It shows no connection, only the answer's headers and then its body, so only the whole
//   request's time-out applies. A time-out is TimedOut whether the headers had come or not (the
//   request may have reached the server either way); its words say which. The connect time-out
//   is not applied: cutting the wait for the headers at it would fail slow answers the desktop
//   takes.
// - A failed fetch does not say whether the request left, so it is Error, except when the browser
//   knows it is offline (CouldNotConnect).
// - It follows a GET's redirects itself; an answer from another server than the one asked is an
//   error, as on the desktop. A POST's redirect is an error: the browser hides where it points, and
//   following it blindly could carry the form to another server.
// - Every request whose body fits the page's keepalive budget (64 KiB for all keepalive requests
//   in flight together) is sent with keepalive, so it goes on when the page is hidden or closed.
//   A body past what is left of the budget goes without: it can be cut off when the page closes.
// The page's promise callbacks only keep how a fetch ended; Advance collects it, so no game code
// runs inside the browser's event handlers.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "engine/net/http_client.h"
#include "engine/net/http_transport.h"

extern "C" {
// 0 when the page has no fetch; otherwise the fetch's handle.
uint32_t velloway_fetch_start(int post, const char* url, const char* headers, const char* body,
                              uint32_t bodyLength, uint32_t cap, double timeoutMs);
// 0 while the fetch runs; once it ended, 1 and its figures: the kind of ending, the status, the
// body's length and the length of its text (the address answered, the error's words and the
// headers, one a line, with the closing zero).
int velloway_fetch_ended(uint32_t handle, int32_t* figures);
// Copies the ended fetch's body and text and forgets it.
void velloway_fetch_take(uint32_t handle, char* body, char* text, uint32_t textSize);
// Aborts a fetch and forgets it.
void velloway_fetch_stop(uint32_t handle);
}

namespace engine {
namespace {

// The endings fetch_transport.js reports.
enum class FetchEnding : int32_t { Answered = 0, Offline = 1, TimedOut = 2, Failed = 3 };

std::string Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return std::string(text);
}

// Splits the ended fetch's text into its lines: the address answered, the error's words, then one
// header a line.
void ReadText(std::string_view text, HttpTransfer& transfer) {
    size_t line = 0;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view piece = text.substr(0, end);
        if (line == 0) {
            if (!piece.empty()) transfer.url = std::string(piece);
        } else if (line == 1) {
            transfer.response.errorText = std::string(piece);
        } else if (const size_t colon = piece.find(':'); colon != std::string_view::npos) {
            transfer.response.headers.emplace_back(Trim(piece.substr(0, colon)),
                                                   Trim(piece.substr(colon + 1)));
        }
        ++line;
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

class FetchHttpTransport final : public HttpTransport {
public:
    ~FetchHttpTransport() override {
        for (const auto& [handle, transfer] : fetches_) velloway_fetch_stop(handle);
    }

    Result<void> Start(HttpTransfer& transfer) override {
        std::string headers;
        for (const auto& [name, value] : transfer.headers) headers += name + "\n" + value + "\n";
        const bool post = transfer.method == HttpMethod::Post;
        const uint32_t handle = velloway_fetch_start(
            post ? 1 : 0, transfer.url.c_str(), headers.c_str(), post ? transfer.body.data() : nullptr,
            post ? static_cast<uint32_t>(transfer.body.size()) : 0, static_cast<uint32_t>(transfer.cap),
            std::max(1.0, transfer.totalTimeoutSeconds * 1000.0));
        if (handle == 0) return Error{"this browser has no fetch"};
        fetches_.emplace(handle, &transfer);
        return {};
    }

    void Stop(HttpTransfer& transfer) override {
        for (auto it = fetches_.begin(); it != fetches_.end(); ++it) {
            if (it->second != &transfer) continue;
            velloway_fetch_stop(it->first);
            fetches_.erase(it);
            return;
        }
    }

    void Advance(const std::function<void(HttpTransfer&)>& finished) override {
        for (auto it = fetches_.begin(); it != fetches_.end();) {
            int32_t figures[4] = {};
            if (velloway_fetch_ended(it->first, figures) == 0) {
                ++it;
                continue;
            }
            HttpTransfer& transfer = *it->second;
            std::string text(static_cast<size_t>(figures[3]), '\0');
            transfer.response.body.assign(static_cast<size_t>(figures[2]), '\0');
            velloway_fetch_take(it->first, transfer.response.body.data(), text.data(),
                                static_cast<uint32_t>(text.size()));
            if (!text.empty()) text.pop_back();  // the closing zero
            it = fetches_.erase(it);
            ReadText(text, transfer);
            switch (static_cast<FetchEnding>(figures[0])) {
                case FetchEnding::Answered:
                    transfer.response.status = figures[1];
                    transfer.response.errorText.clear();
                    break;
                case FetchEnding::Offline:
                    transfer.response.error = HttpErrorKind::CouldNotConnect;
                    break;
                case FetchEnding::TimedOut:
                    transfer.response.error = HttpErrorKind::TimedOut;
                    break;
                case FetchEnding::Failed:
                    transfer.response.error = HttpErrorKind::Error;
                    break;
            }
            if (transfer.response.error != HttpErrorKind::None) {
                transfer.response.status = 0;
                transfer.response.headers.clear();
                transfer.response.body.clear();
            }
            finished(transfer);
        }
    }

    bool CanWait() const override { return false; }
    void WaitForNetwork(std::chrono::milliseconds) override {}

private:
    std::map<uint32_t, HttpTransfer*> fetches_;
};

}  // namespace

std::unique_ptr<HttpTransport> MakeHttpTransport(const HttpClientSettings&) {
    return std::make_unique<FetchHttpTransport>();
}

}  // namespace engine
