#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "services/reachability/reachability_probe.h"

namespace services::reachability {

// The verifier's states, in its own order.
enum class Status {
    Offline = 0,              // no connection could be made
    PendingVerification = 1,  // the first probe is on its way, or there is no address to probe
    Error = 2,                // an error status, a time-out or a broken transfer
    Mismatch = 3,             // an answer, but not the expected one (a captive portal's page)
    NetVerified = 4,          // the expected answer
};

std::string_view StatusName(Status status);

struct VerifierSettings {
    // Probed with GET; empty leaves the state pending for good and sends nothing.
    std::string url;
    // The answer's body must be this text (trailing white space aside).
    std::string expectedText;
    double retrySeconds = 30.0;     // while not verified
    double recheckSeconds = 300.0;  // once verified
};

// Decides the state a probe's answer means.
Status Classify(const ProbeAnswer& answer, std::string_view expectedText);

// Watches whether the internet is really there: it probes an address at start, every 30 s while
// not verified, every 5 minutes once verified and whenever the app comes back from the background,
// and tells its listeners each time the state changes. Timers run on real time.
class InternetReachabilityVerifier : public engine::Component {
public:
    using Listener = std::function<void(Status status)>;
    using ListenerId = uint64_t;

    // Call once, right after adding the component; the first probe goes out at the next frame.
    void Attach(std::shared_ptr<ReachabilityProbe> probe, VerifierSettings settings);

    Status CurrentStatus() const { return status_; }
    // What went wrong with the last probe that ended in Error (or Offline).
    const std::string& LastError() const { return lastError_; }
    const VerifierSettings& Settings() const { return settings_; }
    // Seconds until the next probe; negative while one is on its way.
    double SecondsToNextProbe() const { return inFlight_ ? -1.0 : untilNextProbe_; }

    ListenerId AddStatusChangedListener(Listener listener);
    void RemoveStatusChangedListener(ListenerId id);

    // Probes at once (unless one is already on its way).
    void ProbeNow();
    // Advances the timers by `seconds` of real time; OnFrame calls it with the frame's.
    void Advance(double seconds);

    void OnFrame() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroyed() override;

private:
    void OnAnswer(const ProbeAnswer& answer);
    void SetStatus(Status status);

    std::shared_ptr<ReachabilityProbe> probe_;
    VerifierSettings settings_;
    Status status_ = Status::PendingVerification;
    std::string lastError_;
    bool inFlight_ = false;
    double untilNextProbe_ = 0.0;
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    ListenerId nextListenerId_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services::reachability
