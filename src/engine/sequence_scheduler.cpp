/*
 * Runs coroutine sequences on behalf of components, from start through each wait to their end.
 * Start runs a body at once up to its first wait; after that, two passes walk the start order and
 * resume the sequences whose wait is over, while a sequence that completes wakes its waiters
 * directly. A list threaded through the slots ties each one to its owner. Resuming or destroying a
 * frame can re-enter these methods, so handles are rechecked and slots are looked up again
 * afterwards.
 */
#include "engine/sequence_scheduler.h"

#include <cassert>
#include <exception>
#include <new>
#include <string>

#include "engine/anim/tween_system.h"
#include "engine/engine.h"
#include "engine/loop/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// Marks the end of an owner's list, which links slots by index rather than by pointer because
// slots_ can move its contents.
constexpr uint32_t NONE = UINT32_MAX;
// Waits end on the frame whose time reaches them; the slack absorbs rounding of summed frame times.
constexpr double TIME_SLACK = 1e-6;

}  // namespace

SequenceScheduler::SequenceScheduler(Engine& engine) : engine_(engine) {}

SequenceScheduler::~SequenceScheduler() {
    StopAll();
}

// The slot, the owner link and the order entry must be in place before Resume, since the body runs
// at once and may start nested sequences or stop itself. A body that reaches no wait finishes
// inside this call, so the returned handle may already be dead. An inactive owner or an empty
// sequence yields a default handle.
SequenceHandle SequenceScheduler::Start(Component& owner, Sequence sequence) {
    if (!owner.created_ || owner.destroyPending_ || !Lifecycle::IsLive(owner.Object())) {
        engine_.LogError("sequence", "cannot start a sequence on inactive " + owner.Describe());
        return {};
    }
    Sequence::CoroutineHandle coroutine = sequence.Release();
    if (!coroutine) return {};
    const uint32_t index = slots_.Add(Slot{}).index;
    slots_.At(index).coroutine = coroutine;
    coroutine.promise().scheduler = this;
    coroutine.promise().slot = index;
    Link(index, owner);
    const SequenceHandle handle = HandleOf(index);
    order_.push_back(handle);
    ++running_;
    Resume(index);
    return handle;
}

SequenceHandle SequenceScheduler::StartNested(uint32_t slot, Sequence sequence) {
    Component* owner = slots_.At(slot).owner;
    assert(owner != nullptr && "nested sequence without an owner");
    return Start(*owner, std::move(sequence));
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
    const Slot* slot = slots_.Get(handle);
    return slot != nullptr && slot->coroutine;
}

// For sequences and tweens, target holds the index in the high half and the generation in the low
// half: index 3 with generation 2 is 0x0000000300000002. The generation keeps a later user of the
// same slot from passing for the awaited one.
bool SequenceScheduler::IsPending(WaitKind kind, uint64_t target) const {
    const auto index = static_cast<uint32_t>(target >> 32);
    const auto generation = static_cast<uint32_t>(target & 0xffffffffu);
    switch (kind) {
        case WaitKind::Sequence:
            return IsRunning({index, generation});
        case WaitKind::Tween:
            return engine_.Tweens().IsActive({index, generation});
        case WaitKind::SceneLoad:
            return !engine_.Scenes().IsDone(SceneLoadHandle{target});
        default:
            return false;
    }
}

void SequenceScheduler::Stop(SequenceHandle handle) {
    if (!IsRunning(handle)) return;
    Slot& slot = slots_.At(handle.index);
    // A coroutine frame must not be destroyed while its body is executing, so Resume carries out
    // the request once the body suspends.
    if (slot.resuming) {
        slot.stopRequested = true;
        return;
    }
    Finish(handle.index, false);
}

void SequenceScheduler::StopOwnedBy(Component& owner) {
    // Restart from the head after every stop: destroying a frame may stop or start others.
    for (;;) {
        // Flagged slots are skipped because Stop leaves a running sequence linked; picking it
        // again would loop forever.
        uint32_t index = owner.firstSequence_;
        while (index != NONE && slots_.At(index).stopRequested) index = slots_.At(index).ownerNext;
        if (index == NONE) return;
        Stop(HandleOf(index));
    }
}

void SequenceScheduler::StopAll() {
    for (uint32_t index = 1; index < slots_.EndIndex(); ++index) {
        if (slots_.Alive(index) && slots_.At(index).coroutine && !slots_.At(index).resuming)
            Finish(index, false);
    }
    order_.clear();
}

void SequenceScheduler::Resume(uint32_t index) {
    Sequence::CoroutineHandle coroutine = slots_.At(index).coroutine;
    slots_.At(index).resuming = true;
    coroutine.resume();
    // The body may have started sequences: slots_ can have moved.
    Slot& slot = slots_.At(index);
    slot.resuming = false;
    // Returning and throwing both count as completion, even if a stop was requested meanwhile. The
    // error is reported before Finish, while the slot still names its owner.
    if (coroutine.done()) {
        if (std::exception_ptr error = coroutine.promise().error) {
            std::string what = "unknown exception";
            bool outOfMemory = false;
            try {
                std::rethrow_exception(error);
            } catch (const std::bad_alloc&) {
                outOfMemory = true;
            } catch (const std::exception& exception) {
                what = exception.what();
            } catch (...) {
            }
            if (outOfMemory)
                engine_.FailRun("a sequence of " + slot.owner->Describe() + " ran out of memory");
            else
                engine_.LogError("sequence", "a sequence of " + slot.owner->Describe() + " threw: " + what);
        }
        Finish(index, true);
        return;
    }
    if (slot.stopRequested) {
        Finish(index, false);
        return;
    }
    const Clock& clock = engine_.GetClock();
    const SequenceWait& wait = coroutine.promise().wait;
    // Stamped after the body suspends, so the wait counts from here; negative seconds become 0.
    slot.waitFrame = clock.FrameCount();
    slot.waitStep = clock.PhysicsStepCount();
    slot.waitUntil = clock.Time() + (wait.seconds > 0.0f ? wait.seconds : 0.0f);
}

void SequenceScheduler::Finish(uint32_t index, bool completed) {
    Slot& slot = slots_.At(index);
    Sequence::CoroutineHandle coroutine = slot.coroutine;
    // Taken before RemoveAt, while the slot still has the generation that waiters stored in their
    // target.
    const uint64_t finished = PackId(index, slots_.IdAt(index).generation);
    Unlink(index);
    slots_.RemoveAt(index);
    --running_;
    orderHasStale_ = true;
    // Release the slot first: the frame's locals may start or stop sequences as they go.
    coroutine.destroy();
    // Waiters on a stopped sequence are not woken here; a later frame pass resumes them once
    // IsPending turns false.
    if (!completed) return;
    // The raised depth keeps a nested pass from compacting order_ under this loop's index.
    ++passDepth_;
    for (size_t i = 0; i < order_.size(); ++i) {
        const SequenceHandle waiter = order_[i];
        if (!IsRunning(waiter)) continue;
        const Slot& candidate = slots_.At(waiter.index);
        const SequenceWait& wait = candidate.coroutine.promise().wait;
        if (!candidate.resuming && wait.kind == WaitKind::Sequence && wait.target == finished)
            Resume(waiter.index);
    }
    --passDepth_;
}

void SequenceScheduler::Link(uint32_t index, Component& owner) {
    Slot& slot = slots_.At(index);
    slot.owner = &owner;
    slot.ownerPrev = NONE;
    // New sequences go to the head, so StopOwnedBy reaches the most recently started first.
    slot.ownerNext = owner.firstSequence_;
    if (owner.firstSequence_ != NONE) slots_.At(owner.firstSequence_).ownerPrev = index;
    owner.firstSequence_ = index;
}

void SequenceScheduler::Unlink(uint32_t index) {
    Slot& slot = slots_.At(index);
    if (slot.ownerPrev != NONE) {
        slots_.At(slot.ownerPrev).ownerNext = slot.ownerNext;
    } else if (slot.owner != nullptr) {
        slot.owner->firstSequence_ = slot.ownerNext;
    }
    if (slot.ownerNext != NONE) slots_.At(slot.ownerNext).ownerPrev = slot.ownerPrev;
    slot.ownerPrev = NONE;
    slot.ownerNext = NONE;
}

bool SequenceScheduler::WaitSatisfied(const Slot& slot, uint64_t frame, uint64_t step, double time) const {
    const SequenceWait& wait = slot.coroutine.promise().wait;
    switch (wait.kind) {
        case WaitKind::NextFrame:
            return slot.waitFrame < frame;
        case WaitKind::Seconds:
            // Even a zero-second wait lasts until a later frame. Ten summed steps of 0.1 give
            // 0.9999999999999999, which misses a one-second wait without the slack.
            return slot.waitFrame < frame && time + TIME_SLACK >= slot.waitUntil;
        case WaitKind::Sequence:
        case WaitKind::Tween:
        case WaitKind::SceneLoad:
            return !IsPending(wait.kind, wait.target);
        case WaitKind::NextPhysicsStep:
            return slot.waitStep < step;
        case WaitKind::Condition:
            // The target is a pointer to the condition, which must stay alive for as long as the
            // wait does.
            return slot.waitFrame < frame && reinterpret_cast<const SequenceCondition*>(wait.target)->Ready();
        case WaitKind::None:
            return false;
    }
    return false;
}

void SequenceScheduler::ResumePhysicsWaiters() {
    const uint64_t step = engine_.GetClock().PhysicsStepCount();
    ++passDepth_;
    // Fixed up front, so sequences started during this pass are not visited until the next.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const SequenceHandle handle = order_[i];
        if (!IsRunning(handle)) continue;
        const Slot& slot = slots_.At(handle.index);
        if (slot.resuming || slot.coroutine.promise().wait.kind != WaitKind::NextPhysicsStep) continue;
        // A wait begun at step count 7 ends when the count reaches 8.
        if (slot.waitStep < step) Resume(handle.index);
    }
    // Entries move only when the outermost pass ends, since outer loops still index order_.
    if (--passDepth_ == 0) CompactOrder();
}

void SequenceScheduler::ResumeFrameWaiters() {
    const Clock& clock = engine_.GetClock();
    const uint64_t frame = clock.FrameCount();
    const uint64_t step = clock.PhysicsStepCount();
    const double time = clock.FrameTime();
    ++passDepth_;
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const SequenceHandle handle = order_[i];
        if (!IsRunning(handle)) continue;
        const Slot& slot = slots_.At(handle.index);
        if (slot.resuming || slot.coroutine.promise().wait.kind == WaitKind::NextPhysicsStep) continue;
        if (WaitSatisfied(slot, frame, step, time)) Resume(handle.index);
    }
    if (--passDepth_ == 0) CompactOrder();
}

void SequenceScheduler::CompactOrder() {
    if (!orderHasStale_) return;
    orderHasStale_ = false;
    size_t write = 0;
    for (const SequenceHandle& handle : order_) {
        // Survivors slide forward in place and keep their start order: A, stale, C becomes A, C.
        if (IsRunning(handle)) order_[write++] = handle;
    }
    order_.resize(write);
}

}  // namespace engine
