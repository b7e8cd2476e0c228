#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "engine/base/result.h"
#include "engine/trace/trace_writer.h"

namespace engine {

// Accepts only http, https and market addresses with no spaces or control characters; anything
// else (file:, javascript:, intent:, a bare path) is refused, so a link from a server cannot make
// the device run or open something local.
Result<void> CheckUrl(std::string_view url);

// Hands an address to the system to open in the browser or store app.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // A refused address is logged and returned as an error; nothing is opened.
    virtual Result<void> Open(std::string_view url) = 0;
};

// Opens addresses with xdg-open, started directly with the address as its one argument: no shell
// ever sees the address. A desktop has no store app, so market://details?id=X opens the store's
// web page for X instead.
class DesktopUrlOpener : public UrlOpener {
public:
    explicit DesktopUrlOpener(TraceWriter& trace) : trace_(trace) {}
    ~DesktopUrlOpener() override = default;
    DesktopUrlOpener(const DesktopUrlOpener&) = delete;
    DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

    Result<void> Open(std::string_view url) override;

    // The address the desktop really opens for an accepted `url`.
    static std::string DesktopAddress(std::string_view url);

private:
    TraceWriter& trace_;
};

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
