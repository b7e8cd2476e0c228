#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/slot_pool.h"
#include "engine/loop/sequence.h"

namespace engine {

class Component;
class Engine;

// Owns the coroutine frames of running sequences and resumes them at their slots of the frame:
// physics-step waits after each step's trigger callbacks, frame, seconds and end waits after the
// frame callbacks. Sequences resume in the order they were started.
class SequenceScheduler {
public:
    explicit SequenceScheduler(Engine& engine);
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    SequenceHandle Start(Component& owner, Sequence sequence);
    // Immediate; a sequence that is running right now (it stops itself, or a sequence it started
    // stops it) is destroyed at its next wait.
    void Stop(SequenceHandle handle);
    void StopOwnedBy(Component& owner);
    void StopAll();
    bool IsRunning(SequenceHandle handle) const;
    size_t RunningCount() const { return running_; }

    void ResumePhysicsWaiters();
    void ResumeFrameWaiters();

    Engine& GetEngine() const { return engine_; }
    // Whether the thing an EndAwaiter names has not ended yet.
    bool IsPending(WaitKind kind, uint64_t target) const;
    // Starts a nested sequence on the owner of the one in slot.
    SequenceHandle StartNested(uint32_t slot, Sequence sequence);

private:
    struct Slot {
        Sequence::CoroutineHandle coroutine;
        Component* owner = nullptr;
        uint32_t ownerPrev = UINT32_MAX;
        uint32_t ownerNext = UINT32_MAX;
        uint64_t waitFrame = 0;
        uint64_t waitStep = 0;
        double waitUntil = 0.0;
        bool resuming = false;
        bool stopRequested = false;
    };

    void Resume(uint32_t index);
    void Finish(uint32_t index, bool completed);
    void Link(uint32_t index, Component& owner);
    void Unlink(uint32_t index);
    bool WaitSatisfied(const Slot& slot, uint64_t frame, uint64_t step, double time) const;
    void CompactOrder();
    SequenceHandle HandleOf(uint32_t index) const { return slots_.IdAt(index); }

    Engine& engine_;
    SlotPool<SequenceHandle, Slot> slots_;
    // Start order of the live sequences; stale entries are dropped after each pass.
    std::vector<SequenceHandle> order_;
    size_t running_ = 0;
    bool orderHasStale_ = false;
    int passDepth_ = 0;
};

}  // namespace engine
