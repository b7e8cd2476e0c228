#include "engine/world/physics_stage.h"

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/world/box_volume.h"
#include "engine/world/camera_view.h"
#include "engine/world/physics_body.h"
#include "engine/world/world_context.h"

namespace engine {
namespace {

TriggerHook HookOf(TriggerEventKind kind) {
    switch (kind) {
        case TriggerEventKind::Enter:
            return TriggerHook::Enter;
        case TriggerEventKind::Stay:
            return TriggerHook::Stay;
        case TriggerEventKind::Exit:
            return TriggerHook::Exit;
    }
    return TriggerHook::Stay;
}

BoxVolume* VolumeOf(std::uint64_t user) {
    return Handle<BoxVolume>::FromId(UnpackHandle(user)).Get();
}

// To the volume's object and, when the volume is a child shape of a body, to the body's object.
void Deliver(BoxVolume& volume, TriggerHook hook, BoxVolume& other) {
    SceneObject& object = volume.Object();
    PhysicsBody* body = volume.AttachedBody();
    SceneObject* bodyObject = body != nullptr && &body->Object() != &object ? &body->Object() : nullptr;
    const Handle<SceneObject> bodyHandle =
        bodyObject != nullptr ? bodyObject->GetHandle() : Handle<SceneObject>();
    object.SendTrigger(hook, other);
    if (SceneObject* owner = bodyHandle.Get()) owner->SendTrigger(hook, other);
}

}  // namespace

PhysicsStage::PhysicsStage(Engine& engine) : context_(WorldContext::Acquire(engine)) {
    engine.AddStage(*this);
}

PhysicsStage::~PhysicsStage() {
    context_.Release();
}

void PhysicsStage::OnPhysicsWorldStep(Engine& /*engine*/, float fixedDeltaTime) {
    if (fixedDeltaTime <= 0.0f) return;
    context_.SyncTransforms();
    PhysicsWorld& physics = context_.Physics();
    viewpoints_.clear();
    for (const CameraView* camera : context_.Cameras().Items()) viewpoints_.push_back(camera->Sight());
    physics.SetViewpoints(viewpoints_);
    physics.Step(fixedDeltaTime);
    for (const BodyId id : physics.MovedBodies()) {
        PhysicsBody* body = context_.BodyOf(id);
        const std::optional<Pose> pose = physics.GetPose(id);
        if (body == nullptr || !pose) continue;
        Transform& transform = body->GetTransform();
        transform.SetWorldPosition(pose->position);
        transform.SetWorldRotation(pose->rotation);
        // The world already has this pose; pushing it back would teleport the body onto itself.
        transform.ClearChanged();
    }
}

void PhysicsStage::OnTriggerDispatch(Engine& engine) {
    const std::vector<TriggerEvent>& reported = context_.Physics().TriggerEvents();
    events_.assign(reported.begin(), reported.end());
    for (const TriggerEvent& event : events_) {
        const TriggerHook hook = HookOf(event.kind);
        // Each side is looked up again before its delivery: a handler may destroy or disable
        // the other side. A side that is gone gets nothing and is not passed on.
        engine.Guard("trigger dispatch", nullptr, [&] {
            BoxVolume* a = VolumeOf(event.userA);
            BoxVolume* b = VolumeOf(event.userB);
            if (a == nullptr || b == nullptr) return;
            Deliver(*a, hook, *b);
            a = VolumeOf(event.userA);
            b = VolumeOf(event.userB);
            if (a == nullptr || b == nullptr) return;
            Deliver(*b, hook, *a);
        });
    }
}

}  // namespace engine
