#include "services/reachability/http_reachability_probe.h"

#include <utility>

namespace services::reachability {

ProbeAnswer HttpReachabilityProbe::Translate(const engine::HttpResponse& response) {
    ProbeAnswer answer;
    answer.status = response.status;
    answer.errorText = response.errorText;
    switch (response.error) {
        case engine::HttpErrorKind::None:
            answer.kind = ProbeAnswer::Kind::Answered;
            answer.body = response.body;
            break;
        // Only a probe that never left says the network is down; one that went out and got no
        // answer in time found a network with a slow or broken server on it.
        case engine::HttpErrorKind::CouldNotConnect:
        case engine::HttpErrorKind::ConnectTimedOut:
            answer.kind = ProbeAnswer::Kind::NoConnection;
            break;
        case engine::HttpErrorKind::TimedOut:
            answer.kind = ProbeAnswer::Kind::TimedOut;
            break;
        case engine::HttpErrorKind::Aborted:
            answer.kind = ProbeAnswer::Kind::Failed;
            break;
        case engine::HttpErrorKind::Error:
            answer.kind = ProbeAnswer::Kind::Failed;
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

}  // namespace services::reachability
