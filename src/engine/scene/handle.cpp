/*
 * Frees a handle slot; Remove stays outside the assert, which NDEBUG builds drop.
 */
#include "engine/scene/handle.h"

#include <cassert>

namespace engine::detail {

void HandleTable::Release(HandleId id) {
    [[maybe_unused]] const bool released = Pool().Remove(id);
    assert(released && "releasing a handle slot twice");
}

}  // namespace engine::detail
