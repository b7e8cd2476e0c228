/*
 * Connects the engine, the core services and the sound player to one trace writer: the constructor
 * installs callbacks and the destructor takes them out again. The callbacks refer to the engine
 * and the writer directly, so both, and the sound player, must outlive this object. Records of the
 * services layer take a separate way, through the function that ServicesSink returns.
 */
#include "app/trace_hooks.h"

#include "core/events/event_manager.h"
#include "core/platform/core_services.h"
#include "core/popup/popup_manager.h"
#include "engine/audio/sound_player.h"
#include "engine/engine.h"

namespace app {

TraceHooks::TraceHooks(engine::Engine& engine, engine::TraceWriter& trace, engine::SoundPlayer& soundPlayer)
    : engine_(engine), trace_(trace), soundPlayer_(soundPlayer) {
    // The clock is a function and not a fixed stamp, so the time, frame and step are read from the
    // engine whenever the writer asks.
    trace_.SetClock([&engine] {
        return engine::TraceStamp{engine.Time(), static_cast<int64_t>(engine.FrameCount()),
                                  static_cast<int64_t>(engine.PhysicsStepCount())};
    });
    // A reference to the shared services, not a copy: the event and popup callbacks set through it
    // take effect for the core code.
    core::TraceCalls& traced = core::Services().trace;
    traced.event = [&trace](core::EVENT_TYPE type, const engine::Component* sender,
                            const core::EventPayload& payload) {
        // Describing an event builds a JSON object; without a trace file nobody reads it.
        if (!trace.IsOpen()) return;
        trace.Write("event", core::EventManager::TraceFields(type, sender, payload));
    };
    loadedListener_ = engine_.Scenes().AddLoadedListener(
        [&trace](engine::Scene& scene) { trace.Scene(engine::SceneAction::Load, scene.Name()); });
    unloadedListener_ = engine_.Scenes().AddUnloadedListener(
        [&trace](engine::Scene& scene) { trace.Scene(engine::SceneAction::Unload, scene.Name()); });
    soundPlayer_.SetPlayListener([&trace](std::string_view clip) { trace.Sound(clip); });
    traced.popup = [&trace](core::PopupTraceAction action, std::string_view type, std::string_view title) {
        trace.Popup(
            action == core::PopupTraceAction::Open ? engine::PopupAction::Open : engine::PopupAction::Close,
            type, title);
    };
}

TraceHooks::~TraceHooks() {
    // An empty function replaces the listener, so the player no longer holds a reference to the
    // writer.
    soundPlayer_.SetPlayListener({});
    engine_.Scenes().RemoveListener(loadedListener_);
    engine_.Scenes().RemoveListener(unloadedListener_);
    // Clears the event and popup callbacks in one assignment.
    core::Services().trace = {};
    // Lines written while the engine tears down (ads, popups) keep the last frame's stamp, so the
    // trace stays in time order to its end.
    trace_.SetClock({});
    trace_.SetStamp(engine_.Time(), static_cast<int64_t>(engine_.FrameCount()),
                    static_cast<int64_t>(engine_.PhysicsStepCount()));
}

// The returned function captures the writer and not this object, so it depends on the writer's
// lifetime alone.
services::TraceSink TraceHooks::ServicesSink() const {
    engine::TraceWriter& trace = trace_;
    return [&trace](const nlohmann::ordered_json& record) {
        // A record without a text "kind" cannot be given a line type and is dropped silently.
        if (!record.is_object() || !record.contains("kind") || !record["kind"].is_string()) return;
        // The kind becomes the line's type and the other fields keep their order: {"kind": "x",
        // "a": 1} is written as type "x" with {"a": 1}.
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        for (const auto& [name, value] : record.items()) {
            if (name != "kind") fields[name] = value;
        }
        trace.Write(record["kind"].get<std::string>(), fields);
    };
}

}  // namespace app
