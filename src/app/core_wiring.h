#pragma once

#include <memory>
#include <vector>

#include "core/platform/core_services.h"
#include "core/platform/platform_connection.h"
#include "engine/loop/frame_stage.h"
#include "engine/platform_services.h"

namespace engine {
class Engine;
class SoundPlayer;
}  // namespace engine

namespace app {

// Connects the core framework to the platform for as long as it lives: the core's own platform
// connection (store, settings, assets, device, URL opener, vibration, clock), then what only the app
// knows: the sound player, the UI input switch, the log, and the answers that must not come back
// inside the caller's own call. Headless runs get a clock that starts at a fixed date and follows
// game time, so that two runs with the same seed and input save the same texts and write the same
// trace. Going, it puts the headless defaults back, before the platform services are torn down.
class CoreServicesConnection : public engine::FrameStage {
public:
    CoreServicesConnection(engine::Engine& engine, engine::PlatformServices& platform,
                           const core::Settings& settings, std::shared_ptr<engine::SoundPlayer> soundPlayer,
                           bool headless);
    ~CoreServicesConnection() override;
    CoreServicesConnection(const CoreServicesConnection&) = delete;
    CoreServicesConnection& operator=(const CoreServicesConnection&) = delete;

    // Answers the advertising-id requests made during the last frame: the platform answers
    // asynchronously, never inside the caller's own call.
    void OnInput(engine::Engine& engine) override;

private:
    engine::PlatformServices& platform_;
    core::PlatformConnection connection_;
    std::vector<core::AdvertisingIdCallback> pendingAdvertisingId_;
};

// Puts the saved level in place before the start-up chain reads it (--start-level), keeping the
// rest of the saved progress.
engine::Result<void> SetSavedLevel(int level);

}  // namespace app
