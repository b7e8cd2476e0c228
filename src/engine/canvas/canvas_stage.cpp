/*
 * Records the UI tree into 2D canvases and model draw lists each frame and appends them to the
 * frame as passes in draw order. The world stage calls back twice: once to lay the tree out, once
 * to append the passes. Appending settles button tints, the blur's place and any full-screen cover
 * first, then feeds the remaining nodes to the pass assembler, which groups them. Recordings come
 * from pools that both callbacks rewind, and the passes only point at them, so a frame's passes
 * must be used up before the next callback.
 */
#include "engine/canvas/canvas_stage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/mat4x4.hpp>

#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_context.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_node_painter.h"
#include "engine/canvas/ui_sprites.h"
#include "engine/canvas/ui_tree.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_model.h"
#include "engine/world/mesh_renderer.h"
#include "engine/world/render_stage.h"

namespace engine {

namespace {

bool ShowsBackdrop(const SceneObject& object) {
    const UiImage* image = object.GetComponent<UiImage>();
    return image != nullptr && image->Enabled() && image->showsBackdrop;
}

// Overwrites `out`, which lets the caller reuse one vector for node after node. All results sit on
// the same object and so share its transform.
void DrawableRenderers(const SceneObject& object, std::vector<MeshRenderer*>& out) {
    out.clear();
    object.GetComponents(out);
    std::erase_if(out, [](const MeshRenderer* r) { return !r->Enabled() || !r->CanDraw(); });
}

// Whether a transform shrinks everything to one point: nothing drawn through it covers a pixel.
bool CollapsesToAPoint(const glm::mat4& transform) {
    // Only the three axis columns are tested; the translation does not matter. The comparison is
    // exact, so a tiny but non-zero scale still counts as visible.
    for (int column = 0; column < 3; ++column) {
        if (glm::vec3(transform[column]) != glm::vec3(0.0f)) return false;
    }
    return true;
}

// The box starts inside out, so the first corner sets both ends. The result is a flat box in
// canvas units; depth is dropped.
UiRect ModelBounds(const MeshRenderer& renderer, const glm::mat4& toCanvas) {
    const Bounds& box = renderer.mesh->GetBounds();
    UiRect bounds{glm::vec2(std::numeric_limits<float>::max()),
                  glm::vec2(std::numeric_limits<float>::lowest())};
    // The three bits of `corner` pick min or max per axis: corner 5 (binary 101) takes max x, min
    // y and max z.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                              corner & 4 ? box.max.z : box.min.z};
        const glm::vec2 p = glm::vec2(toCanvas * glm::vec4(local, 1.0f));
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    return bounds;
}

// Whether the node paints one opaque colour over the whole viewport (a full-screen ad's cover), so
// that nothing drawn before it can be seen.
bool CoversScreen(const CanvasSnapshot& snapshot, int index, const SceneObject& object,
                  const UiNodePainter::Tints& tints, glm::ivec2 viewport) {
    const CanvasSnapshot::Node& node = snapshot.Nodes()[static_cast<std::size_t>(index)];
    // Each test here rules out something that could leave a pixel uncovered. A wrong "no" costs
    // only extra drawing, while a wrong "yes" would drop visible content, so doubtful cases return
    // false.
    if (!node.isRect || node.clipped || node.alpha < 1.0f) return false;
    const UiImage* image = object.GetComponent<UiImage>();
    if (image == nullptr || !image->Enabled() || image->texture || !image->sprite.empty() ||
        image->cornerRadius > 0.0f || image->border > 0.0f || image->fillMethod != FillMethod::None ||
        image->showsBackdrop) {
        return false;
    }
    float alpha = image->color.a;
    // A button's tint can make an opaque image see-through: colour alpha 1 with tint alpha 0.5
    // gives 0.5, which is no cover.
    if (const glm::vec4* tint = tints.Find(image)) alpha *= tint->a;
    if (alpha < 1.0f) return false;
    const glm::mat4 screen = snapshot.ScreenMatrix(index);
    // Turned or sheared, its corners would leave gaps that a bounding box check cannot see.
    if (screen[0][1] != 0.0f || screen[1][0] != 0.0f) return false;
    const glm::vec2 a = glm::vec2(screen * glm::vec4(node.rect.min, 0.0f, 1.0f));
    const glm::vec2 b = glm::vec2(screen * glm::vec4(node.rect.max, 0.0f, 1.0f));
    // The matrix may flip an axis, so the transformed corners are sorted again before the
    // comparison. An exact fit to the viewport counts as covering.
    const glm::vec2 low = glm::min(a, b);
    const glm::vec2 high = glm::max(a, b);
    return low.x <= 0.0f && low.y <= 0.0f && high.x >= static_cast<float>(viewport.x) &&
           high.y >= static_cast<float>(viewport.y);
}

// Strict comparisons: boxes that merely share an edge, such as x 0..10 and 10..20, do not overlap,
// so neighbouring cells can share passes.
bool Overlaps(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool OverlapsAny(const UiRect& rect, const std::vector<UiRect>& others) {
    return std::any_of(others.begin(), others.end(), [&rect](const UiRect& o) { return Overlaps(rect, o); });
}

}  // namespace

// Turns the draw order into as few passes as keep it: 2D drawing "before" the pending models, the
// models, and 2D drawing "after" them. A later node that overlaps neither the models nor anything
// already after them can still go before them, so a page of shop cells (a card, its character, its
// price under it) takes three passes rather than two per cell.
class CanvasRenderStage::PassAssembler {
public:
    PassAssembler(CanvasRenderStage& stage, FrameDescription& frame) : stage_(stage), frame_(frame) {}

    void Add2D(const CanvasSnapshot::Node& node, const SceneObject& object, const CanvasScaling& scaling,
               const UiNodePainter::Tints& tints, bool blurOn) {
        // A recording has a single size and scale, so a node from a differently scaled canvas
        // cannot join it. Flushing puts the earlier nodes into the frame first, which keeps the
        // order.
        if (before_ != nullptr &&
            (before_->Size() != scaling.canvasSize || before_->PixelsPerUnit() != scaling.scaleFactor)) {
            Flush();
        }
        // The bounds must be known before a target can be chosen, so measuring needs a canvas of
        // its own with the node's scaling.
        if (measure_ == nullptr || measure_->Size() != scaling.canvasSize ||
            measure_->PixelsPerUnit() != scaling.scaleFactor) {
            measure_ = &stage_.NextCanvas(scaling.canvasSize, scaling.scaleFactor);
        }
        const UiRect bounds = UiNodePainter::DrawnBounds(node, object, *measure_);
        Canvas2D* target = nullptr;
        // With models at x 0..100, a label at 100..200 on the same row still goes before them,
        // while one at 50..150 must go after. A later node at 120..140 misses the models but
        // overlaps that second label, so it goes after too; otherwise the label would be painted
        // over it.
        if (models_ == nullptr ||
            (!OverlapsAny(bounds, modelBounds_) && !OverlapsAny(bounds, afterBounds_))) {
            if (before_ == nullptr) before_ = &stage_.NextCanvas(scaling.canvasSize, scaling.scaleFactor);
            target = before_;
        } else {
            if (after_ == nullptr) after_ = &stage_.NextCanvas(scaling.canvasSize, scaling.scaleFactor);
            target = after_;
            // Only nodes placed after the models need their bounds kept. Whatever went before them
            // is already beneath any model added later.
            afterBounds_.push_back(bounds);
        }
        // The clip is pushed and popped around each node, so it cannot leak into the next node of
        // the same recording.
        if (node.clipped) target->PushClip({node.clip.min, node.clip.max});
        UiNodePainter(*target, stage_.context_.Sprites(), blurOn, tints).Paint(node, object);
        if (node.clipped) target->PopClip();
    }

    void AddModels(const CanvasSnapshot::Node& node, const std::vector<MeshRenderer*>& renderers,
                   const CanvasScaling& scaling, glm::ivec2 viewport) {
        // The shop keeps a character for every skin in its cell, scaled to nothing until it is owned.
        if (CollapsesToAPoint(node.world)) return;
        bounds_.clear();
        for (const MeshRenderer* renderer : renderers) bounds_.push_back(ModelBounds(*renderer, node.world));
        // The characters of the shop's other page wait beside the screen: nothing of them shows.
        const UiRect screen{glm::vec2(0.0f), glm::vec2(viewport) / scaling.scaleFactor};
        // One renderer touching the screen keeps the whole node; the off-screen ones are then
        // appended with it.
        if (!OverlapsAny(screen, bounds_)) return;
        // A model pass carries one canvas size, so models from a canvas of another size need a
        // pass of their own.
        if (models_ != nullptr && modelsCanvasSize_ != scaling.canvasSize) Flush();
        // Undoes the object's world transform and applies its canvas one instead. The first
        // renderer's transform serves for all because they share an object; the list must not be
        // empty.
        const glm::mat4 worldToCanvas =
            node.world * glm::inverse(renderers.front()->GetTransform().LocalToWorld());
        const std::vector<UiRect>& bounds = bounds_;
        // If nothing in the "after" recording overlaps these models, they can join the pending
        // ones and be drawn beneath it without a visible change.
        const bool hidden = std::any_of(bounds.begin(), bounds.end(),
                                        [this](const UiRect& b) { return OverlapsAny(b, afterBounds_); });
        if (hidden) {
            // Something drawn after the pending models covers this one: it must come after that.
            EmitBeforeAndModels();
            // The "after" recording becomes the "before" of the next group instead of being
            // emitted, so later 2D nodes can still join it. A model, a label over it and a second
            // model over the label thus come out in exactly that order.
            before_ = after_;
            after_ = nullptr;
            afterBounds_.clear();
        }
        if (models_ == nullptr) {
            models_ = &stage_.NextDrawList();
            modelsCanvasSize_ = scaling.canvasSize;
        }
        for (const MeshRenderer* renderer : renderers) renderer->AppendTo(*models_, worldToCanvas);
        modelBounds_.insert(modelBounds_.end(), bounds.begin(), bounds.end());
    }

    void AddBlur() {
        // What was drawn so far has to be in the frame ahead of the blur pass. Nodes added later
        // start new recordings on top of it.
        Flush();
        frame_.passes.push_back(stage_.blur);
    }

    // Emits the three groups in order and leaves nothing pending. It must also run after the last
    // node, or the final group never reaches the frame.
    void Flush() {
        EmitBeforeAndModels();
        Emit(after_);
        after_ = nullptr;
        afterBounds_.clear();
    }

private:
    void Emit(Canvas2D* recording) {
        // A null recording is fine, and one without quads adds no pass.
        if (recording == nullptr) return;
        stage_.lastQuads_ += recording->QuadCount();
        if (recording->QuadCount() > 0) frame_.passes.push_back(CanvasPass{recording});
    }

    // Leaves the "after" recording and its bounds alone, because the two callers treat them
    // differently: one emits it, the other turns it into the next "before".
    void EmitBeforeAndModels() {
        Emit(before_);
        before_ = nullptr;
        if (models_ != nullptr && !models_->Empty()) {
            CanvasModelPass pass;
            pass.draws = models_;
            pass.canvasSize = modelsCanvasSize_;
            pass.lighting = stage_.modelLighting;
            frame_.passes.push_back(pass);
        }
        models_ = nullptr;
        modelBounds_.clear();
    }

    CanvasRenderStage& stage_;
    FrameDescription& frame_;
    Canvas2D* measure_ = nullptr;  // only measures text, never drawn
    // This and the other recording pointers are borrowed from the stage's pools; null means that
    // group is empty.
    Canvas2D* before_ = nullptr;
    DrawList* models_ = nullptr;
    glm::vec2 modelsCanvasSize_{0.0f};
    std::vector<UiRect> modelBounds_;
    Canvas2D* after_ = nullptr;
    std::vector<UiRect> afterBounds_;
    std::vector<UiRect> bounds_;
};

CanvasRenderStage::CanvasRenderStage(Engine& engine, std::shared_ptr<TextCache> text,
                                     std::shared_ptr<const SpriteAtlas> atlas)
    : context_(UiContext::Acquire(engine)), text_(std::move(text)) {
    // The fallback atlas comes from the UI context, so the context has to be acquired first. The
    // destructor releases it again.
    atlas_ = atlas ? std::move(atlas) : context_.Sprites().Atlas();
    if (!text_) text_ = std::make_shared<TextCache>(nullptr);
    // These are starting values; the lighting is read again whenever a model pass is emitted.
    modelLighting.fog = false;
    modelLighting.sun.direction = {-0.3f, -0.5f, 0.8f};
    modelLighting.skyColor = {0.85f, 0.85f, 0.92f};
    modelLighting.groundColor = {0.6f, 0.56f, 0.66f};
}

// Disconnecting comes first because the world's callbacks hold a bare pointer to this stage.
CanvasRenderStage::~CanvasRenderStage() {
    Disconnect();
    context_.Release();
}

// Connecting again drops the earlier connection. The world must outlive the connection, since
// disconnecting calls into it.
void CanvasRenderStage::ConnectTo(WorldRenderStage& world) {
    Disconnect();
    world_ = &world;
    providerId_ = world.AddPassProvider(
        [this](FrameDescription& frame, glm::ivec2 viewport) { AppendPasses(frame, viewport); },
        [this](glm::ivec2 viewport) { LayOut(viewport); });
}

void CanvasRenderStage::Disconnect() {
    if (world_ == nullptr) return;
    world_->RemovePassProvider(providerId_);
    world_ = nullptr;
}

// The caller owns the connection through the returned pointer: destroying the stage removes its
// passes from the world.
std::unique_ptr<CanvasRenderStage> InstallCanvasStage(Engine& engine, WorldRenderStage& world,
                                                      std::shared_ptr<TextCache> text) {
    auto stage = std::make_unique<CanvasRenderStage>(engine, std::move(text));
    stage->ConnectTo(world);
    return stage;
}

// The pool grows only when a frame needs more canvases than any before it. Each canvas is held by
// its own pointer, so growth never moves one that a pass or the assembler already refers to.
Canvas2D& CanvasRenderStage::NextCanvas(glm::vec2 canvasSize, float pixelsPerUnit) {
    if (canvasesUsed_ == canvases_.size()) canvases_.push_back(std::make_unique<Canvas2D>(atlas_, text_));
    Canvas2D& canvas = *canvases_[canvasesUsed_++];
    canvas.Begin(canvasSize, pixelsPerUnit);
    return canvas;
}

DrawList& CanvasRenderStage::NextDrawList() {
    if (drawListsUsed_ == drawLists_.size()) drawLists_.push_back(std::make_unique<DrawList>());
    DrawList& list = *drawLists_[drawListsUsed_++];
    // Clears out the draws of the list's previous use.
    list.Clear();
    return list;
}

void CanvasRenderStage::LayOut(glm::ivec2 viewport) {
    canvasesUsed_ = 0;
    drawListsUsed_ = 0;
    lastQuads_ = 0;
    // An empty viewport leaves the context's screen size as it was, and the tree is still built.
    if (viewport.x > 0 && viewport.y > 0) context_.SetScreenSize(glm::vec2(viewport));
    treeBuilder_.Build(context_);
}

void CanvasRenderStage::AppendPasses(FrameDescription& frame, glm::ivec2 viewport) {
    canvasesUsed_ = 0;
    drawListsUsed_ = 0;
    lastQuads_ = 0;
    if (viewport.x > 0 && viewport.y > 0) context_.SetScreenSize(glm::vec2(viewport));
    const UiTree& tree = treeBuilder_.Build(context_);
    const CanvasSnapshot& snapshot = tree.snapshot;
    const bool blurOn = context_.BackdropBlurRequested();

    UiNodePainter::Tints& tints = tints_;
    tints.Clear();
    for (const SceneObject* object : tree.objects) {
        const UiButton* button = object->GetComponent<UiButton>();
        if (button == nullptr || !button->Enabled()) continue;
        // The button's chosen graphic takes the tint, or else the image on its own object. Tints
        // are gathered before anything is drawn because both the cover test and the painter need
        // them.
        const UiImage* target = button->targetGraphic.Get();
        if (target == nullptr) target = object->GetComponent<UiImage>();
        if (target != nullptr) tints.Set(target, button->Tint());
    }

    // The blur goes in before the first node drawn above it: a backdrop image or layer 20.
    const std::vector<int>& order = snapshot.DrawOrder();
    // -1 matches no node, so without a blur none is added, and the position past the end keeps the
    // cover test below from looking for backdrops.
    int blurBefore = -1;
    std::size_t blurPosition = order.size();
    if (blurOn) {
        for (std::size_t position = 0; position < order.size(); ++position) {
            const int index = order[position];
            const SceneObject& object = *tree.objects[static_cast<std::size_t>(index)];
            if (snapshot.DrawsAbovePopupBackdrop(index) || ShowsBackdrop(object)) {
                blurBefore = index;
                blurPosition = position;
                break;
            }
        }
    }

    // Under an opaque full-screen cover (a test ad) nothing shows: neither the world, nor the nodes
    // drawn before it, nor the shop's characters. They are left out, unless something above the
    // cover shows the blurred frame that only they would have made.
    std::size_t firstShown = 0;
    // Walks from the front so that the topmost cover is found first, as it hides the most. The
    // search ends there, whether or not the cover can be used.
    for (std::size_t position = order.size(); position-- > 0;) {
        const int index = order[position];
        if (!CoversScreen(snapshot, index, *tree.objects[static_cast<std::size_t>(index)], tints, viewport))
            continue;
        bool backdropAbove = false;
        // With the blur at position 3 and the cover at 6, nodes from 6 on are checked. If one of
        // them shows the backdrop, drawing starts at 0 as usual.
        if (blurPosition < position) {
            for (std::size_t later = position; later < order.size() && !backdropAbove; ++later) {
                backdropAbove = ShowsBackdrop(*tree.objects[static_cast<std::size_t>(order[later])]);
            }
        }
        if (!backdropAbove) {
            firstShown = position;
            // Marks every pass already in the frame as hidden: with two there, the count is 2.
            // Passes appended below are not included.
            frame.hiddenPasses = frame.passes.size();
        }
        break;
    }

    PassAssembler passes(*this, frame);
    std::vector<MeshRenderer*> renderers;
    for (std::size_t position = firstShown; position < order.size(); ++position) {
        const int index = order[position];
        const CanvasSnapshot::Node& node = snapshot.Nodes()[static_cast<std::size_t>(index)];
        const SceneObject& object = *tree.objects[static_cast<std::size_t>(index)];
        const CanvasScaling& scaling = snapshot.Canvases()[static_cast<std::size_t>(node.canvas)].scaling;
        // The blur must go in ahead of the node's own drawing. If a cover moved the start past
        // this node, it is never reached and no blur pass is made.
        if (index == blurBefore) passes.AddBlur();
        if (node.isRect) {
            passes.Add2D(node, object, scaling, tints, blurOn);
            continue;
        }
        DrawableRenderers(object, renderers);
        if (!renderers.empty()) passes.AddModels(node, renderers, scaling, viewport);
    }
    passes.Flush();
}

}  // namespace engine
