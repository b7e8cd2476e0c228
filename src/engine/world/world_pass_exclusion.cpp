/*
 * Lists the object as an excluded root in the world context while active; registered_ keeps
 * removal paired with an earlier add.
 */
#include "engine/world/world_pass_exclusion.h"

namespace engine {

void WorldPassExclusion::OnActivated() {
    world_.Join(GetEngine()).AddExcludedRoot(Object());
    registered_ = true;
}

void WorldPassExclusion::OnDeactivated() {
    if (!registered_) return;
    if (WorldContext* context = world_.Get()) context->RemoveExcludedRoot(Object());
    registered_ = false;
}

}  // namespace engine
