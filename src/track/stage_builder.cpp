/*
 * Turns a BUILD_STAGE request into a GENERATE_GROUNDS event. The subscription lasts from OnCreated
 * to OnDestroyed; in between, the handler passes the request's stage to SectionBuilder and raises
 * the finished list. A refused stage or a failed allocation returns before the raise, so listeners
 * never get a partial track.
 */
#include "track/stage_builder.h"

#include <new>
#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/game/game_manager.h"
#include "core/log.h"
#include "engine/engine.h"
#include "track/section_builder.h"

namespace track {

void StageBuilder::OnCreated() {
    core::EventManager::Subscribe<core::EVENT_TYPE::BUILD_STAGE>(*this, &StageBuilder::OnBuildStage);
}

void StageBuilder::OnDestroyed() {
    core::EventManager::Unsubscribe<core::EVENT_TYPE::BUILD_STAGE>(*this, &StageBuilder::OnBuildStage);
}

void StageBuilder::OnBuildStage(core::EVENT_TYPE, engine::Component*, const track::StageRequest& param) {
    CreateSections(param);
}

void StageBuilder::CreateSections(const StageRequest& request) {
    const float groundInsertProp = core::GameManager::Instance()->GetCommonValue("groundInsertProp");
    // The placeholder error is there because the real value is assigned inside the try block; it
    // is never logged, as the bad_alloc path returns first.
    engine::Result<std::vector<Section>> sections = engine::Error{"not built"};
    try {
        sections = SectionBuilder::CreateSections(request.stage, groundInsertProp);
    } catch (const std::bad_alloc&) {
        GetEngine().FailRun("the sections of level " + std::to_string(request.stage.level) +
                            " ran out of memory");
        return;
    }
    if (!sections) {
        core::Log(core::LogLevel::Error, "track", "no track for this stage: " + sections.error());
        return;
    }
    core::EventManager::Raise<core::EVENT_TYPE::GENERATE_GROUNDS>(
        this, GroundsRequest{request.level, std::move(*sections)});
}

}  // namespace track
