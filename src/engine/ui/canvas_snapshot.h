#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// One screen-space canvas of a snapshot.
struct CanvasInfo {
    UiNodeId id = NO_UI_NODE;
    // Higher sort orders draw later and take touches first (the popup canvas above the game's).
    int sortOrder = 0;
    CanvasScaling scaling;
};

// Draw order of a node: everything on the layer above the popup backdrop comes after everything else;
// within a pass, canvases by sort order, then tree order (sibling order, parents before children).
struct UiDrawKey {
    int pass = 0;
    int sortOrder = 0;
    int treeIndex = 0;
    friend auto operator<=>(const UiDrawKey&, const UiDrawKey&) = default;
};

// The laid-out UI of one moment: every active node of every canvas in tree order, with its canvas
// matrix, its effective group state and its draw order. The renderer draws it and the input dispatcher
// hit-tests it; it refers to nodes by id only, so it may outlive the nodes it describes.
class CanvasSnapshot {
public:
    struct Node {
        UiNodeId id = NO_UI_NODE;
        int parent = -1;  // index in Nodes(); -1 for a canvas root
        int canvas = 0;   // index in Canvases()
        // False for a plain object (a 3D model) placed under the canvas: drawn in tree order, never hit.
        bool isRect = true;
        int layer = 0;
        glm::mat4 world{1.0f};          // own space to canvas units
        UiRect rect;                    // own space, pivot at the origin
        glm::vec3 localPosition{0.0f};  // pivot in the parent's space, for the transform to follow
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
        bool raycastTarget = false;
        bool clipped = false;  // a clipping ancestor limits where touches can reach it
        UiRect clip;           // canvas units, meaningful when clipped
        UiEventMask handles = 0;
    };

    const std::vector<Node>& Nodes() const { return nodes_; }
    // For a layout that places moved nodes again and keeps the rest (same nodes, same order).
    std::vector<Node>& NodesToPlaceAgain() { return nodes_; }
    const std::vector<CanvasInfo>& Canvases() const { return canvases_; }
    // Node indices from back to front.
    const std::vector<int>& DrawOrder() const { return drawOrder_; }

    // Index of a node, or -1 when it was not part of the snapshot.
    [[nodiscard]] int IndexOf(UiNodeId id) const;
    [[nodiscard]] UiDrawKey DrawKeyOf(int index) const;
    [[nodiscard]] bool DrawsAbovePopupBackdrop(int index) const;
    [[nodiscard]] std::array<glm::vec2, 4> WorldCorners(int index) const;
    // The node's own space to screen pixels (y up, origin bottom-left), for drawing.
    [[nodiscard]] glm::mat4 ScreenMatrix(int index) const;

    // Whether a touch at `screenPixels` lands on the node, ignoring what covers it.
    [[nodiscard]] bool Hits(int index, glm::vec2 screenPixels) const;
    // The frontmost node a touch at `screenPixels` lands on, or -1.
    [[nodiscard]] int HitTest(glm::vec2 screenPixels) const;

private:
    friend class CanvasSnapshotBuilder;

    std::vector<Node> nodes_;
    std::vector<CanvasInfo> canvases_;
    std::vector<int> drawOrder_;
};

// Builds a snapshot from a depth-first walk of the UI that the scene binding drives: each node is
// opened, its children are opened and closed in sibling order, then it is closed. Layout happens as
// nodes are opened, so the binding can write each node's position back to its transform at once.
class CanvasSnapshotBuilder {
public:
    // `root` supplies the canvas object's own group, layer and handlers; its layout is ignored, the
    // canvas rectangle being the whole scaled screen.
    void BeginCanvas(UiNodeId id, int sortOrder, const CanvasScaling& scaling, const UiElement& root = {});
    void EndCanvas();

    // Opens a rectangle under the open node. Returns the laid-out node (valid until the next call), or
    // nullptr when the element or an ancestor is inactive; the walk may go on into it either way.
    const CanvasSnapshot::Node* Open(UiNodeId id, const UiElement& element);
    // Opens a plain object under the open node, placed by its own local matrix.
    const CanvasSnapshot::Node* OpenObject(UiNodeId id, const glm::mat4& localMatrix, int layer = 0,
                                           bool active = true);
    void Close();

    [[nodiscard]] CanvasSnapshot Finish();
    // The same into `out`, whose storage the builder keeps for the next snapshot: a UI laid out
    // every frame then allocates nothing.
    void FinishInto(CanvasSnapshot& out);

private:
    struct Frame {
        int index = -1;  // -1 inside an inactive subtree
        bool childClipped = false;
        UiRect childClip;
    };

    CanvasSnapshot::Node& Push(UiNodeId id, const UiElement& element, const Frame& parent);
    Frame& Top();

    CanvasSnapshot snapshot_;
    std::vector<Frame> stack_;
    std::vector<std::uint64_t> keys_;
};

}  // namespace engine
