#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/physics/physics_types.h"

namespace engine {

// The game's physics: box volumes, bodies, trigger reports and ray casts on top of Bullet.
//
// It knows plain ids and world transforms only. The caller pushes every object's world transform
// before a step (unchanged values cost a comparison), calls Step, then reads the poses of the bodies
// the simulation moved (MovedBodies) and delivers TriggerEvents.
//
// Every call taking a stale or null id is a no-op that returns a neutral value (false, nullopt,
// zero): objects and their parts are destroyed in whatever order the scene tears them down.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void SetGravity(glm::vec3 gravity);
    glm::vec3 Gravity() const;

    [[nodiscard]] VolumeId CreateVolume(const VolumeDesc& desc);
    // Removing a volume that overlaps something reports Exit for each such pair after the next step.
    void RemoveVolume(VolumeId id);
    bool Contains(VolumeId id) const;

    // World transform of the volume's object. The scale resizes the box (its absolute value is used).
    // For a volume of a body this also sets where it sits on the body, taken against the body's
    // pose as of the next step.
    void SetTransform(VolumeId id, glm::vec3 position, glm::quat rotation, glm::vec3 scale);
    // Attaches the volume to a body (its offset from the body is taken from the current transforms)
    // or, with a null body, makes it static.
    void SetBody(VolumeId id, BodyId body);
    void SetBox(VolumeId id, glm::vec3 center, glm::vec3 size);
    void SetTrigger(VolumeId id, bool trigger);
    void SetLayer(VolumeId id, int layer);
    // See VolumeDesc::ignoredLayers.
    void SetIgnoredLayers(VolumeId id, std::uint32_t layers);
    void SetUser(VolumeId id, std::uint64_t user);
    std::optional<VolumeDesc> Describe(VolumeId id) const;

    [[nodiscard]] BodyId CreateBody(const BodyDesc& desc);
    // The body's volumes stay where they are as static volumes.
    void RemoveBody(BodyId id);
    bool Contains(BodyId id) const;

    // World pose of the body's object. A driven body follows it; a simulated body is teleported
    // (keeping its velocity) when the pose differs from the one it has.
    void SetTransform(BodyId id, glm::vec3 position, glm::quat rotation);
    std::optional<Pose> GetPose(BodyId id) const;

    void SetMass(BodyId id, float mass);
    void SetUseGravity(BodyId id, bool useGravity);
    void SetKinematic(BodyId id, bool kinematic);
    void SetAllowSleep(BodyId id, bool allowSleep);
    // Freezing every axis turns the body into a driven one; lifting any freeze releases it.
    void SetConstraints(BodyId id, Constraints constraints);
    Constraints GetConstraints(BodyId id) const;
    // Driven bodies (kinematic, or every axis frozen) are moved by the caller only.
    bool IsDriven(BodyId id) const;
    bool IsSleeping(BodyId id) const;
    void WakeUp(BodyId id);
    // Stops a simulated body and puts it to sleep at once, as Bullet does after a long rest: it stays
    // in the world, untouched by the step, until a body landing on it (or the caller) wakes it.
    void Sleep(BodyId id);
    // Lets a simulated body fall asleep as soon as it and every body touching it are slow, instead
    // of after Bullet's two seconds of rest: a heap sleeps as one, and a body still moving is not
    // stopped.
    void LetSleep(BodyId id);

    // Lets a simulated body pause while no viewpoint can see it: once it and every body it may be
    // touching are out of every viewpoint's sight, they stop where they are, as a sleeping heap
    // does, keeping their velocities, and go on from there in the first step any of them could be
    // seen. A body landing on a paused one wakes it as it would a sleeping one, from rest. Nothing
    // pauses while there is no viewpoint.
    void SetPauseUnseen(BodyId id, bool pauseUnseen);
    bool IsPaused(BodyId id) const;
    // Where the world is seen from for the next steps (copied); every place a camera draws from.
    void SetViewpoints(std::span<const Viewpoint> viewpoints);

    void SetVelocity(BodyId id, glm::vec3 velocity);
    glm::vec3 GetVelocity(BodyId id) const;
    void SetAngularVelocity(BodyId id, glm::vec3 angularVelocity);
    glm::vec3 GetAngularVelocity(BodyId id) const;
    // Instant changes of momentum; ignored while the body is driven.
    void AddImpulse(BodyId id, glm::vec3 impulse);
    void AddTorqueImpulse(BodyId id, glm::vec3 torqueImpulse);

    // One Bullet step of exactly dt seconds (dt must be positive), then the trigger pass.
    void Step(float dt);
    // The last step's reports: for every overlapping pair with a trigger and a body on either side,
    // Enter on its first step, Stay on every later one, Exit on the first step it no longer overlaps
    // (or no longer qualifies, or lost a volume). Boxes that merely touch do not overlap.
    const std::vector<TriggerEvent>& TriggerEvents() const;
    // Simulated bodies whose pose changed in the last step, in a stable order.
    std::span<const BodyId> MovedBodies() const;

    // Closest volume on a layer of the mask hit by the ray from origin along direction within
    // maxDistance. Triggers are hit unless told to ignore them. A ray starting inside a box does not
    // hit that box.
    std::optional<RayHit> RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  std::uint32_t layerMask, RayTriggers triggers = RayTriggers::Hit);

    std::size_t VolumeCount() const;
    std::size_t BodyCount() const;

    struct Impl;  // internal, shared by the physics sources

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
