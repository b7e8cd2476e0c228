#pragma once

#include <memory>
#include <vector>

#include "core/events/event_payload.h"
#include "core/events/event_type.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "track/ground.h"
#include "track/obstacle_table.h"
#include "track/section.h"
#include "track/track_events.h"
#include "track/track_generator.h"

namespace track {

// The game scene's ground generator: lays the sections raised with GENERATE_GROUNDS as tiles, walls,
// jewels and the booster taken from the object pool, then raises START_PROGRESS_UI with the track's
// length. Tiles are children of this object. Every laying call is also told to the track port's
// laying observer, when one is set (track_ports.h).
class GroundGenerator : public engine::Component {
public:
    static constexpr float interval = TrackGenerator::interval;

    GroundGenerator();

    // Reads "jewelProp" and subscribes to GENERATE_GROUNDS.
    void OnCreated() override;
    void OnDestroyed() override;

    // Lays the whole track in one call. A payload that is not a list of sections is logged and
    // ignored, as are tables that cannot be loaded.
    void OnGenerateGrounds(core::EVENT_TYPE eventType, engine::Component* sender,
                           const track::GroundsRequest& param);

    glm::vec3 GetLastPosition() const { return generator_.GetLastPosition(); }
    glm::vec3 GetNextPosition() const { return generator_.GetNextPosition(); }
    core::DIRECTION direction() const { return generator_.direction; }
    float moneyProp() const { return generator_.moneyProp; }

    // Every tile laid so far, in laying order.
    std::vector<engine::Handle<Ground>> groundList;

    // The tables to lay from; the process-wide ObstacleTable (loaded on first use) while unset.
    // Tools and tests hand in their own.
    void SetTables(std::shared_ptr<const ObstacleTableData> tables) { tables_ = std::move(tables); }

private:
    TrackGenerator generator_;
    std::shared_ptr<const ObstacleTableData> tables_;
};

}  // namespace track
