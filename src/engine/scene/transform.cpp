/*
 * Stores an object's local position, rotation and scale and derives its world placement from them
 * on demand. Setters, including the world-space ones, which first convert through the parent,
 * write local values and mark the subtree dirty; the next world read recomputes the matrix,
 * refreshing dirty ancestors on the way up. The hierarchy itself lives in the owning SceneObject,
 * so parent, child and sibling calls work on its lists. Changed transforms are also offered to a
 * queue shared by all transforms, for those being watched.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/rotation.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

Transform::~Transform() {
    // The queue holds raw pointers, so an entry left behind would dangle.
    if (queued_) std::erase(Queue(), this);
}

std::vector<Transform*>& Transform::Queue() {
    static std::vector<Transform*> queue;
    return queue;
}

void Transform::Watch() {
    ++watchers_;
    // A change from before the watch began is still owed to the watcher.
    if (hasChanged_) Enqueue();
}

void Transform::Unwatch() {
    assert(watchers_ > 0 && "a transform unwatched more often than watched");
    // Watches are counted, so each Watch needs its own Unwatch. The count stops at zero even where
    // assertions are off.
    if (watchers_ > 0) --watchers_;
}

Transform* Transform::Parent() const {
    return owner_.parent_ != nullptr ? &owner_.parent_->transform_ : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == Parent()) return;
    assert((parent == nullptr || (parent != this && !parent->IsChildOf(*this))) &&
           "a transform cannot become a child of itself or of its own descendant");
    // The world pose must be read before Reparent, because afterwards it would be computed against
    // the new parent.
    const glm::vec3 position = WorldPosition();
    const glm::quat rotation = WorldRotation();
    const glm::vec3 scale = WorldScale();
    // Without a new parent the object becomes a root of the scene it is already in.
    Scene* scene = parent != nullptr ? parent->owner_.GetScene() : owner_.GetScene();
    owner_.Reparent(parent != nullptr ? &parent->owner_ : nullptr, scene);
    // Take an object at world x = 12 moving from the root to an unrotated, unscaled parent at x =
    // 10. Keeping the world pose makes its local x 2; otherwise local x stays 12 and world x
    // becomes 22. The setters mark the subtree dirty themselves, so only the other branch does it
    // explicitly.
    if (worldPositionStays) {
        SetWorldRotation(rotation);
        SetWorldScale(scale);
        SetWorldPosition(position);
    } else {
        MarkDirty();
    }
}

int Transform::ChildCount() const {
    return owner_.ChildCount();
}

Transform& Transform::GetChild(int index) const {
    return owner_.Child(index).transform_;
}

int Transform::GetSiblingIndex() const {
    const auto& list = owner_.OwnerList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &owner_) return static_cast<int>(i);
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = owner_.OwnerList();
    const int current = GetSiblingIndex();
    if (current < 0) return;
    // The object was found in the list, so the list is not empty and the upper bound is at least
    // 0.
    const int target = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (target == current) return;
    owner_.NoteLayoutChangeIfWatched();
    auto first = list.begin();
    if (target < current) {
        // Rotating shifts only the siblings in between and keeps their order: moving D from 3 to 1
        // turns A B C D into A D B C. The other branch, moving A from 0 to 2, gives B C A D.
        std::rotate(first + target, first + current, first + current + 1);
    } else {
        std::rotate(first + current, first + current + 1, first + target + 1);
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(owner_.OwnerList().size()) - 1);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* node = this; node != nullptr; node = node->Parent()) {
        // The walk starts at this node, so a transform counts as a child of itself.
        if (node == &ancestor) return true;
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty() && node != nullptr) {
        const size_t slash = path.find('/');
        // For "Panel/Title" this takes "Panel" and leaves "Title" for the next round; without a
        // slash it takes the whole rest. The first child of that name is followed with no
        // backtracking, so a same-named later sibling is not tried.
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (int i = 0; i < node->ChildCount(); ++i) {
            if (node->GetChild(i).owner_.Name() == name) {
                next = &node->GetChild(i);
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this node and gives null, as does a name that is not found.
    return const_cast<Transform*>(node == this ? nullptr : node);
}

Transform& Transform::Root() {
    Transform* node = this;
    while (node->Parent() != nullptr) node = node->Parent();
    return *node;
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    owner_.NoteLayoutMoveIfWatched();
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    // The matrix conversion expects a unit quaternion, and repeated products would otherwise drift
    // away from that.
    localRotation_ = glm::normalize(rotation);
    owner_.NoteLayoutMoveIfWatched();
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    owner_.NoteLayoutMoveIfWatched();
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(localRotation_);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::WorldPosition() const {
    return glm::vec3(LocalToWorld()[3]);
}

glm::quat Transform::WorldRotation() const {
    UpdateWorld();
    return worldRotation_;
}

glm::vec3 Transform::WorldScale() const {
    // Undoing the world rotation leaves the scale on the diagonal. Where a rotated child sits
    // under an unevenly scaled parent the matrix also holds shear, which is dropped, so the result
    // is then approximate.
    const glm::mat3 unrotated = glm::mat3_cast(glm::inverse(WorldRotation())) * glm::mat3(LocalToWorld());
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

void Transform::SetWorldPosition(const glm::vec3& position) {
    const Transform* parent = Parent();
    // The parent's inverse turns the world point into a local one: under an unrotated parent at x
    // = 10 with scale 2, world x = 14 becomes local x = 2.
    SetLocalPosition(parent == nullptr ? position
                                       : glm::vec3(parent->WorldToLocal() * glm::vec4(position, 1.0f)));
}

void Transform::SetWorldRotation(const glm::quat& rotation) {
    const Transform* parent = Parent();
    // Solves world = parent * local for the local rotation; the order of the factors matters.
    SetLocalRotation(parent == nullptr ? rotation : glm::inverse(parent->WorldRotation()) * rotation);
}

void Transform::SetWorldScale(const glm::vec3& scale) {
    const Transform* parent = Parent();
    if (parent == nullptr) {
        SetLocalScale(scale);
        return;
    }
    const glm::vec3 parentScale = parent->WorldScale();
    // Starting from the old scale lets a skipped axis keep its value: parent scale (2, 0, 1),
    // wanted (4, 3, 5) and old y = 1 give (2, 1, 5).
    glm::vec3 local = localScale_;
    for (int axis = 0; axis < 3; ++axis) {
        // Under a parent squashed to zero any local scale looks the same; keep the old one.
        if (std::abs(parentScale[axis]) > 1e-8f) local[axis] = scale[axis] / parentScale[axis];
    }
    SetLocalScale(local);
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(WorldRotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetWorldRotation(EulerToQuat(degrees));
}

const glm::mat4& Transform::LocalToWorld() const {
    UpdateWorld();
    return localToWorld_;
}

const glm::mat4& Transform::WorldToLocal() const {
    UpdateWorld();
    // The inverse has its own flag, so it is computed only when asked for, and after UpdateWorld
    // so that it inverts the current matrix.
    if (inverseDirty_) {
        worldToLocal_ = glm::inverse(localToWorld_);
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorld() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocal() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    // Only the rotation applies, so position and scale leave a direction's length alone.
    return WorldRotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(WorldRotation()) * direction;
}

glm::vec3 Transform::Forward() const {
    return WorldRotation() * FORWARD;
}
glm::vec3 Transform::Right() const {
    return WorldRotation() * RIGHT;
}
glm::vec3 Transform::Up() const {
    return WorldRotation() * UP;
}

void Transform::MarkDirty() {
    // Always walks the whole subtree: HasChanged is cleared per node by its reader, so a dirty
    // child does not prove that its own children still carry the flag.
    worldDirty_ = true;
    inverseDirty_ = true;
    hasChanged_ = true;
    Enqueue();
    for (const auto& child : owner_.children_) child->transform_.MarkDirty();
}

void Transform::UpdateWorld() const {
    // A clean node ends the climb through the parents, so repeated reads cost little.
    if (!worldDirty_) return;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    // Points are scaled first, then rotated, then moved: with scale 3, position x = 5 and no
    // rotation, local x = 1 lands at 8.
    local = glm::scale(local, localScale_);
    if (const Transform* parent = Parent()) {
        localToWorld_ = parent->LocalToWorld() * local;
        // Reading the parent's field directly relies on the LocalToWorld call just before, which
        // has brought it up to date.
        worldRotation_ = parent->worldRotation_ * localRotation_;
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

}  // namespace engine
