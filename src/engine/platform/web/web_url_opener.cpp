#include <emscripten.h>

#include "engine/platform/log.h"
#include "engine/platform/url_opener.h"

extern "C" int velloway_open_url(const char* url);  // web_platform.js

namespace engine {
namespace {

// Opens addresses in a new tab of the page's browser; a store link opens the store's web page
// (BrowserAddress), as on the desktop.
class WebUrlOpener : public UrlOpener {
public:
    explicit WebUrlOpener(TraceWriter& trace) : trace_(trace) {}

    Result<void> Open(std::string_view url) override {
        if (auto valid = CheckUrl(url); !valid) return RefuseUrl(url, valid.error());
        trace_.OpenUrl(url);
        const std::string address = BrowserAddress(url);
        if (velloway_open_url(address.c_str()) == 0) return Error{"the browser did not open " + address};
        Log::Info("url", "opening " + address);
        return {};
    }

private:
    TraceWriter& trace_;
};

}  // namespace

std::unique_ptr<UrlOpener> MakeSystemUrlOpener(TraceWriter& trace) {
    return std::make_unique<WebUrlOpener>(trace);
}

}  // namespace engine
