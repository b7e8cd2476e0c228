#pragma once

#include <optional>

#include "engine/net/http_client.h"
#include "services/reachability/reachability_probe.h"

namespace services::reachability {

// Probes with a GET through the game's HTTP client, with the client's own time-outs.
class HttpReachabilityProbe : public ReachabilityProbe {
public:
    explicit HttpReachabilityProbe(engine::HttpClient& client) : requests_(client) {}

    void Start(const std::string& url, Done done) override;
    void Cancel() override;

    // What an HTTP result means to the verifier.
    static ProbeAnswer Translate(const engine::HttpResponse& response);

private:
    engine::HttpRequestGroup requests_;
    engine::HttpRequestId running_;
};

}  // namespace services::reachability
