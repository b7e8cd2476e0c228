#include "engine/canvas/ui_tree.h"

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

// What the object's components tell the snapshot: the hooks they implement, whether a graphic on it
// catches touches, and its group.
void DescribeComponents(const SceneObject& object, UiElement& element) {
    for (int i = 0; i < object.ComponentCount(); ++i) {
        const Component& component = object.ComponentAt(i);
        if (!component.Enabled()) continue;
        element.handles |= component.PointerHooks();
        if (const auto* image = component.As<UiImage>()) {
            element.raycastTarget = element.raycastTarget || image->raycastTarget;
        } else if (const auto* label = component.As<UiLabel>()) {
            element.raycastTarget = element.raycastTarget || label->raycastTarget;
        } else if (const auto* group = component.As<CanvasGroup>()) {
            element.group = group->Model();
        } else if (component.Is<UiRectMask>()) {
            element.clipChildren = true;
        }
    }
}

class TreeWalker {
public:
    TreeWalker(UiTree& tree, CanvasSnapshotBuilder& builder) : tree_(tree), builder_(builder) {}

    void WalkCanvas(Canvas& canvas) {
        SceneObject& object = canvas.Object();
        UiElement root;
        root.layer = object.Layer();
        DescribeComponents(object, root);
        builder_.BeginCanvas(UiNodeIdOf(object), canvas.sortOrder, canvas.Scaling(), root);
        tree_.objects.push_back(&object);
        const UiRect rect = canvas.Scaling().CanvasRect();
        for (int i = 0; i < object.ChildCount(); ++i) Walk(object.Child(i), rect);
        builder_.EndCanvas();
    }

    void Finish() { builder_.FinishInto(tree_.snapshot); }

private:
    void Walk(SceneObject& object, const UiRect& parentRect) {
        if (!object.ActiveSelf() || object.IsDestroying()) return;
        const Transform& transform = object.GetTransform();
        const CanvasSnapshot::Node* node = nullptr;
        if (RectTransform* rect = object.GetComponent<RectTransform>()) {
            rect->SyncFromTransform(parentRect);
            UiElement element;
            element.layout = rect->layout;
            element.localScale = transform.LocalScale();
            element.localRotation = transform.LocalRotation();
            element.localZ = transform.LocalPosition().z;
            element.layer = object.Layer();
            DescribeComponents(object, element);
            node = builder_.Open(UiNodeIdOf(object), element);
            if (node != nullptr) {
                rect->WriteToTransform(glm::vec2(node->localPosition));
                if (UiButton* button = object.GetComponent<UiButton>()) {
                    button->SetGroupsAllowInteraction(node->interactable);
                }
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
};

void Build(UiContext& context, UiTree& tree, CanvasSnapshotBuilder& builder) {
    tree.objects.clear();
    TreeWalker walker(tree, builder);
    for (Canvas* canvas : context.ActiveCanvases()) {
        // A canvas nested in another's tree is laid out as part of that tree.
        const SceneObject* parent = canvas->Object().Parent();
        if (parent != nullptr && parent->GetComponentInParent<Canvas>() != nullptr) continue;
        walker.WalkCanvas(*canvas);
    }
    walker.Finish();
}

}  // namespace

UiTree BuildUiTree(UiContext& context) {
    UiTree tree;
    CanvasSnapshotBuilder builder;
    Build(context, tree, builder);
    return tree;
}

const UiTree& UiTreeBuilder::Build(UiContext& context) {
    engine::Build(context, tree_, builder_);
    return tree_;
}

}  // namespace engine
