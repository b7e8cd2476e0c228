/*
 * Animates transforms and component values over time. Each factory call fills a slot with a target
 * id, an end value and a duration, and returns a Tween whose chained setters adjust that slot.
 * Update walks the slots in creation order: it counts down the delay, captures the start value,
 * writes the eased value, and at the end frees the slot and runs its callback. Targets are looked
 * up by id at each step, so a tween whose target is gone ends without a callback. The kill methods
 * end tweens early.
 */
#include "engine/anim/tween_system.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/base/random.h"
#include "engine/engine.h"
#include "engine/math/rotation.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// Summed frame times land a hair short of a duration; count that as the end.
constexpr float END_SLACK = 1e-5f;

// Looked up afresh on each use and never stored, because the object may be destroyed between two
// frames.
Transform* TransformOf(HandleId id) {
    SceneObject* object = Handle<SceneObject>::FromId(id).Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

glm::vec3 RandomDirection(bool planar) {
    glm::vec3 direction = Random::InsideUnitSphere();
    if (planar) direction.z = 0.0f;
    // A vector this short has no usable direction, and normalizing a zero one would divide by
    // zero. Dropping z can cause that even when the random point was far from the centre.
    if (glm::length(direction) < 1e-3f) direction = planar ? glm::vec3(1.0f, 0.0f, 0.0f) : UP;
    return glm::normalize(direction);
}

// Turns direction by up to maxDegrees either way about an axis across it.
glm::vec3 Deviate(const glm::vec3& direction, float maxDegrees, bool planar) {
    const float degrees = Random::Range(-maxDegrees, maxDegrees);
    // Turning about z keeps a planar direction in its plane. Otherwise the cross product gives an
    // axis perpendicular to the direction.
    glm::vec3 axis = planar ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::cross(direction, Random::InsideUnitSphere());
    // The cross product vanishes when the random vector is nearly parallel to the direction. UP
    // replaces it, or RIGHT when the direction itself is close to vertical.
    if (glm::length(axis) < 1e-4f) axis = glm::cross(direction, std::abs(direction.y) < 0.9f ? UP : RIGHT);
    return glm::normalize(AngleAxis(degrees, axis) * direction);
}

}  // namespace

// Like the other setters, it resolves the handle on each call, so using a Tween whose slot has
// been freed changes nothing.
Tween& Tween::SetEase(Ease ease) {
    if (TweenSystem::Slot* slot = system_->Resolve(handle_)) slot->ease = ease;
    return *this;
}

// Negative delays count as zero. Set on a tween that is already running, the delay pauses it,
// since Update checks the delay before it adds elapsed time.
Tween& Tween::SetDelay(float seconds) {
    if (TweenSystem::Slot* slot = system_->Resolve(handle_)) slot->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenSystem::Slot* slot = system_->Resolve(handle_)) slot->onComplete = std::move(callback);
    return *this;
}

// Read only in Capture, so it must be set before the tween starts. Shakes ignore it.
Tween& Tween::SetRelative(bool relative) {
    if (TweenSystem::Slot* slot = system_->Resolve(handle_)) slot->relative = relative;
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (TweenSystem::Slot* slot = system_->Resolve(handle_)) slot->ignoreTimeScale = ignore;
    return *this;
}

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {}

TweenSystem::~TweenSystem() = default;

// Registers the tween in the slot table, in order_, which fixes the update sequence, and in
// active_, which Free lowers again. The caller fills in the end value through slot. Nothing is
// read from the target yet; that waits for Capture.
Tween TweenSystem::Make(Property property, HandleId target, float duration, Slot*& slot) {
    const TweenHandle handle = slots_.Add(Slot{});
    Slot& fresh = slots_.At(handle.index);
    fresh.property = property;
    fresh.target = target;
    // A duration of zero is allowed: the tween jumps to its end value in the first update after
    // its delay.
    fresh.duration = std::max(duration, 0.0f);
    slot = &fresh;
    order_.push_back(handle);
    ++active_;
    return Tween(*this, handle);
}

Tween TweenSystem::LocalMove(Transform& target, const glm::vec3& to, float duration) {
    Slot* slot = nullptr;
    Tween tween = Make(Property::LocalPosition, target.Object().HandleIdOf(), duration, slot);
    slot->to = glm::vec4(to, 0.0f);
    return tween;
}

Tween TweenSystem::Move(Transform& target, const glm::vec3& to, float duration) {
    Slot* slot = nullptr;
    Tween tween = Make(Property::WorldPosition, target.Object().HandleIdOf(), duration, slot);
    slot->to = glm::vec4(to, 0.0f);
    return tween;
}

Tween TweenSystem::LocalMoveAxis(Transform& target, int axis, float to, float duration) {
    assert(axis >= 0 && axis < 3 && "axis is 0, 1 or 2");
    Slot* slot = nullptr;
    Tween tween = Make(Property::LocalAxis, target.Object().HandleIdOf(), duration, slot);
    slot->axis = static_cast<uint8_t>(axis);
    // One-axis tweens keep their number in x, whichever axis they drive; Capture and Apply read it
    // from there.
    slot->to.x = to;
    return tween;
}

Tween TweenSystem::MoveAxis(Transform& target, int axis, float to, float duration) {
    assert(axis >= 0 && axis < 3 && "axis is 0, 1 or 2");
    Slot* slot = nullptr;
    Tween tween = Make(Property::WorldAxis, target.Object().HandleIdOf(), duration, slot);
    slot->axis = static_cast<uint8_t>(axis);
    slot->to.x = to;
    return tween;
}

Tween TweenSystem::LocalRotate(Transform& target, const glm::vec3& eulerDegrees, float duration,
                               RotateMode mode) {
    Slot* slot = nullptr;
    // Beyond360 interpolates the angles themselves, so going from 0 to 720 degrees makes two full
    // turns. As a quaternion 720 degrees is the same as no turn, and the other mode would not
    // move.
    if (mode == RotateMode::Beyond360) {
        Tween tween = Make(Property::LocalEuler, target.Object().HandleIdOf(), duration, slot);
        slot->to = glm::vec4(eulerDegrees, 0.0f);
        return tween;
    }
    Tween tween = Make(Property::LocalRotation, target.Object().HandleIdOf(), duration, slot);
    slot->toRotation = EulerToQuat(eulerDegrees);
    return tween;
}

Tween TweenSystem::Rotate(Transform& target, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
    Slot* slot = nullptr;
    if (mode == RotateMode::Beyond360) {
        Tween tween = Make(Property::WorldEuler, target.Object().HandleIdOf(), duration, slot);
        slot->to = glm::vec4(eulerDegrees, 0.0f);
        return tween;
    }
    Tween tween = Make(Property::WorldRotation, target.Object().HandleIdOf(), duration, slot);
    slot->toRotation = EulerToQuat(eulerDegrees);
    return tween;
}

Tween TweenSystem::LocalRotate(Transform& target, const glm::quat& to, float duration) {
    Slot* slot = nullptr;
    Tween tween = Make(Property::LocalRotation, target.Object().HandleIdOf(), duration, slot);
    // Interpolating between rotations needs unit quaternions, and the caller's may have another
    // length.
    slot->toRotation = glm::normalize(to);
    return tween;
}

Tween TweenSystem::Scale(Transform& target, const glm::vec3& to, float duration) {
    Slot* slot = nullptr;
    Tween tween = Make(Property::LocalScale, target.Object().HandleIdOf(), duration, slot);
    slot->to = glm::vec4(to, 0.0f);
    return tween;
}

Tween TweenSystem::ScaleAxis(Transform& target, int axis, float to, float duration) {
    assert(axis >= 0 && axis < 3 && "axis is 0, 1 or 2");
    Slot* slot = nullptr;
    Tween tween = Make(Property::ScaleAxis, target.Object().HandleIdOf(), duration, slot);
    slot->axis = static_cast<uint8_t>(axis);
    slot->to.x = to;
    return tween;
}

Tween TweenSystem::ShakeLocalPosition(Transform& target, float duration, const glm::vec3& strength,
                                      int vibrato, float randomness, bool snapping, bool fadeOut) {
    Slot* slot = nullptr;
    Tween tween = Make(Property::Shake, target.Object().HandleIdOf(), duration, slot);
    slot->strength = strength;
    // Both values are limited here, so Capture and NextShakePoint can use them unchecked.
    slot->vibrato = std::max(vibrato, 1);
    slot->randomness = std::clamp(randomness, 0.0f, 180.0f);
    slot->snapping = snapping;
    slot->fadeOut = fadeOut;
    // Apply drives a shake by raw progress, so choosing another easing does not alter its motion.
    slot->ease = Ease::Linear;
    return tween;
}

Tween TweenSystem::MakeCustom(Component& owner, RawFunction get, RawFunction set, GetThunk getThunk,
                              SetThunk setThunk, const glm::vec4& to, float duration) {
    Slot* slot = nullptr;
    // The target is the component's own id, not that of its object, so custom slots must be
    // resolved as a Component throughout.
    Tween tween = Make(Property::Custom, owner.HandleIdOf(), duration, slot);
    // The raw functions are called only through their thunks, which take the owner and exchange
    // values as a vec4. Each function must be stored with its matching thunk.
    slot->getter = get;
    slot->setter = set;
    slot->getThunk = getThunk;
    slot->setThunk = setThunk;
    slot->to = to;
    return tween;
}

TweenSystem::Slot* TweenSystem::Resolve(TweenHandle handle) {
    return slots_.Get(handle);
}

bool TweenSystem::IsActive(TweenHandle handle) const {
    return slots_.Get(handle) != nullptr;
}

// Reads the start value and turns relative ends into absolute ones. It must run once per tween, as
// a second run would add the start value again. False means the target is gone.
bool TweenSystem::Capture(Slot& slot) {
    if (slot.property == Property::Custom) {
        Component* owner = Handle<Component>::FromId(slot.target).Get();
        if (owner == nullptr) return false;
        slot.from = slot.getThunk(slot.getter, *owner);
        // With a start of 3 and a relative end of 2, the tween runs from 3 to 5.
        if (slot.relative) slot.to += slot.from;
        return true;
    }
    Transform* transform = TransformOf(slot.target);
    if (transform == nullptr) return false;
    switch (slot.property) {
        case Property::LocalPosition:
        case Property::Shake:
            slot.from = glm::vec4(transform->LocalPosition(), 0.0f);
            break;
        case Property::WorldPosition:
            slot.from = glm::vec4(transform->WorldPosition(), 0.0f);
            break;
        case Property::LocalAxis:
            slot.from.x = transform->LocalPosition()[slot.axis];
            break;
        case Property::WorldAxis:
            slot.from.x = transform->WorldPosition()[slot.axis];
            break;
        case Property::LocalRotation:
            slot.fromRotation = transform->LocalRotation();
            // With the offset on the right it is applied first, so it turns the object about its
            // own axes.
            if (slot.relative) slot.toRotation = slot.fromRotation * slot.toRotation;
            break;
        case Property::WorldRotation:
            slot.fromRotation = transform->WorldRotation();
            if (slot.relative) slot.toRotation = slot.fromRotation * slot.toRotation;
            break;
        case Property::LocalEuler:
            slot.from = glm::vec4(transform->LocalEulerAngles(), 0.0f);
            break;
        case Property::WorldEuler:
            slot.from = glm::vec4(transform->EulerAngles(), 0.0f);
            break;
        case Property::LocalScale:
            slot.from = glm::vec4(transform->LocalScale(), 0.0f);
            break;
        case Property::ScaleAxis:
            slot.from.x = transform->LocalScale()[slot.axis];
            break;
        case Property::Custom:
            break;
    }
    if (slot.property == Property::Shake) {
        const bool planar = slot.strength.z == 0.0f;
        // The number of straight legs: a vibrato of 10 over 0.5 s gives 5. At least two are
        // needed, one out and one back.
        slot.segments = std::max(2, static_cast<int>(static_cast<float>(slot.vibrato) * slot.duration));
        slot.segment = 0;
        slot.shakeFrom = glm::vec3(0.0f);
        slot.shakeDirection = RandomDirection(planar);
        // The first point lies along the random direction as drawn; later ones are derived from
        // the point before.
        slot.shakeTo = NextShakePoint(slot, 1);
    } else if (slot.relative && slot.property != Property::LocalRotation &&
               slot.property != Property::WorldRotation) {
        // Rotations are left out because they were combined by multiplication above.
        slot.to += slot.from;
    }
    return true;
}

// Gives the offset at the end of leg `index`. Calls must come in rising order, since each turns
// the direction left by the one before.
glm::vec3 TweenSystem::NextShakePoint(Slot& slot, int index) {
    // The last leg ends at zero offset, which brings the object back to where it started.
    if (index >= slot.segments) return glm::vec3(0.0f);
    if (index > 1)
        slot.shakeDirection = Deviate(-slot.shakeDirection, slot.randomness, slot.strength.z == 0.0f);
    // With 5 legs the strength falls to 0.8, 0.6, 0.4 and 0.2 at the four outer points.
    const float fade =
        slot.fadeOut ? static_cast<float>(slot.segments - index) / static_cast<float>(slot.segments) : 1.0f;
    glm::vec3 point = slot.shakeDirection * slot.strength * fade;
    // Only the end points of the legs are rounded; positions between them are still interpolated.
    if (slot.snapping) point = glm::round(point);
    return point;
}

// Writes the value for this progress to the target. False means the target is gone, and callers
// then free the slot without running the callback.
bool TweenSystem::Apply(Slot& slot, float progress) {
    const float eased = Evaluate(slot.ease, progress);
    if (slot.property == Property::Custom) {
        Component* owner = Handle<Component>::FromId(slot.target).Get();
        if (owner == nullptr) return false;
        // The mix also works outside 0 to 1, so the back curves carry the value past its ends.
        slot.setThunk(slot.setter, *owner, glm::mix(slot.from, slot.to, eased));
        return true;
    }
    Transform* transform = TransformOf(slot.target);
    if (transform == nullptr) return false;
    const glm::vec3 from(slot.from);
    const glm::vec3 to(slot.to);
    switch (slot.property) {
        case Property::LocalPosition:
            transform->SetLocalPosition(glm::mix(from, to, eased));
            break;
        case Property::WorldPosition:
            transform->SetWorldPosition(glm::mix(from, to, eased));
            break;
        case Property::LocalAxis: {
            // The position is read again each time and only one component replaced, so tweens on
            // other axes of the same object can run side by side.
            glm::vec3 position = transform->LocalPosition();
            position[slot.axis] = glm::mix(slot.from.x, slot.to.x, eased);
            transform->SetLocalPosition(position);
            break;
        }
        case Property::WorldAxis: {
            glm::vec3 position = transform->WorldPosition();
            position[slot.axis] = glm::mix(slot.from.x, slot.to.x, eased);
            transform->SetWorldPosition(position);
            break;
        }
        case Property::LocalRotation:
            transform->SetLocalRotation(SlerpShortest(slot.fromRotation, slot.toRotation, eased));
            break;
        case Property::WorldRotation:
            transform->SetWorldRotation(SlerpShortest(slot.fromRotation, slot.toRotation, eased));
            break;
        case Property::LocalEuler:
            // The angles are mixed before the conversion, which is what lets the turn exceed 360
            // degrees.
            transform->SetLocalRotation(EulerToQuat(glm::mix(from, to, eased)));
            break;
        case Property::WorldEuler:
            transform->SetWorldRotation(EulerToQuat(glm::mix(from, to, eased)));
            break;
        case Property::LocalScale:
            transform->SetLocalScale(glm::mix(from, to, eased));
            break;
        case Property::ScaleAxis: {
            glm::vec3 scale = transform->LocalScale();
            scale[slot.axis] = glm::mix(slot.from.x, slot.to.x, eased);
            transform->SetLocalScale(scale);
            break;
        }
        case Property::Shake: {
            const float position = progress * static_cast<float>(slot.segments);
            // With 5 legs, progress 0.5 gives position 2.5: leg 2, halfway along. At progress 1
            // the position is 5, one past the last leg, so it is held at 4.
            const int segment = std::min(static_cast<int>(position), slot.segments - 1);
            // A long frame may cross several legs. Each point is still generated in turn, because
            // its direction depends on the one before.
            while (slot.segment < segment) {
                ++slot.segment;
                slot.shakeFrom = slot.shakeTo;
                slot.shakeTo = NextShakePoint(slot, slot.segment + 1);
            }
            const float within = std::clamp(position - static_cast<float>(segment), 0.0f, 1.0f);
            const glm::vec3 offset =
                progress >= 1.0f ? glm::vec3(0.0f) : glm::mix(slot.shakeFrom, slot.shakeTo, within);
            // Written relative to the captured start, so other changes to the local position
            // during the shake are overwritten.
            transform->SetLocalPosition(from + offset);
            break;
        }
        case Property::Custom:
            break;
    }
    return true;
}

// The count drops only if a live slot was removed, so freeing an empty index is harmless. The
// handle stays in order_ until Update compacts it.
void TweenSystem::Free(uint32_t index) {
    // The slot goes at once, and with it the callback's captures.
    if (slots_.RemoveAt(index)) --active_;
}

void TweenSystem::Complete(uint32_t index) {
    // Apply runs a custom setter, which may have killed this very tween.
    if (!slots_.Alive(index)) return;
    // The callback is moved out and the slot freed before the call, so the callback finds its own
    // tween gone and can start a new one on the same target.
    std::function<void()> callback = std::move(slots_.At(index).onComplete);
    Free(index);
    if (callback) engine_.Guard("tween completion", nullptr, callback);
}

void TweenSystem::Update(float deltaTime, float unscaledDeltaTime) {
    // Tweens made during this pass (by completion callbacks) start with the next one.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const TweenHandle handle = order_[i];
        // Skips tweens that were killed since the last compaction, including those killed earlier
        // in this pass.
        if (!IsActive(handle)) continue;
        Slot& slot = slots_.At(handle.index);
        float step = slot.ignoreTimeScale ? unscaledDeltaTime : deltaTime;
        if (slot.delay > 0.0f) {
            slot.delay -= step;
            if (slot.delay > 0.0f) continue;
            // Time left over from the delay counts towards the motion: a delay of 0.10 s and a
            // step of 0.16 s start the tween 0.06 s in.
            step = -slot.delay;
            slot.delay = 0.0f;
        }
        if (!slot.started) {
            // Done after the delay, so the tween starts from where the target is now, not from
            // where it was when the tween was made.
            if (!Capture(slot)) {
                Free(handle.index);
                continue;
            }
            slot.started = true;
        }
        slot.elapsed += step;
        // A duration of zero or less is done at once, which also keeps the next line from dividing
        // by zero. With the slack, 0.499995 s counts as the end of a 0.5 s tween.
        const bool done = slot.duration <= 0.0f || slot.elapsed >= slot.duration - END_SLACK;
        const float progress = done ? 1.0f : slot.elapsed / slot.duration;
        if (!Apply(slots_.At(handle.index), progress)) {
            Free(handle.index);
            continue;
        }
        if (done) Complete(handle.index);
    }
    // Closes the gaps left by ended tweens while keeping creation order. Tweens added during the
    // pass are kept too, as this loop covers the whole list.
    size_t write = 0;
    for (const TweenHandle& handle : order_) {
        if (IsActive(handle)) order_[write++] = handle;
    }
    order_.resize(write);
}

// Without `complete` the target stays where it is and no callback runs. With it the target jumps
// to the end value and the callback runs, even if the delay had not passed.
void TweenSystem::Kill(TweenHandle handle, bool complete) {
    Slot* slot = Resolve(handle);
    if (slot == nullptr) return;
    if (!complete) {
        Free(handle.index);
        return;
    }
    // A tween that has not started is captured first, because a relative end is not absolute until
    // then. If the target is gone, the slot is just freed.
    if ((slot->started || Capture(*slot)) && Apply(*slot, 1.0f)) {
        Complete(handle.index);
    } else {
        Free(handle.index);
    }
}

// Ends the tweens of the object's transform and those of components on it, without moving anything
// to its end value or running callbacks.
void TweenSystem::KillTweensOf(const SceneObject& object) {
    const HandleId objectId = object.HandleIdOf();
    for (uint32_t index = 1; index < slots_.EndIndex(); ++index) {
        if (!slots_.Alive(index)) continue;
        Slot& slot = slots_.At(index);
        bool ofObject = slot.target == objectId && slot.property != Property::Custom;
        if (slot.property == Property::Custom) {
            const Component* owner = Handle<Component>::FromId(slot.target).Get();
            // A custom slot holds a component id, so it is matched through the component's object.
            // If the owner is already gone, the slot is left for Update to free.
            ofObject = owner != nullptr && &owner->Object() == &object;
        }
        if (ofObject) Free(index);
    }
}

// Frees each slot without running callbacks, then drops the handles, none of which is live any
// more.
void TweenSystem::KillAll() {
    for (uint32_t index = 1; index < slots_.EndIndex(); ++index) {
        Free(index);
    }
    order_.clear();
}

}  // namespace engine
