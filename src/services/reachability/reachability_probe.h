#pragma once

#include <functional>
#include <string>

namespace services::reachability {

// How one probe of the reachability address ended.
struct ProbeAnswer {
    enum class Kind {
        Answered,      // an HTTP answer came back (any status)
        NoConnection,  // no connection could be made: no route, refused, or the connect timed out
        TimedOut,      // connected, but the answer did not come in time
        Failed,        // connected, and the transfer broke off (dropped connection, bad answer)
    };
    Kind kind = Kind::Answered;
    int status = 0;
    std::string body;
    std::string errorText;
};

// Sends one probe at a time and reports how it ended, on the main loop and never inside Start.
class ReachabilityProbe {
public:
    using Done = std::function<void(const ProbeAnswer& answer)>;

    virtual ~ReachabilityProbe() = default;
    // Starts a probe of `url`, replacing (and silencing) any probe still running.
    virtual void Start(const std::string& url, Done done) = 0;
    virtual void Cancel() = 0;
};

}  // namespace services::reachability
