/*
 * Turns a depth-first walk of the UI into a flat list of laid-out nodes, then answers drawing and
 * touch queries on that list. The builder keeps a stack with one frame per open node, and a new
 * node takes its parent's rectangle, matrix, group state and clip through the top frame. Calls
 * must nest: BeginCanvas, balanced opens and closes, EndCanvas, then Finish or FinishInto, which
 * sorts the nodes into draw order. Nodes are stored in canvas units; the canvas scale factor
 * enters only where a query deals in screen pixels.
 */
#include "engine/ui/canvas_snapshot.h"

#include <algorithm>
#include <cassert>
#include <numeric>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

int CanvasSnapshot::IndexOf(UiNodeId id) const {
    // Asked rarely (tests, tools); a map built for it on every layout cost more than this walk.
    const auto found =
        std::find_if(nodes_.begin(), nodes_.end(), [id](const Node& node) { return node.id == id; });
    return found == nodes_.end() ? -1 : static_cast<int>(found - nodes_.begin());
}

// The pass outranks the canvas: a node on the backdrop layer in a canvas of sort order 0 still
// draws after an ordinary node in a canvas of sort order 100.
UiDrawKey CanvasSnapshot::DrawKeyOf(int index) const {
    const Node& node = nodes_.at(static_cast<std::size_t>(index));
    return {DrawsAbovePopupBackdrop(index) ? 1 : 0,
            canvases_[static_cast<std::size_t>(node.canvas)].sortOrder, index};
}

// Looks at the node's own layer only. Push does not inherit layers, so a child must carry the
// layer itself to be lifted with its parent.
bool CanvasSnapshot::DrawsAbovePopupBackdrop(int index) const {
    return nodes_.at(static_cast<std::size_t>(index)).layer == ABOVE_POPUP_BACKDROP_LAYER;
}

std::array<glm::vec2, 4> CanvasSnapshot::WorldCorners(int index) const {
    const Node& node = nodes_.at(static_cast<std::size_t>(index));
    return engine::WorldCorners(node.rect, node.world);
}

glm::mat4 CanvasSnapshot::ScreenMatrix(int index) const {
    const Node& node = nodes_.at(static_cast<std::size_t>(index));
    const float scale = canvases_[static_cast<std::size_t>(node.canvas)].scaling.scaleFactor;
    // The scale multiplies from the left, so it also scales the translation: at a factor of 2, a
    // pivot at canvas x 100 lands on pixel 200.
    return glm::scale(glm::mat4{1.0f}, glm::vec3{scale, scale, scale}) * node.world;
}

bool CanvasSnapshot::Hits(int index, glm::vec2 screenPixels) const {
    const Node& node = nodes_.at(static_cast<std::size_t>(index));
    // Alpha and interactable play no part here, so a fully transparent or disabled node still
    // catches touches.
    if (!node.isRect || !node.raycastTarget || !node.blocksRaycasts) {
        return false;
    }
    if (node.rect.Width() <= 0.0f || node.rect.Height() <= 0.0f) {
        return false;
    }
    const glm::vec2 point =
        canvases_[static_cast<std::size_t>(node.canvas)].scaling.ScreenToCanvas(screenPixels);
    // The clip is in canvas units, so it is tested before the point goes into the node's own
    // space.
    if (node.clipped && !node.clip.Contains(point)) {
        return false;
    }
    const std::optional<glm::vec2> local = CanvasToLocal(node.world, point);
    return local && node.rect.Contains(*local);
}

// Walks the draw order backwards and stops at the first hit, so what is drawn last takes the
// touch.
int CanvasSnapshot::HitTest(glm::vec2 screenPixels) const {
    for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it) {
        if (Hits(*it, screenPixels)) {
            return *it;
        }
    }
    return -1;
}

void CanvasSnapshotBuilder::BeginCanvas(UiNodeId id, int sortOrder, const CanvasScaling& scaling,
                                        const UiElement& root) {
    assert(stack_.empty() && "a canvas begins outside any other canvas");
    snapshot_.canvases_.push_back({id, sortOrder, scaling});
    // An inactive root still leaves its entry in the canvas list, but its empty frame (index -1)
    // makes each Open below return nullptr while Close and EndCanvas stay balanced.
    if (!root.active) {
        stack_.push_back({});
        return;
    }
    CanvasSnapshot::Node& node = Push(id, root, Frame{});
    node.world = glm::mat4{1.0f};
    node.rect = scaling.CanvasRect();
    node.localPosition = glm::vec3{0.0f};
    Frame frame{static_cast<int>(snapshot_.nodes_.size()) - 1, false, {}};
    if (root.clipChildren) {
        frame.childClipped = true;
        frame.childClip = node.rect;
    }
    stack_.push_back(frame);
}

void CanvasSnapshotBuilder::EndCanvas() {
    assert(stack_.size() == 1 && "every node opened under a canvas is closed before the canvas ends");
    stack_.clear();
}

CanvasSnapshotBuilder::Frame& CanvasSnapshotBuilder::Top() {
    assert(!stack_.empty() && "nodes are opened inside BeginCanvas / EndCanvas");
    return stack_.back();
}

// Fills in what does not depend on layout; the caller sets world, rect and localPosition. The
// returned reference lasts only until the next push, which may move the vector's storage.
CanvasSnapshot::Node& CanvasSnapshotBuilder::Push(UiNodeId id, const UiElement& element,
                                                  const Frame& parent) {
    CanvasSnapshot::Node node;
    node.id = id;
    node.parent = parent.index;
    node.canvas = static_cast<int>(snapshot_.canvases_.size()) - 1;
    node.layer = element.layer;
    node.raycastTarget = element.raycastTarget;
    node.handles = element.handles;
    node.clipped = parent.childClipped;
    node.clip = parent.childClip;

    // A canvas root has no parent to inherit from, and a group with ignoreParentGroups keeps the
    // node's defaults: alpha 1 and both switches on.
    const bool inheritGroups = parent.index >= 0 && !(element.group && element.group->ignoreParentGroups);
    if (inheritGroups) {
        const CanvasSnapshot::Node& above = snapshot_.nodes_[static_cast<std::size_t>(parent.index)];
        node.alpha = above.alpha;
        node.interactable = above.interactable;
        node.blocksRaycasts = above.blocksRaycasts;
    }
    if (element.group) {
        // Alphas multiply down the tree: a 0.5 group inside a 0.5 group gives 0.25. The switches
        // are and-ed, so a child group cannot turn back on what an ancestor turned off.
        node.alpha *= element.group->alpha;
        node.interactable = node.interactable && element.group->interactable;
        node.blocksRaycasts = node.blocksRaycasts && element.group->blocksRaycasts;
    }

    snapshot_.nodes_.push_back(node);
    return snapshot_.nodes_.back();
}

const CanvasSnapshot::Node* CanvasSnapshotBuilder::Open(UiNodeId id, const UiElement& element) {
    const Frame parent = Top();
    // The empty frame passes the inactive state on to the whole subtree and gives the matching
    // Close something to pop.
    if (parent.index < 0 || !element.active) {
        stack_.push_back({});
        return nullptr;
    }
    // Copied out: the push below may move the nodes.
    const CanvasSnapshot::Node& above = snapshot_.nodes_[static_cast<std::size_t>(parent.index)];
    const UiRect aboveRect = above.rect;
    const glm::mat4 aboveWorld = above.world;
    CanvasSnapshot::Node& node = Push(id, element, parent);
    const RectPlacement placement = PlaceRect(element.layout, aboveRect);
    node.rect = placement.localRect;
    node.localPosition = glm::vec3{placement.localPosition, element.localZ};
    node.world = aboveWorld * LocalMatrix(node.localPosition, element.localRotation, element.localScale);

    // The node itself keeps its parent's clip; its own clipChildren narrows only the frame its
    // children read.
    Frame frame{static_cast<int>(snapshot_.nodes_.size()) - 1, parent.childClipped, parent.childClip};
    if (element.clipChildren) {
        // The clip is the axis-aligned bounds of the corners, so a rotated viewport clips to its
        // bounding box. Nested clips intersect and can only shrink.
        const UiRect own = BoundsOf(engine::WorldCorners(node.rect, node.world));
        frame.childClip = frame.childClipped ? frame.childClip.Intersect(own) : own;
        frame.childClipped = true;
    }
    stack_.push_back(frame);
    return &node;
}

// Places the object by its matrix alone and passes the parent's clip on unchanged. The default
// UiElement has no group, so group state comes straight from the parent.
const CanvasSnapshot::Node* CanvasSnapshotBuilder::OpenObject(UiNodeId id, const glm::mat4& localMatrix,
                                                              int layer, bool active) {
    const Frame parent = Top();
    if (parent.index < 0 || !active) {
        stack_.push_back({});
        return nullptr;
    }
    const glm::mat4 parentWorld = snapshot_.nodes_[static_cast<std::size_t>(parent.index)].world;
    UiElement element;
    element.layer = layer;
    CanvasSnapshot::Node& node = Push(id, element, parent);
    node.isRect = false;
    node.world = parentWorld * localMatrix;
    node.rect = {};
    node.localPosition = glm::vec3{localMatrix[3]};
    stack_.push_back({static_cast<int>(snapshot_.nodes_.size()) - 1, parent.childClipped, parent.childClip});
    return &node;
}

void CanvasSnapshotBuilder::Close() {
    assert(stack_.size() > 1 && "Close matches an Open");
    stack_.pop_back();
}

CanvasSnapshot CanvasSnapshotBuilder::Finish() {
    CanvasSnapshot done;
    FinishInto(done);
    return done;
}

void CanvasSnapshotBuilder::FinishInto(CanvasSnapshot& out) {
    assert(stack_.empty() && "every canvas ends before the snapshot is finished");
    // Each node's draw key packed into one number in the key's order (pass, then sort order, then
    // tree index, which makes every key distinct), so that a plain sort of numbers gives the order.
    std::vector<std::uint64_t>& keys = keys_;
    keys.resize(snapshot_.nodes_.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const UiDrawKey key = snapshot_.DrawKeyOf(static_cast<int>(i));
        // Flipping the sign bit makes signed sort orders compare correctly as unsigned: -1 becomes
        // 0x7fffffff and 0 becomes 0x80000000, so -1 sorts first.
        const std::uint32_t sortOrder = static_cast<std::uint32_t>(key.sortOrder) ^ 0x80000000u;
        // Bit 63 holds the pass, bits 31 to 62 the sort order and bits 0 to 30 the tree index,
        // which the mask below reads back after the sort.
        keys[i] = (static_cast<std::uint64_t>(key.pass) << 63) |
                  (static_cast<std::uint64_t>(sortOrder) << 31) | static_cast<std::uint64_t>(key.treeIndex);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<int>& order = snapshot_.drawOrder_;
    order.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) order[i] = static_cast<int>(keys[i] & 0x7fffffffu);
    // The builder receives the old vectors of `out`; clearing them drops the contents but keeps
    // the capacity for the next walk.
    std::swap(out, snapshot_);
    snapshot_.nodes_.clear();
    snapshot_.canvases_.clear();
    snapshot_.drawOrder_.clear();
    stack_.clear();
}

}  // namespace engine
