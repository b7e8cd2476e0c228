#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"
#include "engine/trace/trace_writer.h"

namespace engine {

// Accepts only http, https and market addresses with no spaces or control characters; anything
// else (file:, javascript:, intent:, a bare path) is refused, so a link from a server cannot make
// the device run or open something local.
Result<void> CheckUrl(std::string_view url);
// Logs that `url` was not opened and why, and returns the error an opener reports.
Result<void> RefuseUrl(std::string_view url, const std::string& reason);
// The scheme of `url` in lower case ("market" for "MARKET://x"); empty when it has none.
std::string UrlScheme(std::string_view url);
// The address a web browser opens for an accepted `url`: a desktop or a page has no store app,
// so market://details?id=X becomes the store's web page for X; other addresses stay as they are.
std::string BrowserAddress(std::string_view url);

// Hands an address to the system to open in the browser or store app.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // A refused address is logged and returned as an error; nothing is opened.
    virtual Result<void> Open(std::string_view url) = 0;
};

// The platform's own opener: xdg-open on the desktop, a new tab (window.open) in a browser.
std::unique_ptr<UrlOpener> MakeSystemUrlOpener(TraceWriter& trace);

// Records the addresses it is asked to open, for headless runs and tests.
class HeadlessUrlOpener : public UrlOpener {
public:
    explicit HeadlessUrlOpener(TraceWriter& trace) : trace_(trace) {}

    Result<void> Open(std::string_view url) override;
    const std::vector<std::string>& Opened() const { return opened_; }

private:
    TraceWriter& trace_;
    std::vector<std::string> opened_;
};

}  // namespace engine
