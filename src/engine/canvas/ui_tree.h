#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/handle.h"
#include "engine/ui/canvas_snapshot.h"

namespace engine {

class SceneObject;
class UiContext;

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

// BuildUiTree for something that lays the UI out every frame: the tree and its builder keep their
// storage from one layout to the next.
class UiTreeBuilder {
public:
    // The tree stays valid until the next Build.
    const UiTree& Build(UiContext& context);

private:
    UiTree tree_;
    CanvasSnapshotBuilder builder_;
};

}  // namespace engine
