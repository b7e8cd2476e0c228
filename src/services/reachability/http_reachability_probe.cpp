/*
 * Runs reachability probes as HTTP GETs and turns each result into the answer kinds the verifier
 * judges. Start keeps the id of the one running request, and its callback passes the response
 * through Translate to the caller. Cancel drops that request, and Start relies on it to replace an
 * earlier probe.
 */
#include "services/reachability/http_reachability_probe.h"

#include <array>
#include <string_view>
#include <utility>

namespace reachability {
namespace {

// libcurl's words for a connection that never came about (refused, unreachable, unresolved). The
// client reports them all as plain errors; the verifier tells them from a transfer that broke off.
bool NeverConnected(std::string_view text) {
    // Matched anywhere in the text and by exact case: "Failed to connect to x port 80" counts,
    // "connection refused" in small letters does not.
    constexpr std::array<std::string_view, 5> markers = {"Couldn't connect", "Failed to connect",
                                                         "Could not resolve", "Connection refused",
                                                         "Network is unreachable"};
    for (const std::string_view marker : markers) {
        if (text.find(marker) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

ProbeAnswer HttpReachabilityProbe::Translate(const engine::HttpResponse& response) {
    ProbeAnswer answer;
    answer.status = response.status;
    answer.errorText = response.errorText;
    switch (response.error) {
        case engine::HttpErrorKind::None:
            // Any status lands here, even 404 or 500; Classify sorts those out later. Only this
            // kind carries a body.
            answer.kind = ProbeAnswer::Kind::Answered;
            answer.body = response.body;
            break;
        case engine::HttpErrorKind::ConnectTimedOut:
            // A time-out while connecting means no connection and reads as Offline, whereas one
            // after connecting becomes Error.
            answer.kind = ProbeAnswer::Kind::NoConnection;
            break;
        case engine::HttpErrorKind::TimedOut:
            answer.kind = ProbeAnswer::Kind::TimedOut;
            break;
        case engine::HttpErrorKind::Aborted:
            answer.kind = ProbeAnswer::Kind::Failed;
            break;
        case engine::HttpErrorKind::Error:
            answer.kind = NeverConnected(response.errorText) ? ProbeAnswer::Kind::NoConnection
                                                             : ProbeAnswer::Kind::Failed;
            break;
    }
    return answer;
}

void HttpReachabilityProbe::Start(const std::string& url, Done done) {
    Cancel();
    running_ = requests_.Send(engine::HttpRequest::Get(url),
                              [this, done = std::move(done)](const engine::HttpResponse& response) {
                                  // Cleared before the caller is told, so a new Start from inside
                                  // `done` does not cancel a request that has already finished.
                                  running_ = {};
                                  if (done) done(Translate(response));
                              });
}

void HttpReachabilityProbe::Cancel() {
    if (running_.IsSet()) requests_.Cancel(running_);
    running_ = {};
}

}  // namespace reachability
