#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "engine/platform/url_opener.h"
#include "engine/trace/trace_writer.h"

namespace engine {

// Opens addresses with xdg-open, started directly with the address as its one argument: no shell
// ever sees the address. A store link opens the store's web page (BrowserAddress).
class DesktopUrlOpener : public UrlOpener {
public:
    explicit DesktopUrlOpener(TraceWriter& trace) : trace_(trace) {}
    ~DesktopUrlOpener() override = default;
    DesktopUrlOpener(const DesktopUrlOpener&) = delete;
    DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

    Result<void> Open(std::string_view url) override;

private:
    TraceWriter& trace_;
};

}  // namespace engine
