#pragma once

#include <compare>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Handle of a box volume. Index 0 is never used, so a default-constructed id is null; the generation
// makes a handle to a removed volume detectably stale even after its slot is reused.
struct VolumeId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsNull() const { return index == 0; }
    auto operator<=>(const VolumeId&) const = default;
};

// Handle of a body; same rules as VolumeId.
struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsNull() const { return index == 0; }
    auto operator<=>(const BodyId&) const = default;
};

// Freeze flags of a body, on world axes.
enum class Constraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr Constraints operator|(Constraints a, Constraints b) {
    return static_cast<Constraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr Constraints operator&(Constraints a, Constraints b) {
    return static_cast<Constraints>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr Constraints operator~(Constraints a) {
    return static_cast<Constraints>(~static_cast<std::uint8_t>(a) &
                                    static_cast<std::uint8_t>(Constraints::FreezeAll));
}
constexpr bool HasAll(Constraints set, Constraints flags) {
    return (set & flags) == flags;
}

// A rigid placement in world space.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// What a box volume is made of. The box sits in its object's local frame: its centre and size are
// multiplied by the object's world scale, then rotated and placed by the object's world pose.
struct VolumeDesc {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool trigger = false;
    int layer = 0;  // 0..31
    // For a trigger: volumes on these layers are never reported with it, and the pair is not even
    // kept by the broadphase (a tile's trigger and the blocks of the wall standing on it).
    std::uint32_t ignoredLayers = 0;
    std::uint64_t user = 0;
    BodyId body;  // null: a static volume, placed by the caller every step

    // The object's world transform at creation.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// What a body is made of. A body is driven by the caller's transform while it is kinematic or has
// every constraint frozen; otherwise the simulation moves it and the caller reads its pose back.
struct BodyDesc {
    float mass = 1.0f;
    bool useGravity = true;
    bool kinematic = false;
    bool allowSleep = true;
    // See PhysicsWorld::SetPauseUnseen.
    bool pauseUnseen = false;
    Constraints constraints = Constraints::None;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;

    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
};

// A place the world is seen from, as far as pausing unseen bodies goes: nothing behind the plane
// through `position` across `forward`, and nothing further than `reach`, is drawn from it.
struct Viewpoint {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};  // unit length
    float reach = 0.0f;
};

enum class TriggerEventKind : std::uint8_t { Enter, Stay, Exit };

// One trigger report of a step. Volume A is always a trigger; when both are triggers, A is the one
// with the smaller slot index. The binding delivers it to both sides.
struct TriggerEvent {
    TriggerEventKind kind = TriggerEventKind::Enter;
    std::uint64_t userA = 0;
    std::uint64_t userB = 0;
    VolumeId volumeA;
    VolumeId volumeB;
};

enum class RayTriggers : std::uint8_t { Hit, Ignore };

// The closest hit of a ray cast.
struct RayHit {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    std::uint64_t user = 0;
    VolumeId volume;
};

constexpr std::uint32_t LayerBit(int layer) {
    return 1u << layer;
}
constexpr std::uint32_t ALL_LAYERS = 0xffffffffu;

}  // namespace engine
