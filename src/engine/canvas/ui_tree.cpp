#include "engine/canvas/ui_tree.h"

#include <cstdint>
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
    if (id == kNoUiNode) return nullptr;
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
        const UiRect rect = scaling.CanvasRect();
        for (int i = 0; i < object.ChildCount(); ++i) Walk(object.Child(i), rect);
        builder_.EndCanvas();
    }

    void Finish() { builder_.FinishInto(tree_.snapshot); }
    // How far the walk's own writes (rectangles put into transforms) moved the layout revision.
    std::uint64_t OwnChanges() const { return ownChanges_; }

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
                const std::uint64_t before = SceneObject::LayoutRevision();
                rect->WriteToTransform(glm::vec2(node->localPosition));
                ownChanges_ += SceneObject::LayoutRevision() - before;
                if (button != nullptr) button->SetGroupsAllowInteraction(node->interactable);
            }
        } else {
            const glm::mat4 local =
                LocalMatrix(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
            node = builder_.OpenObject(UiNodeIdOf(object), local, object.Layer());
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
    std::uint64_t ownChanges_ = 0;
};

// Returns how far the walk's own writes moved the layout revision.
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
    return walker.OwnChanges();
}

}  // namespace

void UiLayoutReadings::Clear() {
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
    for (const auto& [rect, layout] : rects) {
        if (!(rect->layout == layout)) return false;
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
    // neither moved, laying out again would write the same rectangles and make the same snapshot.
    if (built_ && SceneObject::LayoutRevision() == revision_ && readings_.StillHold(context)) return tree_;
    // The layout's own writes (rectangles put into transforms) are what it would write again; any
    // other change made meanwhile (a listener of a button it switched) is owed a layout.
    const std::uint64_t before = SceneObject::LayoutRevision();
    revision_ = before + engine::Build(context, canvases_, tree_, builder_, &readings_);
    built_ = true;
    ++layouts_;
    return tree_;
}

}  // namespace engine
