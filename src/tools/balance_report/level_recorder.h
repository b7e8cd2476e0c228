#pragma once

#include <filesystem>
#include <memory>

#include "core/events/event_payload.h"
#include "core/events/event_type.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "tools/balance_report/level_record.h"

namespace engine {
class Engine;
}

namespace runner {
class Player;
}

namespace track {
class TrackLayer;
}

namespace tools::balance_report {

class LaidTrackObserver;

// Writes down what the first level of the session was and how its first attempt went: the walls,
// jewels and booster the ground generator laid (told by the generator through the track port),
// then the touches, passes, jewels and the goal or the fatal wall, from the bus. It lives on the
// keep-alive scene and writes its record when the app quits.
class LevelRecorder : public engine::Component {
public:
    void SetOutput(std::filesystem::path file) { output_ = std::move(file); }
    const LevelRecord& Record() const { return record_; }
    // What the ground generators must tell (the track port's laying observer); it expires with
    // the recorder.
    std::weak_ptr<track::TrackLayer> LayingObserver() const;

    void OnCreated() override;
    void OnDestroyed() override;
    void OnPhysicsStep() override;
    void OnApplicationQuit() override;

    void OnGameEvent(core::EVENT_TYPE eventType, engine::Component* sender, const core::EventPayload& param);

private:
    // The wall a block of which was hit, by its place on the track; -1 when none matches.
    int WallOf(const engine::Component& block) const;
    bool Finished() const { return record_.outcome != RunOutcome::Unfinished; }

    std::filesystem::path output_;
    std::shared_ptr<LaidTrackObserver> observer_;
    LevelRecord record_;
    bool trackLaid_ = false;
    int lastHitWall_ = -1;
    engine::Handle<runner::Player> player_;
    bool written_ = false;
};

// Puts a recorder on the keep-alive scene; it writes `file` when the app quits. Returns it so the
// caller may read the record in-process.
LevelRecorder& InstallLevelRecorder(engine::Engine& engine, const std::filesystem::path& file);

}  // namespace tools::balance_report
