#pragma once

#include <cassert>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// Generational slots, the one table behind every id the engine hands out (scene handles, tweens,
// sequences, physics bodies and volumes): ids stay small integers, a removed entry's id reads as
// stale even after its slot is reused, and freed slots are reused last-in first-out so runs replay
// identically. Slot 0 is never issued, so a zeroed id is the null id.
// A slot's generation is odd while it holds an entry, so a lookup reads the generation only, next
// to the entry's first fields: a push that finds nothing changed touches one cache line.
// `Id` is any struct with `index` and `generation`. With the default vector storage adding may
// move the entries, so keep indices or ids across an Add, not references; StableSlotPool keeps
// every entry in place for tables whose entries make new ones while they are being worked on.
template <class Id, class T, template <class...> class Storage = std::vector>
class SlotPool {
public:
    SlotPool() { slots_.emplace_back(); }  // slot 0 stands for the null id

    Id Add(T value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.value.emplace(std::move(value));
        ++slot.generation;
        ++count_;
        return Id{index, slot.generation};
    }

    T* Get(Id id) {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        Slot& slot = slots_[id.index];
        return slot.generation == id.generation && Live(slot) ? &*slot.value : nullptr;
    }
    const T* Get(Id id) const { return const_cast<SlotPool*>(this)->Get(id); }

    // Direct access by index, for ids the caller already knows to be alive.
    T& At(std::uint32_t index) {
        assert(Alive(index) && "slot index refers to a removed entry");
        return *slots_[index].value;
    }
    const T& At(std::uint32_t index) const { return const_cast<SlotPool*>(this)->At(index); }
    bool Alive(std::uint32_t index) const {
        return index > 0 && index < slots_.size() && Live(slots_[index]);
    }
    Id IdAt(std::uint32_t index) const { return Id{index, slots_[index].generation}; }

    // The entry is destroyed at once, so whatever it holds (a callback's captures) goes with it.
    bool Remove(Id id) {
        if (!Get(id)) return false;
        Slot& slot = slots_[id.index];
        slot.value.reset();
        ++slot.generation;
        free_.push_back(id.index);
        --count_;
        return true;
    }
    bool RemoveAt(std::uint32_t index) { return Alive(index) && Remove(IdAt(index)); }

    std::size_t Count() const { return count_; }
    // One past the highest index ever issued, for loops over indices that may add or remove.
    std::uint32_t EndIndex() const { return static_cast<std::uint32_t>(slots_.size()); }

    template <class F>
    void ForEach(F&& f) {
        for (std::uint32_t i = 1; i < slots_.size(); ++i) {
            if (Live(slots_[i])) f(i, *slots_[i].value);
        }
    }

private:
    struct Slot {
        std::uint32_t generation = 0;
        std::optional<T> value;
    };

    static bool Live(const Slot& slot) { return (slot.generation & 1u) != 0; }

    Storage<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t count_ = 0;
};

template <class Id, class T>
using StableSlotPool = SlotPool<Id, T, std::deque>;

}  // namespace engine
