#pragma once

#include "engine/scene/scene_manager.h"
#include "engine/trace/trace_writer.h"
#include "services/trace_sink.h"

namespace engine {
class Engine;
class SoundPlayer;
}  // namespace engine

namespace app {

// Points everything the trace records at the run's writer for as long as it lives: every line is
// stamped with the engine's game time, frame and physics step; bus dispatches become "event",
// effects that start "sound", scene loads and unloads "scene", popups opened and closed "popup".
// Preference writes, log lines, URL openings and vibrations are traced by the platform services
// themselves.
class TraceHooks {
public:
    TraceHooks(engine::Engine& engine, engine::TraceWriter& trace, engine::SoundPlayer& soundPlayer);
    ~TraceHooks();
    TraceHooks(const TraceHooks&) = delete;
    TraceHooks& operator=(const TraceHooks&) = delete;

    // For the services layer, whose records arrive whole ({"kind": ..., fields...}).
    services::TraceSink ServicesSink() const;

private:
    engine::Engine& engine_;
    engine::TraceWriter& trace_;
    engine::SoundPlayer& soundPlayer_;
    engine::SceneListenerId loadedListener_ = 0;
    engine::SceneListenerId unloadedListener_ = 0;
};

}  // namespace app
