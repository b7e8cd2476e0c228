/*
 * Hands out and takes back slots of the handle table, chaining freed ones through nextFree so that
 * the last one released is the next one reused.
 */
#include "engine/scene/handle.h"

#include <cassert>

namespace engine::detail {

// Index 0 marks an empty chain, which works because slot 0 is never issued.
uint32_t& HandleTable::FreeHead() {
    static uint32_t head = 0;
    return head;
}

HandleId HandleTable::Acquire(void* target) {
    std::vector<Slot>& slots = Slots();
    uint32_t& head = FreeHead();
    uint32_t index = head;
    if (index != 0) {
        head = slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].target = target;
    return {index, slots[index].generation};
}

void HandleTable::Release(HandleId id) {
    std::vector<Slot>& slots = Slots();
    assert(id.index != 0 && id.index < slots.size() && slots[id.index].generation == id.generation &&
           "releasing a handle slot twice");
    Slot& slot = slots[id.index];
    slot.target = nullptr;
    // A wrap from 4294967295 gives 0, the null handle's generation, so it moves on to 1.
    if (++slot.generation == 0) slot.generation = 1;
    slot.nextFree = FreeHead();
    FreeHead() = id.index;
}

}  // namespace engine::detail
