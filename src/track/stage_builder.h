#pragma once

#include "core/events/event_payload.h"
#include "core/events/event_type.h"
#include "engine/scene/component.h"
#include "track/level_tables.h"
#include "track/track_events.h"

namespace track {

// The game scene's stage builder: turns the level's Stage, raised with BUILD_STAGE, into the list of
// sections and hands it on with GENERATE_GROUNDS.
class StageBuilder : public engine::Component {
public:
    void OnCreated() override;
    void OnDestroyed() override;

    // A payload that is not a Stage counts as none: logged, and no track is built.
    void OnBuildStage(core::EVENT_TYPE eventType, engine::Component* sender,
                      const track::StageRequest& param);
    // Shapes the sections with the common value "groundInsertProp" and raises GENERATE_GROUNDS with
    // them. A stage the table rules forbid is logged and builds nothing.
    void CreateSections(const StageRequest& request);
};

}  // namespace track
