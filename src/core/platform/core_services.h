#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/config/device_preferences.h"
#include "core/config/game_settings.h"
#include "core/events/event_payload.h"
#include "core/events/event_type.h"
#include "core/progress/preference_store.h"
#include "core/text/localizing_strings.h"
#include "engine/audio/sound_player.h"
#include "engine/base/result.h"

namespace engine {
class Component;
}

namespace core {

class Attribution;
class VibrationService;
enum class PopupTraceAction;

// The calls the core framework makes into the ad network. The advertising subsystem fills these in
// (each reaching its manager through Instance()); until it does they do nothing.
struct AdNetworkCalls {
    std::function<void()> AdNetworkInit;
    std::function<void()> ShowInterstitalAd;
    std::function<void()> InitBanner;
    std::function<void()> ShowBanner;
    // The back key while a full-screen ad covers the game: true when the ad took it (closing
    // itself when it may be closed, otherwise ignoring it), false when no such ad is showing.
    std::function<bool()> takeBackKey;
};

// The UI input layer's switch: whether one is current, and turning all UI input off or on.
struct UiInputCalls {
    std::function<bool()> isPresent;
    std::function<void(bool enabled)> setEnabled;
};

// What the bus and the popups tell the run's trace. Nothing by default: the app's trace hooks set
// them for as long as a trace is written.
struct TraceCalls {
    // Sees every bus dispatch before its listeners run.
    std::function<void(EVENT_TYPE eventType, const engine::Component* sender, const EventPayload& param)>
        event;
    // Sees every popup opened and closed: its type's name and its title.
    std::function<void(PopupTraceAction action, std::string_view type, std::string_view title)> popup;
};

// The answer to an advertising-id request: the id (empty when the platform has none), whether
// tracking is allowed, and an error text.
using AdvertisingIdCallback = std::function<void(std::string id, bool trackingEnabled, std::string error)>;

// Everything the core framework needs from outside itself: the platform's services, the build's
// settings and the later subsystems' entry points. Every member has a working headless default, so
// tests and tools run with none connected; the app replaces them once at start-up, before the first
// frame. Callables are only ever invoked on the main thread.
struct CoreServices {
    // Preference store of the progress and the device options; an in-memory store by default.
    std::shared_ptr<PreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    // Cipher key text of the saved progress (setting "crk"). Empty until the app sets it.
    std::string crk;
    // Developer key of the attribution SDK (setting "AppsFlyerDevKey"); a secret, never logged.
    std::string appsFlyerDevKey;
    GameSettings gameSettings;

    // A data asset's text by name ("CommonValueDB" is data/CommonValueDB.json); an error for a
    // missing or unreadable one. By default files of the source tree's assets folder.
    std::function<engine::Result<std::string>(std::string_view name)> loadDataAsset;
    // A text asset's text by name ("config.json.android"); nothing when the build has none.
    std::function<std::optional<std::string>(std::string_view name)> loadTextAsset;

    // The sound player every SOUND_TYPE goes to; a silent headless player by default.
    std::shared_ptr<engine::SoundPlayer> soundPlayer;

    // The platform's unique device identifier (stored once under "Device").
    std::function<std::string()> platformDeviceId;
    std::function<SystemLanguage()> systemLanguage;
    // Asynchronous: the platform calls back once it knows. By default it never answers.
    std::function<void(AdvertisingIdCallback callback)> requestAdvertisingId;
    // The device clock, passed in: game code never reads a wall clock itself.
    std::function<LocalDateTime()> localNow;
    std::function<std::int64_t()> utcNowUnixSeconds;

    // The vibration motor, observed only: the platform owns it, and once it is gone vibrating
    // does nothing. None by default.
    std::weak_ptr<VibrationService> vibration;

    // Opens a link outside the game (the store page); the platform checks the scheme.
    std::function<void(std::string_view url)> openUrl;
    // The renderer compiles every shader ahead of the first level.
    std::function<void()> warmUpShaders;
    // Drops assets nothing references any more (between scenes).
    std::function<void()> releaseUnusedAssets;
    // Starts the app-events SDK without callbacks.
    std::function<void()> initAppEvents;
    AdNetworkCalls adNetwork;
    // The attribution SDK; a local layer that records what it is given by default.
    std::shared_ptr<Attribution> attribution;

    // The UI input switch (the "event system") that scene changes turn off and on again: by default
    // the current engine's UI input router. Asked for each time, never kept, so an input layer that
    // goes away is simply not found.
    UiInputCalls uiInput;

    // The trace's view of the bus and the popups. Kept here rather than on the managers, so it
    // survives a bus or popup manager being made again.
    TraceCalls trace;

    // Set by the app's input layer when the back key (escape) goes down; taken by the game manager
    // in its next physics step.
    bool backKeyPressed = false;
};

// The one set of services of the process.
CoreServices& Services();
// Back to the headless defaults (tests start each case from here).
void ResetServices();

// Reports a back key press, which goes where Android sends it: a full-screen ad takes it first,
// then the popup on top; only then the game's own handler sees it, and quits at its next physics
// step.
void ReportBackKey();

}  // namespace core
