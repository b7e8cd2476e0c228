/*
 * Lets UI tests describe a small element tree by hand, turn it into a CanvasSnapshot and log the
 * events delivered to its nodes. The tree is kept between builds, so a test can change an element
 * and build again. Building walks each canvas depth first and issues the nested builder calls that
 * a snapshot needs.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/canvas_snapshot.h"
#include "engine/ui/pointer_event.h"

namespace engine::test {

// A tiny retained UI tree standing in for the scene objects that the real binding walks.
class UiTestTree {
public:
    struct Node {
        UiNodeId id = NO_UI_NODE;
        UiElement element;
        // Children are held by pointer so that a node stays at its address when the vector grows;
        // the references returned by Add remain valid while more siblings are added.
        std::vector<std::unique_ptr<Node>> children;
    };

    explicit UiTestTree(UiNodeId canvasId = 1, int sortOrder = 0) {
        canvases_.push_back(std::make_unique<Canvas>());
        canvases_.back()->root.id = canvasId;
        canvases_.back()->sortOrder = sortOrder;
    }

    // Adds a second canvas, drawn by its sort order.
    void AddCanvas(UiNodeId canvasId, int sortOrder) {
        canvases_.push_back(std::make_unique<Canvas>());
        canvases_.back()->root.id = canvasId;
        canvases_.back()->sortOrder = sortOrder;
    }

    // Appends a node as the last child of `parent` and returns its element for further setup.
    UiElement& Add(UiNodeId parent, UiNodeId id, const UiElement& element) {
        // `parent` must already be in the tree, either as a canvas root or as a node added
        // earlier.
        Node* above = Find(parent);
        above->children.push_back(std::make_unique<Node>(Node{id, element, {}}));
        return above->children.back()->element;
    }

    UiElement& Element(UiNodeId id) { return Find(id)->element; }

    CanvasSnapshot Build(const CanvasScaling& scaling) const {
        CanvasSnapshotBuilder builder;
        for (const auto& canvas : canvases_) {
            builder.BeginCanvas(canvas->root.id, canvas->sortOrder, scaling, canvas->root.element);
            // The root was handed to BeginCanvas, so only its children are opened here.
            for (const auto& child : canvas->root.children) {
                Walk(builder, *child);
            }
            builder.EndCanvas();
        }
        return builder.Finish();
    }

private:
    struct Canvas {
        Node root;
        int sortOrder = 0;
    };

    static void Walk(CanvasSnapshotBuilder& builder, const Node& node) {
        // Parents open before their children and close after them, in sibling order. Inactive
        // elements are opened too; leaving them out is up to the builder.
        builder.Open(node.id, node.element);
        for (const auto& child : node.children) {
            Walk(builder, *child);
        }
        builder.Close();
    }

    Node* Find(UiNodeId id) {
        for (const auto& canvas : canvases_) {
            if (Node* found = Find(canvas->root, id)) {
                return found;
            }
        }
        return nullptr;
    }
    static Node* Find(Node& node, UiNodeId id) {
        // Depth first, first match wins, so an id used twice would hide the later node.
        if (node.id == id) {
            return &node;
        }
        for (const auto& child : node.children) {
            if (Node* found = Find(*child, id)) {
                return found;
            }
        }
        return nullptr;
    }

    std::vector<std::unique_ptr<Canvas>> canvases_;
};

// A fixed-size element centred on `center` of a full-canvas parent (anchored at the bottom-left).
inline UiElement Box(glm::vec2 center, glm::vec2 size, bool raycastTarget = true, UiEventMask handles = 0) {
    UiElement element;
    // Centre {300, 300} with size {200, 100} spans x 200 to 400 and y 250 to 350. Child positions
    // count from the parent's bottom-left corner.
    element.layout = RectLayout::Fixed({0.0f, 0.0f}, center, size);
    element.raycastTarget = raycastTarget;
    element.handles = handles;
    return element;
}

// Records every delivered event; an optional reaction runs inside the delivery.
class RecordingSink : public UiEventSink {
public:
    struct Event {
        UiNodeId target;
        UiEventKind kind;
        PointerEventData data;
    };

    void Deliver(UiNodeId target, UiEventKind kind, const PointerEventData& data) override {
        // Recorded before the reaction runs, so events that the reaction triggers are logged after
        // their cause.
        events.push_back({target, kind, data});
        // Calling an empty std::function would throw.
        if (react) {
            react(target, kind);
        }
    }

    std::vector<std::pair<UiNodeId, UiEventKind>> Sequence() const {
        std::vector<std::pair<UiNodeId, UiEventKind>> sequence;
        for (const Event& e : events) {
            sequence.emplace_back(e.target, e.kind);
        }
        return sequence;
    }

    std::vector<Event> events;
    std::function<void(UiNodeId, UiEventKind)> react;
};

}  // namespace engine::test
