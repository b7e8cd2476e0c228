#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class SceneObject;

// Place of a scene object in its parent's space, and its position in the hierarchy. Children are
// kept in sibling order (the UI draws and hit-tests in that order). World values are cached and
// recomputed when the object or an ancestor moves.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return owner_; }

    // Hierarchy. A null parent makes the object a root of its scene; worldPositionStays keeps its
    // world position, rotation and scale instead of its local ones.
    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    // Child by name, or a path of names separated by '/'; nullptr when absent.
    Transform* Find(std::string_view path) const;
    Transform& Root();

    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);
    // Degrees, each in [0, 360).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 WorldPosition() const;
    glm::quat WorldRotation() const;
    // World scale as far as a rotated, non-uniformly scaled parent chain allows (exact otherwise).
    glm::vec3 WorldScale() const;
    void SetWorldPosition(const glm::vec3& position);
    void SetWorldRotation(const glm::quat& rotation);
    void SetWorldScale(const glm::vec3& scale);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    const glm::mat4& LocalToWorld() const;
    // Kept until the object or an ancestor moves: the physics writes many bodies under one parent.
    const glm::mat4& WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    // Rotation only: no scale, no translation.
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    // Set whenever this object or an ancestor moves; the physics binding clears it after syncing.
    bool HasChanged() const { return hasChanged_; }
    void ClearChanged() { hasChanged_ = false; }

    // Watched transforms (those of physics volumes and bodies) join a process-wide queue when they
    // are marked changed or their object changes layer, so that the physics sync visits only those
    // instead of every volume of the level. Watch and Unwatch pair up per watcher.
    void Watch();
    void Unwatch();
    // Called when the object's layer changes.
    void NoteLayerChange() { Enqueue(); }
    // The queue; a reader takes the entries it handles out with TakeQueued.
    static const std::vector<Transform*>& Queued() { return Queue(); }
    // Removes every queued transform for which `take` returns true (each is then unqueued).
    template <class F>
    static void TakeQueued(F&& take);

private:
    friend class SceneObject;

    void MarkDirty();
    void UpdateWorld() const;
    void Enqueue() {
        if (watchers_ == 0 || queued_) return;
        queued_ = true;
        Queue().push_back(this);
    }
    static std::vector<Transform*>& Queue();

    SceneObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 localToWorld_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::mat4 worldToLocal_{1.0f};
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;
    bool hasChanged_ = true;
    bool queued_ = false;
    std::uint16_t watchers_ = 0;
};

template <class F>
void Transform::TakeQueued(F&& take) {
    std::vector<Transform*>& queue = Queue();
    std::size_t kept = 0;
    for (Transform* transform : queue) {
        if (take(*transform)) {
            transform->queued_ = false;
        } else {
            queue[kept++] = transform;
        }
    }
    queue.resize(kept);
}

}  // namespace engine
