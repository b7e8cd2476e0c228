/*
 * Lists the light with its engine's world on activation and unlists it on deactivation.
 */
#include "engine/world/light_source.h"

namespace engine {

void LightSource::OnActivated() {
    world_.Join(GetEngine()).Lights().Add(*this, slot_);
}

void LightSource::OnDeactivated() {
    if (WorldContext* context = world_.Get()) context->Lights().Remove(slot_);
}

}  // namespace engine
