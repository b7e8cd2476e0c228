/*
 * Follows a verifier through a status listener, logs each change and restarts the purchase service
 * when the network is verified after a failed store start. The listener captures this, so
 * OnDestroyed has to take it back from a verifier that is still alive.
 */
#include "services/reachability/irv_manager.h"

#include <string>

#include "core/log.h"
#include "services/iap/iap_manager.h"

namespace services {

namespace {
constexpr std::string_view TAG = "reachability";
}

void IRVManager::OnCreated() {
    core::MonoSingleton<IRVManager>::OnCreated();
    engine::SceneManager& scenes = GetEngine().Scenes();
    // ConnectReachability already creates the object in the keep-alive scene; the move is for a
    // manager made elsewhere on a root object.
    if (Object().Parent() == nullptr && Object().GetScene() != &scenes.KeepAlive()) {
        scenes.KeepAcrossLoads(Object());
    }
    // Made on demand, the manager follows a verifier on its own object if there is one.
    if (!verifier.IsAlive()) {
        if (auto* own = Object().GetComponent<reachability::InternetReachabilityVerifier>()) {
            verifier = engine::Handle<reachability::InternetReachabilityVerifier>(*own);
        }
    }
}

void IRVManager::OnFirstActive() {
    if (reachability::InternetReachabilityVerifier* watched = verifier.Get()) {
        listener_ = watched->AddStatusChangedListener(
            [this](reachability::Status status) { OnStatusChanged(status); });
    }
}

void IRVManager::OnDestroyed() {
    if (reachability::InternetReachabilityVerifier* watched = verifier.Get()) {
        watched->RemoveStatusChangedListener(listener_);
    }
    listener_ = 0;
}

reachability::Status IRVManager::CurrentNetStatus() const {
    const reachability::InternetReachabilityVerifier* watched = verifier.Get();
    return watched ? watched->CurrentStatus() : reachability::Status::PendingVerification;
}

void IRVManager::OnStatusChanged(reachability::Status status) {
    core::Log(core::LogLevel::Info, TAG, std::string(reachability::StatusName(status)));
    // The verifier stores its error text before telling listeners, so LastError belongs to this
    // very change.
    if (status == reachability::Status::Error) {
        if (const auto* watched = verifier.Get())
            core::Log(core::LogLevel::Warning, TAG, watched->LastError());
    }
    CheckCurrentNetStatus();
}

void IRVManager::CheckCurrentNetStatus() {
    if (CurrentNetStatus() != reachability::Status::NetVerified) return;
    IAPManager* store = IAPManager::Existing();
    // With both flags false there is no failed start to repeat, so nothing is called;
    // IsStoreInitialized wins if both are set.
    if (store == nullptr || store->IsStoreInitialized || !store->IsStoreInitFailed) return;
    store->Initialize();
}

}  // namespace services
