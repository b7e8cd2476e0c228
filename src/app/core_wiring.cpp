/*
 * Fills the core's global service table with functions backed by the engine and platform, and
 * forwards core log messages to the engine's log. Most entries answer at once, but advertising-id
 * requests are queued and answered when the frame loop next reaches OnInput. SetSavedLevel works
 * on the same table, so it needs a preference store to be in place there first.
 */
#include "app/core_wiring.h"

#include <ctime>

#include "core/log.h"
#include "core/progress/player_data_codec.h"
#include "engine/audio/sound_player.h"
#include "engine/canvas/ui_input.h"
#include "engine/engine.h"
#include "engine/platform/log.h"

namespace app {
namespace {

// 2026-01-01 00:00:00 UTC: where the headless clock starts.
constexpr std::int64_t HEADLESS_EPOCH = 1767225600;

engine::LogLevel ToEngineLevel(core::LogLevel level) {
    switch (level) {
        case core::LogLevel::Info:
            return engine::LogLevel::Info;
        case core::LogLevel::Warning:
            return engine::LogLevel::Warning;
        case core::LogLevel::Error:
            return engine::LogLevel::Error;
    }
    // Reached only by a value outside the enumeration, which is then logged at the most severe
    // level.
    return engine::LogLevel::Error;
}

// std::tm counts years from 1900 and months from 0, so tm_year 126 with tm_mon 0 becomes 2026,
// month 1.
core::LocalDateTime ToLocalDateTime(const std::tm& time) {
    return core::LocalDateTime{time.tm_year + 1900, time.tm_mon + 1, time.tm_mday,
                               time.tm_hour,        time.tm_min,     time.tm_sec};
}

}  // namespace

CoreServicesConnection::CoreServicesConnection(engine::Engine& engine, engine::PlatformServices& platform,
                                               const core::Settings& settings,
                                               std::shared_ptr<engine::SoundPlayer> soundPlayer,
                                               bool headless)
    : platform_(platform), connection_(platform, settings) {
    core::SetLogSink([](core::LogLevel level, std::string_view tag, std::string_view message) {
        engine::Log::Write(ToEngineLevel(level), tag, message);
    });

    core::CoreServices& services = core::Services();
    services.soundPlayer = std::move(soundPlayer);
    // The callback is only stored here; an empty one is dropped, so OnInput can call each entry
    // unchecked.
    services.requestAdvertisingId = [this](core::AdvertisingIdCallback callback) {
        if (callback) pendingAdvertisingId_.push_back(std::move(callback));
    };
    // Both functions look the UI input up on every call, so it may appear or go after this wiring
    // is done.
    services.uiInput.isPresent = [&engine] { return engine::UiInput::Find(engine) != nullptr; };
    services.uiInput.setEnabled = [&engine](bool enabled) {
        if (engine::UiInput* input = engine::UiInput::Find(engine)) input->SetEnabled(enabled);
    };

    // A headless run's wall clock: its start stamp plus the app's running time, which goes on
    // while the app is paused, as a phone's clock does while the game is in the background.
    if (headless) {
        // The cast drops the fraction: 90.7 seconds of running time gives 1767225690.
        services.utcNowUnixSeconds = [&engine] {
            return HEADLESS_EPOCH + static_cast<std::int64_t>(engine.RunningTime());
        };
        services.localNow = [&engine] {
            const std::time_t now = HEADLESS_EPOCH + static_cast<std::time_t>(engine.RunningTime());
            std::tm utc{};
            // UTC stands in for local time, so the result does not depend on the machine's time
            // zone.
            gmtime_r(&now, &utc);
            return ToLocalDateTime(utc);
        };
    }
}

CoreServicesConnection::~CoreServicesConnection() {
    // The platform connection puts the defaults back as it goes, right after this.
    core::SetLogSink({});
}

void CoreServicesConnection::OnInput(engine::Engine&) {
    if (pendingAdvertisingId_.empty()) return;
    std::vector<core::AdvertisingIdCallback> answering;
    // Swapping first leaves the member empty, so a callback that asks again is queued for a later
    // call and cannot disturb the loop below.
    answering.swap(pendingAdvertisingId_);
    const std::string id = platform_.device->AdvertisingId();
    for (auto& callback : answering) callback(id, true, {});
}

engine::Result<void> SetSavedLevel(int level) {
    core::CoreServices& services = core::Services();
    if (!services.preferences) return engine::Error{"no preference store"};
    // The whole record is loaded and written back with one field changed, which keeps the other
    // progress.
    core::LoadedPlayerData loaded = core::LoadPlayerData(*services.preferences, services.crk);
    loaded.data.level = level;
    return core::SavePlayerData(*services.preferences, services.crk, &loaded.data);
}

}  // namespace app
