/*
 * Turns probe answers into a network state and repeats the probe on a timer. Advance counts down
 * each frame and ProbeNow sends; the answer reaches OnAnswer, which classifies it, sets the next
 * wait and has SetStatus tell the listeners. While inFlight_ is true no second probe starts and
 * the countdown stands still.
 */
#include "services/reachability/internet_reachability_verifier.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"

namespace services::reachability {

std::string_view StatusName(Status status) {
    switch (status) {
        case Status::Offline:
            return "Offline";
        case Status::PendingVerification:
            return "PendingVerification";
        case Status::Error:
            return "Error";
        case Status::Mismatch:
            return "Mismatch";
        case Status::NetVerified:
            return "NetVerified";
    }
    return "Unknown";
}

Status Classify(const ProbeAnswer& answer, std::string_view expectedText) {
    switch (answer.kind) {
        case ProbeAnswer::Kind::NoConnection:
            return Status::Offline;
        case ProbeAnswer::Kind::TimedOut:
        case ProbeAnswer::Kind::Failed:
            return Status::Error;
        case ProbeAnswer::Kind::Answered:
            break;
    }
    if (answer.status < 200 || answer.status >= 300) return Status::Error;
    std::string_view body = answer.body;
    // Only the answer's end is trimmed: "ok\r\n" matches "ok", but " ok" gives Mismatch. The
    // expected text is compared as it stands, so it must not end in white space itself.
    while (!body.empty() &&
           (body.back() == '\n' || body.back() == '\r' || body.back() == ' ' || body.back() == '\t')) {
        body.remove_suffix(1);
    }
    return body == expectedText ? Status::NetVerified : Status::Mismatch;
}

void InternetReachabilityVerifier::Attach(std::shared_ptr<ReachabilityProbe> probe,
                                          VerifierSettings settings) {
    probe_ = std::move(probe);
    settings_ = std::move(settings);
    untilNextProbe_ = 0.0;
}

InternetReachabilityVerifier::ListenerId InternetReachabilityVerifier::AddStatusChangedListener(
    Listener listener) {
    // Ids count up from 1, so the 0 that IRVManager holds while unregistered matches no entry.
    const ListenerId id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void InternetReachabilityVerifier::RemoveStatusChangedListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void InternetReachabilityVerifier::ProbeNow() {
    if (inFlight_ || !probe_ || settings_.url.empty()) return;
    inFlight_ = true;
    // The answer may come after this component is gone; it then finds nobody.
    std::weak_ptr<bool> alive = alive_;
    probe_->Start(settings_.url, [this, alive](const ProbeAnswer& answer) {
        if (alive.lock()) OnAnswer(answer);
    });
}

void InternetReachabilityVerifier::Advance(double seconds) {
    // The wait runs from the answer, not from the sending: a probe that takes 5 s and fails is
    // followed by the next one about 35 s after it was sent, with the default 30 s retry.
    if (inFlight_ || settings_.url.empty()) return;
    untilNextProbe_ -= seconds;
    if (untilNextProbe_ <= 1e-9) ProbeNow();
}

void InternetReachabilityVerifier::OnFrame() {
    Advance(GetEngine().UnscaledDeltaTime());
}

void InternetReachabilityVerifier::OnApplicationPause(bool paused) {
    // Back from the background the network may be another one altogether.
    if (!paused) ProbeNow();
}

void InternetReachabilityVerifier::OnDestroyed() {
    // The probe is shared and may outlive this component; with alive_ gone, a late answer fails
    // its lock and is dropped.
    alive_.reset();
    if (probe_) probe_->Cancel();
    listeners_.clear();
}

void InternetReachabilityVerifier::OnAnswer(const ProbeAnswer& answer) {
    // Cleared before the listeners run, so one that calls ProbeNow while being told does get a new
    // probe.
    inFlight_ = false;
    const Status next = Classify(answer, settings_.expectedText);
    // Stored ahead of SetStatus because a listener may read LastError at once, as IRVManager does.
    // Mismatch and NetVerified leave the earlier text standing.
    if (next == Status::Error || next == Status::Offline) {
        lastError_ = answer.kind == ProbeAnswer::Kind::Answered
                         ? "HTTP status " + std::to_string(answer.status)
                         : answer.errorText;
    }
    untilNextProbe_ = next == Status::NetVerified ? settings_.recheckSeconds : settings_.retrySeconds;
    SetStatus(next);
}

void InternetReachabilityVerifier::SetStatus(Status status) {
    if (status == status_) return;
    status_ = status;
    // A listener may remove itself (or another) while being told.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) {
        // The loop walks a copy, so each entry is looked up in the live list again: one removed by
        // an earlier listener is not called, and one added meanwhile waits for the next change.
        const bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                            [id = id](const auto& entry) { return entry.first == id; });
        if (stillThere && listener) listener(status);
    }
}

}  // namespace services::reachability
