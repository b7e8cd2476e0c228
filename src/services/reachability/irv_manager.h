#pragma once

#include "core/singleton/mono_singleton.h"
#include "engine/scene/handle.h"
#include "services/reachability/internet_reachability_verifier.h"

namespace services {

// The game's view of the network: the reachability verifier's state for the server commands, and
// the restart of the purchase service once the network is verified after the store failed to
// start. Its object survives scene loads.
class IRVManager : public core::MonoSingleton<IRVManager> {
public:
    // The verifier this manager follows (normally on its own object); set before it is first
    // active. A manager with none reads as pending verification.
    engine::Handle<reachability::InternetReachabilityVerifier> verifier;

    reachability::Status CurrentNetStatus() const;

    // Verified while the store has failed to start (and is not starting): start it again.
    void CheckCurrentNetStatus();

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    void OnStatusChanged(reachability::Status status);

    reachability::InternetReachabilityVerifier::ListenerId listener_ = 0;
};

}  // namespace services
