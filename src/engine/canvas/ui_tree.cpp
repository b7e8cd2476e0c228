#include "engine/canvas/ui_tree.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_context.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_rect_mask.h"
#include "engine/scene/scene_object.h"

namespace engine {

UiNodeId UiNodeIdOf(const SceneObject& object) {
    const HandleId id = object.HandleIdOf();
    return (static_cast<UiNodeId>(id.index) << 32) | id.generation;
}

SceneObject* ObjectOfUiNode(UiNodeId id) {
    if (id == NO_UI_NODE) return nullptr;
    const HandleId handle{static_cast<uint32_t>(id >> 32), static_cast<uint32_t>(id & 0xffffffffu)};
    SceneObject* object = Handle<SceneObject>::FromId(handle).Get();
    return object != nullptr && !object->IsDestroying() ? object : nullptr;
}

namespace {

bool SameScaling(const CanvasScaling& a, const CanvasScaling& b) {
    return a.screenSize == b.screenSize && a.canvasSize == b.canvasSize && a.scaleFactor == b.scaleFactor;
}

bool SameGroup(const CanvasGroupModel& a, const CanvasGroupModel& b) {
    return a.alpha == b.alpha && a.interactable == b.interactable && a.blocksRaycasts == b.blocksRaycasts &&
           a.ignoreParentGroups == b.ignoreParentGroups;
}

// What a component is to the layout, learnt once for each concrete type: the walk asks it of every
// component of every node it lays out.
struct UiRole {
    enum class Kind : std::uint8_t { Other, Image, Label, Group, Mask };
    bool known = false;
    bool rect = false;
    bool button = false;
    Kind kind = Kind::Other;
};

UiRole LearnRole(const Component& component) {
    UiRole role;
    role.known = true;
    role.rect = component.Is<RectTransform>();
    role.button = component.Is<UiButton>();
    if (component.Is<UiImage>()) {
        role.kind = UiRole::Kind::Image;
    } else if (component.Is<UiLabel>()) {
        role.kind = UiRole::Kind::Label;
    } else if (component.Is<CanvasGroup>()) {
        role.kind = UiRole::Kind::Group;
    } else if (component.Is<UiRectMask>()) {
        role.kind = UiRole::Kind::Mask;
    }
    return role;
}

UiRole RoleOf(const Component& component) {
    static std::vector<UiRole> roles;
    const std::uint32_t type = component.TypeIndex();
    if (type == 0) return LearnRole(component);
    if (type >= roles.size()) roles.resize(type + 1);
    UiRole& role = roles[type];
    if (!role.known) role = LearnRole(component);
    return role;
}

// What the object's components tell the snapshot: the hooks they implement, whether a graphic on it
// catches touches, and its group.
void DescribeComponents(const SceneObject& object, UiElement& element, UiLayoutReadings* readings) {
    for (int i = 0; i < object.ComponentCount(); ++i) {
        const Component& component = object.ComponentAt(i);
        if (!component.Enabled()) continue;
        element.handles |= component.PointerHooks();
        switch (RoleOf(component).kind) {
            case UiRole::Kind::Image: {
                const auto& image = static_cast<const UiImage&>(component);
                element.raycastTarget = element.raycastTarget || image.raycastTarget;
                if (readings != nullptr) readings->images.emplace_back(&image, image.raycastTarget);
                break;
            }
            case UiRole::Kind::Label: {
                const auto& label = static_cast<const UiLabel&>(component);
                element.raycastTarget = element.raycastTarget || label.raycastTarget;
                if (readings != nullptr) readings->labels.emplace_back(&label, label.raycastTarget);
                break;
            }
            case UiRole::Kind::Group: {
                const auto& group = static_cast<const CanvasGroup&>(component);
                element.group = group.Model();
                if (readings != nullptr) readings->groups.emplace_back(&group, group.Model());
                break;
            }
            case UiRole::Kind::Mask:
                element.clipChildren = true;
                break;
            case UiRole::Kind::Other:
                break;
        }
    }
}

class TreeWalker {
public:
    TreeWalker(UiTree& tree, CanvasSnapshotBuilder& builder, UiLayoutReadings* readings)
        : tree_(tree), builder_(builder), readings_(readings) {}

    void WalkCanvas(Canvas& canvas) {
        SceneObject& object = canvas.Object();
        const CanvasScaling scaling = canvas.Scaling();
        if (readings_ != nullptr) readings_->canvases.push_back({&canvas, canvas.sortOrder, scaling});
        UiElement root;
        root.layer = object.Layer();
        DescribeComponents(object, root, readings_);
        builder_.BeginCanvas(UiNodeIdOf(object), canvas.sortOrder, scaling, root);
        tree_.objects.push_back(&object);
        if (readings_ != nullptr) readings_->nodes.push_back({nullptr, -1, root.clipChildren});
        const UiRect rect = scaling.CanvasRect();
        for (int i = 0; i < object.ChildCount(); ++i) Walk(object.Child(i), rect);
        builder_.EndCanvas();
    }

    void Finish() { builder_.FinishInto(tree_.snapshot); }
    // The moves the walk's own writes (rectangles put into transforms) made.
    std::uint64_t OwnMoves() const { return ownMoves_; }

private:
    void Walk(SceneObject& object, const UiRect& parentRect) {
        object.WatchForLayout();
        if (!object.ActiveSelf() || object.IsDestroying()) return;
        const Transform& transform = object.GetTransform();
        const CanvasSnapshot::Node* node = nullptr;
        // The first rectangle and the first button, as GetComponent would find them.
        RectTransform* rect = nullptr;
        UiButton* button = nullptr;
        for (int i = 0; i < object.ComponentCount(); ++i) {
            Component& component = object.ComponentAt(i);
            const UiRole role = RoleOf(component);
            if (rect == nullptr && role.rect) rect = static_cast<RectTransform*>(&component);
            if (button == nullptr && role.button) button = static_cast<UiButton*>(&component);
        }
        if (rect != nullptr) {
            rect->SyncFromTransform(parentRect);
            if (readings_ != nullptr) readings_->rects.emplace_back(rect, rect->layout);
            UiElement element;
            element.layout = rect->layout;
            element.localScale = transform.LocalScale();
            element.localRotation = transform.LocalRotation();
            element.localZ = transform.LocalPosition().z;
            element.layer = object.Layer();
            DescribeComponents(object, element, readings_);
            node = builder_.Open(UiNodeIdOf(object), element);
            if (node != nullptr) {
                if (readings_ != nullptr) {
                    readings_->nodes.push_back(
                        {rect, static_cast<int>(readings_->rects.size()) - 1, element.clipChildren});
                }
                const std::uint64_t before = SceneObject::LayoutMoves();
                rect->WriteToTransform(glm::vec2(node->localPosition));
                ownMoves_ += SceneObject::LayoutMoves() - before;
                if (button != nullptr) button->SetGroupsAllowInteraction(node->interactable);
            }
        } else {
            const glm::mat4 local =
                LocalMatrix(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
            node = builder_.OpenObject(UiNodeIdOf(object), local, object.Layer());
            if (node != nullptr && readings_ != nullptr) readings_->nodes.push_back({});
        }
        if (node != nullptr) {
            tree_.objects.push_back(&object);
            const UiRect rect = node->isRect ? node->rect : UiRect{};
            for (int i = 0; i < object.ChildCount(); ++i) Walk(object.Child(i), rect);
        }
        builder_.Close();
    }

    UiTree& tree_;
    CanvasSnapshotBuilder& builder_;
    UiLayoutReadings* readings_;
    std::uint64_t ownMoves_ = 0;
};

// Returns the moves the walk's own writes made.
std::uint64_t Build(UiContext& context, std::vector<Canvas*>& canvases, UiTree& tree,
                    CanvasSnapshotBuilder& builder, UiLayoutReadings* readings) {
    tree.objects.clear();
    if (readings != nullptr) {
        readings->Clear();
        readings->screenSize = context.ScreenSize();
    }
    TreeWalker walker(tree, builder, readings);
    context.ActiveCanvases(canvases);
    for (Canvas* canvas : canvases) {
        // A canvas nested in another's tree is laid out as part of that tree. Its ancestors are
        // watched too, since a canvas joining them would make it one.
        const SceneObject* parent = canvas->Object().Parent();
        canvas->Object().WatchForLayout();
        for (SceneObject* above = canvas->Object().Parent(); above != nullptr; above = above->Parent()) {
            above->WatchForLayout();
        }
        if (parent != nullptr && parent->GetComponentInParent<Canvas>() != nullptr) continue;
        walker.WalkCanvas(*canvas);
    }
    walker.Finish();
    return walker.OwnMoves();
}

}  // namespace

void UiLayoutReadings::Clear() {
    nodes.clear();
    canvases.clear();
    rects.clear();
    images.clear();
    labels.clear();
    groups.clear();
}

bool UiLayoutReadings::StillHold(const UiContext& context) const {
    if (context.ScreenSize() != screenSize) return false;
    for (const CanvasReading& reading : canvases) {
        if (reading.canvas->sortOrder != reading.sortOrder ||
            !SameScaling(reading.canvas->Scaling(), reading.scaling))
            return false;
    }
    // Compared bit for bit: a cheaper test than field by field, and a kept layout is then one made
    // from exactly the same numbers (a zero that changed sign lays out again).
    static_assert(std::is_trivially_copyable_v<RectLayout> && sizeof(RectLayout) == 10 * sizeof(float));
    for (const auto& [rect, layout] : rects) {
        if (std::memcmp(&rect->layout, &layout, sizeof(RectLayout)) != 0) return false;
    }
    for (const auto& [image, raycastTarget] : images) {
        if (image->raycastTarget != raycastTarget) return false;
    }
    for (const auto& [label, raycastTarget] : labels) {
        if (label->raycastTarget != raycastTarget) return false;
    }
    for (const auto& [group, model] : groups) {
        if (!SameGroup(group->Model(), model)) return false;
    }
    return true;
}

UiTree BuildUiTree(UiContext& context) {
    UiTree tree;
    CanvasSnapshotBuilder builder;
    std::vector<Canvas*> canvases;
    Build(context, canvases, tree, builder, nullptr);
    return tree;
}

const UiTree& UiTreeBuilder::Build(UiContext& context) {
    // Every object the last layout read is watched, and every plain field it read is compared: if
    // neither changed, laying out again would write the same rectangles and make the same
    // snapshot, but for the objects that moved since: those, and everything below them, are
    // placed again (a flying jewel, a sliding popup), their rectangles and draw order unchanged.
    if (built_ && SceneObject::LayoutRevision() == revision_ && readings_.StillHold(context)) {
        if (SceneObject::LayoutMoves() != moves_) PlaceMovedAgain();
        return tree_;
    }
    // The layout's own writes (rectangles put into transforms) are what it would write again; any
    // other change made meanwhile (a listener of a button it switched) is owed a layout.
    revision_ = SceneObject::LayoutRevision();
    const std::uint64_t movesBefore = SceneObject::LayoutMoves();
    const std::uint64_t ownMoves = engine::Build(context, canvases_, tree_, builder_, &readings_);
    // Moves made by anyone else meanwhile are placed next time, the layout's own with them.
    moves_ = SceneObject::LayoutMoves() == movesBefore + ownMoves ? SceneObject::LayoutMoves() : movesBefore;
    built_ = true;
    ++layouts_;
    return tree_;
}

void UiTreeBuilder::PlaceMovedAgain() {
    const std::vector<CanvasSnapshot::Node>& nodes = tree_.snapshot.Nodes();
    const std::uint64_t seen = moves_;
    const std::uint64_t movesBefore = SceneObject::LayoutMoves();
    std::uint64_t ownMoves = 0;
    for (std::size_t index = 0; index < nodes.size();) {
        // A canvas is the whole screen wherever its object stands.
        if (nodes[index].parent < 0 || tree_.objects[index]->LastLayoutMove() <= seen) {
            ++index;
            continue;
        }
        // The nodes below come next in tree order, until one whose parent lies before this one.
        std::size_t end = index + 1;
        while (end < nodes.size() && nodes[end].parent >= static_cast<int>(index)) ++end;
        for (; index < end; ++index) ownMoves += PlaceAgain(index);
    }
    moves_ = SceneObject::LayoutMoves() == movesBefore + ownMoves ? SceneObject::LayoutMoves() : movesBefore;
    ++layouts_;
}

std::uint64_t UiTreeBuilder::PlaceAgain(std::size_t index) {
    std::vector<CanvasSnapshot::Node>& nodes = tree_.snapshot.NodesToPlaceAgain();
    CanvasSnapshot::Node& node = nodes[index];
    const auto parentIndex = static_cast<std::size_t>(node.parent);
    const CanvasSnapshot::Node& parent = nodes[parentIndex];
    const UiLayoutReadings::NodeReading& parentReading = readings_.nodes[parentIndex];
    // Where the parent lets touches reach its children, as the walk's frames hand it down.
    if (parent.parent < 0) {
        node.clipped = parentReading.clipsChildren;
        node.clip = parentReading.clipsChildren ? parent.rect : UiRect{};
    } else {
        node.clipped = parent.clipped;
        node.clip = parent.clip;
        if (parent.isRect && parentReading.clipsChildren) {
            const UiRect own = BoundsOf(engine::WorldCorners(parent.rect, parent.world));
            node.clip = node.clipped ? node.clip.Intersect(own) : own;
            node.clipped = true;
        }
    }
    const Transform& transform = tree_.objects[index]->GetTransform();
    const UiLayoutReadings::NodeReading& reading = readings_.nodes[index];
    if (reading.rect == nullptr) {
        const glm::mat4 local =
            LocalMatrix(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
        node.world = parent.world * local;
        node.localPosition = glm::vec3{local[3]};
        return 0;
    }
    RectTransform& rect = *reading.rect;
    rect.SyncFromTransform(parent.rect);
    readings_.rects[static_cast<std::size_t>(reading.layoutReading)].second = rect.layout;
    const RectPlacement placement = PlaceRect(rect.layout, parent.rect);
    node.rect = placement.localRect;
    node.localPosition = glm::vec3{placement.localPosition, transform.LocalPosition().z};
    node.world =
        parent.world * LocalMatrix(node.localPosition, transform.LocalRotation(), transform.LocalScale());
    const std::uint64_t before = SceneObject::LayoutMoves();
    rect.WriteToTransform(glm::vec2(node.localPosition));
    return SceneObject::LayoutMoves() - before;
}

}  // namespace engine
