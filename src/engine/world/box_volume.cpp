/*
 * Mirrors a component's box into the physics world for as long as it is active. The setters store
 * their value and pass it on only while a volume exists; OnActivated hands over whatever was
 * stored before. The volume hangs on the body FindBody picks, and RefreshBody moves it when that
 * choice changes. Deactivation and destruction both end in Release.
 */
#include "engine/world/box_volume.h"

#include "engine/scene/scene_object.h"
#include "engine/world/physics_body.h"

namespace engine {
namespace {

// The nearest body at or above the object that is in the physics world.
BodyId FindBody(const SceneObject& object) {
    for (const SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        for (int i = 0; i < at->ComponentCount(); ++i) {
            auto* body = at->ComponentAt(i).As<PhysicsBody>();
            // A body without an id is passed over and the climb goes on, so an ancestor further up
            // can still be chosen.
            if (body != nullptr && !body->Id().IsNull()) return body->Id();
        }
    }
    // The null id means no body, which leaves the volume static.
    return {};
}

}  // namespace

void BoxVolume::SetCenter(glm::vec3 center) {
    center_ = center;
    // A non-null id_ is taken as proof that the world is joined, so Get() is not checked.
    if (!id_.IsNull()) world_.Get()->Physics().SetBox(id_, center_, size_);
}

void BoxVolume::SetSize(glm::vec3 size) {
    size_ = size;
    if (!id_.IsNull()) world_.Get()->Physics().SetBox(id_, center_, size_);
}

void BoxVolume::SetTrigger(bool trigger) {
    trigger_ = trigger;
    if (!id_.IsNull()) world_.Get()->Physics().SetTrigger(id_, trigger_);
}

void BoxVolume::SetIgnoredLayers(std::uint32_t layers) {
    ignoredLayers_ = layers;
    if (!id_.IsNull()) world_.Get()->Physics().SetIgnoredLayers(id_, ignoredLayers_);
}

PhysicsBody* BoxVolume::AttachedBody() const {
    WorldContext* context = world_.Get();
    return context == nullptr ? nullptr : context->BodyOf(body_);
}

void BoxVolume::OnActivated() {
    WorldContext& context = world_.Join(GetEngine());
    const Transform& transform = GetTransform();
    VolumeDesc desc;
    desc.center = center_;
    desc.size = size_;
    desc.trigger = trigger_;
    desc.ignoredLayers = ignoredLayers_;
    desc.layer = layer_ = Object().Layer();
    desc.user = PackHandle(HandleIdOf());
    desc.body = body_ = FindBody(Object());
    desc.position = transform.WorldPosition();
    desc.rotation = transform.WorldRotation();
    desc.scale = transform.WorldScale();
    id_ = context.Physics().CreateVolume(desc);
    // Release tests slot_ the same way, which keeps Add with Remove and Watch with Unwatch in
    // pairs.
    if (slot_ < 0) {
        context.Volumes().Add(*this, slot_);
        GetTransform().Watch();
    }
    context.ReserveSyncRoom();
}

void BoxVolume::OnDeactivated() {
    Release();
}

void BoxVolume::OnDestroyed() {
    Release();
}

void BoxVolume::RefreshBody() {
    if (id_.IsNull()) return;
    const BodyId body = FindBody(Object());
    // With the body unchanged, its offset to the volume is kept rather than taken anew.
    if (body == body_) return;
    PhysicsWorld& physics = world_.Get()->Physics();
    // The offset on the new body is taken from the current transforms.
    const Transform& transform = GetTransform();
    physics.SetTransform(id_, transform.WorldPosition(), transform.WorldRotation(), transform.WorldScale());
    physics.SetBody(id_, body);
    body_ = body;
}

void BoxVolume::Release() {
    WorldContext* context = world_.Get();
    if (context == nullptr) return;
    if (slot_ >= 0) {
        context->Volumes().Remove(slot_);
        GetTransform().Unwatch();
    }
    if (!id_.IsNull()) context->Physics().RemoveVolume(id_);
    // Clearing the id turns the setters back to storing only, and keeps a later Release from
    // removing the volume twice.
    id_ = {};
    body_ = {};
}

}  // namespace engine
