#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/handle.h"
#include "engine/ui/canvas_snapshot.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_element.h"

namespace engine {

class Canvas;
class CanvasGroup;
class RectTransform;
class SceneObject;
class UiContext;
class UiImage;
class UiLabel;

// The node id of a scene object: its weak handle packed into 64 bits.
UiNodeId UiNodeIdOf(const SceneObject& object);
// The object behind a node id, or null once it is gone.
SceneObject* ObjectOfUiNode(UiNodeId id);

// The UI of every active canvas at one moment, laid out: the snapshot the input router hit-tests
// and the drawing stage draws, plus the object of each node (valid until the scene changes).
struct UiTree {
    CanvasSnapshot snapshot;
    std::vector<SceneObject*> objects;  // parallel to snapshot.Nodes()
};

// Walks the active canvases back to front, lays out every RectTransform below them (writing the
// results to the transforms), tells buttons whether their groups allow interaction, and places
// plain objects (3D models) by their transforms.
[[nodiscard]] UiTree BuildUiTree(UiContext& context);

// What a layout read besides the watched objects (see SceneObject::WatchForLayout): the plain fields
// that the game sets directly, each with the value it had.
struct UiLayoutReadings {
    struct CanvasReading {
        const Canvas* canvas = nullptr;
        int sortOrder = 0;
        CanvasScaling scaling;
    };

    // What placing a node again needs, parallel to the tree's nodes.
    struct NodeReading {
        RectTransform* rect = nullptr;  // null for a canvas or a plain object
        int layoutReading = -1;         // its entry in `rects`
        bool clipsChildren = false;
    };

    glm::vec2 screenSize{0.0f};
    std::vector<NodeReading> nodes;
    std::vector<CanvasReading> canvases;
    std::vector<std::pair<const RectTransform*, RectLayout>> rects;
    std::vector<std::pair<const UiImage*, bool>> images;  // raycastTarget
    std::vector<std::pair<const UiLabel*, bool>> labels;  // raycastTarget
    std::vector<std::pair<const CanvasGroup*, CanvasGroupModel>> groups;

    void Clear();
    // Whether every field still has the value it was read with.
    bool StillHold(const UiContext& context) const;
};

// BuildUiTree for something that lays the UI out every frame: the tree and its builder keep their
// storage from one layout to the next, and a UI in which nothing the layout reads has changed
// since the last one keeps that layout (its rectangles are written already, its snapshot holds).
class UiTreeBuilder {
public:
    // The tree stays valid until the next Build.
    const UiTree& Build(UiContext& context);
    // How many Builds laid the UI out anew rather than keeping the last layout (in whole or with
    // moved nodes placed again).
    std::uint64_t Layouts() const { return layouts_; }

private:
    // Places the nodes whose objects moved since `moves_`, each with everything below it.
    void PlaceMovedAgain();
    // Places one node from its parent's node and its object; returns the moves its own write made.
    std::uint64_t PlaceAgain(std::size_t index);

    UiTree tree_;
    CanvasSnapshotBuilder builder_;
    std::vector<Canvas*> canvases_;
    UiLayoutReadings readings_;
    bool built_ = false;
    std::uint64_t revision_ = 0;
    std::uint64_t moves_ = 0;  // the move count the layout has seen
    std::uint64_t layouts_ = 0;
};

}  // namespace engine
