#pragma once

#include <memory>
#include <vector>

#include "core/platform/core_services.h"
#include "engine/loop/frame_stage.h"
#include "engine/platform/platform_services.h"

namespace engine {
class Engine;
class SoundPlayer;
}  // namespace engine

namespace app {

// Fills the core framework's services from the platform's for as long as it lives, and puts the
// headless defaults back when it goes, before the platform services it refers to are torn down.
// Headless runs get a clock that starts at a fixed date and follows game time, so that two runs
// with the same seed and input save the same last-login text and write the same trace.
class CoreServicesConnection : public engine::FrameStage {
public:
    CoreServicesConnection(engine::Engine& engine, engine::PlatformServices& platform,
                           std::shared_ptr<engine::SoundPlayer> soundPlayer, bool headless);
    ~CoreServicesConnection() override;
    CoreServicesConnection(const CoreServicesConnection&) = delete;
    CoreServicesConnection& operator=(const CoreServicesConnection&) = delete;

    // Answers the advertising-id requests made during the last frame: the platform answers
    // asynchronously, never inside the caller's own call.
    void OnInput(engine::Engine& engine) override;

private:
    engine::PlatformServices& platform_;
    std::vector<core::AdvertisingIdCallback> pendingAdvertisingId_;
};

// The core framework's view of the platform's language.
SystemLanguage ToCoreLanguage(engine::SystemLanguage language);

// Puts the saved level in place before the start-up chain reads it (--start-level), keeping the
// rest of the saved progress.
engine::Result<void> SetSavedLevel(int level);

}  // namespace app
