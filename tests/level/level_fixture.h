/*
 * Gives a level test a fresh engine, resets the shared core and service settings around it, and
 * offers two recorders to assert on. A test raises events or runs frames on the engine; a bus
 * recorder made through the fixture notes the chosen events with sender, payload and engine time,
 * while app events land in the recording connection. Both lists keep arrival order, so a test can
 * check sequence as well as counts.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "core/platform/core_services.h"
#include "engine/engine.h"
#include "services/analytics/app_events_connection.h"
#include "services/services_ports.h"

namespace level_test {

// Keeps every logged app event, in order; initialised only when asked.
class RecordingAppEvents : public services::AppEvents {
public:
    struct Logged {
        std::string name;
        std::optional<float> valueToSum;
        services::AppEventParams params;
    };
    std::vector<Logged> logged;
    bool initialized = false;

    bool IsInitialized() const override { return initialized; }
    void Init() override { initialized = true; }
    void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                     const services::AppEventParams& params) override {
        logged.push_back({std::string(name), valueToSum, params});
    }
};

// Records the bus events of the listed types with their payloads.
class BusRecorder : public engine::Component {
public:
    struct Seen {
        core::EVENT_TYPE type;
        engine::Component* sender;
        core::EventPayload payload;
        double time;
    };
    explicit BusRecorder(std::vector<core::EVENT_TYPE> types) : types(std::move(types)) {}

    std::vector<Seen> seen;
    std::vector<core::EVENT_TYPE> types;

    void OnCreated() override {
        for (core::EVENT_TYPE type : types)
            core::EventManager::SubscribeRaw(type, *this, &BusRecorder::OnAny);
    }
    void OnDestroyed() override {
        // The list must still be the one OnCreated subscribed with: a type added later gets no
        // events, and one taken out would stay subscribed after this loop.
        for (core::EVENT_TYPE type : types)
            core::EventManager::UnsubscribeRaw(type, *this, &BusRecorder::OnAny);
    }
    void OnAny(core::EVENT_TYPE type, engine::Component* sender, const core::EventPayload& payload) {
        seen.push_back({type, sender, payload, GetEngine().Time()});
    }
    int Count(core::EVENT_TYPE type) const {
        int count = 0;
        for (const Seen& entry : seen) count += entry.type == type ? 1 : 0;
        return count;
    }
};

// A headless engine, core services at their defaults over an in-memory store, and a recording
// app-event SDK connected (not yet initialised).
class LevelFixture : public ::testing::Test {
protected:
    // The resets come before the key, store and connection are set, or they would wipe them. The
    // store and app events already exist here, since member initialisers run before this body.
    LevelFixture() {
        core::ResetServices();
        core::Services().crk = "Pw4Ghu8Rk2XcbeqvLMaYtnsJF";
        core::Services().preferences = store;
        services::AppEventsConnection::Reset();
        services::AppEventsConnection::Connect(appEvents);
        services::Services().appEventPlatform = {"LinuxPlayer"};
        engine = std::make_unique<engine::Engine>();
    }
    ~LevelFixture() override {
        // The engine goes first, so that components being destroyed still find the services they
        // ran with.
        engine.reset();
        services::AppEventsConnection::Reset();
        services::ResetServices();
        core::ResetServices();
    }

    // The engine owns the recorder, so the reference must not be used once the engine is gone.
    BusRecorder& Record(std::vector<core::EVENT_TYPE> types) {
        return engine->CreateObject("Recorder").AddComponent<BusRecorder>(std::move(types));
    }

    std::shared_ptr<core::MemoryPreferenceStore> store = std::make_shared<core::MemoryPreferenceStore>();
    std::shared_ptr<RecordingAppEvents> appEvents = std::make_shared<RecordingAppEvents>();
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace level_test
