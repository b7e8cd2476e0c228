#pragma once

#include <memory>

#include "engine/scene/handle.h"
#include "services/reachability/internet_reachability_verifier.h"
#include "services/reachability/reachability_probe.h"

namespace services {

class IRVManager;

}  // namespace services

namespace engine {
class Engine;
}  // namespace engine
namespace core {
struct Settings;
}  // namespace core

namespace services {

// What the app lends reachability: the probe to send (by default one through the engine's HTTP
// client; none where there is no client, and then nothing is ever probed).
struct ReachabilityOptions {
    std::shared_ptr<reachability::ReachabilityProbe> probe;
};

// The object "IRVManager" in the keep-alive scene, with the verifier probing the "ReachabilityURL"
// setting for the "ReachabilityExpectedText" answer and the manager following it. Made once by
// the app at start-up; with no address the state stays pending and nothing is sent.
IRVManager& ConnectReachability(engine::Engine& engine, const core::Settings& settings,
                                ReachabilityOptions options = {});

}  // namespace services
