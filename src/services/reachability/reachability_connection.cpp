/*
 * Builds the keep-alive object that carries the verifier and its manager, and wires the two
 * together. The verifier is added first because the manager needs a handle to it.
 */
#include "services/reachability/reachability_connection.h"

#include <utility>

#include "core/config/settings.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "services/reachability/http_reachability_probe.h"
#include "services/reachability/irv_manager.h"

namespace services {

IRVManager& ConnectReachability(engine::Engine& engine, const core::Settings& settings,
                                ReachabilityOptions options) {
    std::shared_ptr<reachability::ReachabilityProbe> probe = std::move(options.probe);
    // A probe lent by the caller wins over the engine's HTTP client.
    if (!probe && engine.Http() != nullptr)
        probe = std::make_shared<reachability::HttpReachabilityProbe>(*engine.Http());

    engine.MakeCurrent();
    engine::SceneObject& holder = engine.Scenes().KeepAlive().CreateObject("IRVManager");
    auto& verifier = holder.AddComponent<reachability::InternetReachabilityVerifier>();
    reachability::VerifierSettings verifierSettings;
    // Tested before probe is moved into Attach, which leaves it null. Without a probe the address
    // is emptied, so Advance returns early instead of counting down to nothing.
    verifierSettings.url = probe ? settings.reachabilityUrl : std::string();
    verifierSettings.expectedText = settings.reachabilityExpectedText;
    verifier.Attach(std::move(probe), std::move(verifierSettings));
    auto& manager = holder.AddComponent<IRVManager>();
    manager.verifier = engine::Handle<reachability::InternetReachabilityVerifier>(verifier);
    return manager;
}

}  // namespace services
