/*
 * Provides the memory for coroutine frames and the step where a sequence begins to wait for
 * something else to end. Freed frames go onto free lists sorted by size, and the next frame of a
 * similar size takes one from there. Awaiting a nested sequence starts it in the scheduler first,
 * then waits on its handle.
 */
#include "engine/loop/sequence.h"

#include <array>
#include <new>

#include "engine/sequence_scheduler.h"

namespace engine {
namespace {

// Recycles coroutine frames by size class. Frames of one sequence function all have one size, so
// a game that keeps starting the same few sequences reuses the same blocks.
class FramePool {
public:
    ~FramePool() {
        for (Block*& head : free_) {
            while (head != nullptr) {
                Block* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }

    void* Allocate(std::size_t size) {
        // Sizes round up to multiples of 64: a 200-byte frame is class 4 and gets a 256-byte
        // block. Frames above 4032 bytes bypass the lists.
        const std::size_t sizeClass = ClassOf(size);
        if (sizeClass >= CLASSES) return ::operator new(size);
        Block*& head = free_[sizeClass];
        if (head == nullptr) return ::operator new(sizeClass* GRANULE);
        Block* block = head;
        head = block->next;
        return block;
    }

    // The size must be the one passed to Allocate, because it alone decides the list or the heap.
    void Release(void* memory, std::size_t size) {
        const std::size_t sizeClass = ClassOf(size);
        if (sizeClass >= CLASSES) {
            ::operator delete(memory);
            return;
        }
        auto* block = static_cast<Block*>(memory);
        block->next = free_[sizeClass];
        free_[sizeClass] = block;
    }

private:
    struct Block {
        Block* next;
    };
    static constexpr std::size_t GRANULE = 64;
    static constexpr std::size_t CLASSES = 64;
    static std::size_t ClassOf(std::size_t size) { return (size + GRANULE - 1) / GRANULE; }

    std::array<Block*, CLASSES> free_{};
};

FramePool& Frames() {
    static FramePool pool;
    return pool;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    return Frames().Allocate(size);
}

void Sequence::promise_type::operator delete(void* block, std::size_t size) noexcept {
    Frames().Release(block, size);
}

EndAwaiter Sequence::promise_type::await_transform(Sequence&& nested) {
    const SequenceHandle handle = scheduler->StartNested(slot, std::move(nested));
    return {WaitKind::Sequence, PackId(handle.index, handle.generation)};
}

bool EndAwaiter::await_suspend(Sequence::CoroutineHandle h) const noexcept {
    Sequence::promise_type& promise = h.promise();
    // Returning false resumes the coroutine at once, so no wait is recorded on a target that has
    // already ended.
    if (!promise.scheduler->IsPending(kind, target)) return false;
    promise.wait = {kind, 0.0f, target};
    return true;
}

}  // namespace engine
