#include "engine/canvas/canvas_stage.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/mat3x3.hpp>

#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_context.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_sprites.h"
#include "engine/canvas/ui_tree.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_model.h"
#include "engine/world/mesh_renderer.h"
#include "engine/world/render_stage.h"

namespace engine {

namespace {

CanvasRect ToCanvasRect(const UiRect& rect) {
    return {rect.min, rect.max};
}

bool IsTranslation(const glm::mat4& m) {
    constexpr float kEpsilon = 1e-5f;
    return std::abs(m[0][0] - 1.0f) < kEpsilon && std::abs(m[1][1] - 1.0f) < kEpsilon &&
           std::abs(m[0][1]) < kEpsilon && std::abs(m[1][0]) < kEpsilon;
}

glm::mat3 To2D(const glm::mat4& m) {
    return glm::mat3{glm::vec3{m[0][0], m[0][1], 0.0f}, glm::vec3{m[1][0], m[1][1], 0.0f},
                     glm::vec3{m[3][0], m[3][1], 1.0f}};
}

float Luminance(glm::vec3 c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

bool ShowsBackdrop(const SceneObject& object) {
    const UiImage* image = object.GetComponent<UiImage>();
    return image != nullptr && image->Enabled() && image->showsBackdrop;
}

bool HasModel(const SceneObject& object) {
    std::vector<MeshRenderer*> renderers;
    object.GetComponents(renderers);
    return std::any_of(renderers.begin(), renderers.end(),
                       [](const MeshRenderer* r) { return r->Enabled() && r->CanDraw(); });
}

// Draws the graphics of one UI node into a canvas recording.
class NodePainter {
public:
    NodePainter(Canvas2D& canvas, const UiSprites& sprites, bool blurOn,
                const std::unordered_map<const UiImage*, glm::vec4>& tints)
        : canvas_(canvas), sprites_(sprites), blurOn_(blurOn), tints_(tints) {}

    void Paint(const CanvasSnapshot::Node& node, const SceneObject& object) {
        if (node.alpha <= 0.0f) return;
        const bool translated = IsTranslation(node.world);
        // Plain translations move the rectangle instead of the drawing, which keeps text on whole pixels.
        UiRect rect = node.rect;
        if (translated) {
            rect = rect.Offset(glm::vec2(node.world[3]));
        } else {
            canvas_.PushTransform(To2D(node.world));
        }
        for (int i = 0; i < object.ComponentCount(); ++i) {
            const Component& component = object.ComponentAt(i);
            if (!component.Enabled()) continue;
            if (const auto* image = dynamic_cast<const UiImage*>(&component)) {
                PaintImage(*image, node, rect, translated);
            } else if (const auto* label = dynamic_cast<const UiLabel*>(&component)) {
                PaintLabel(*label, node.alpha, rect);
            }
        }
        if (!translated) canvas_.PopTransform();
    }

private:
    void PaintImage(const UiImage& image, const CanvasSnapshot::Node& node, const UiRect& rect,
                    bool translated) {
        glm::vec4 color = image.color;
        if (const auto tint = tints_.find(&image); tint != tints_.end()) color *= tint->second;
        color.a *= node.alpha;
        const CanvasRect area = ToCanvasRect(rect);

        if (image.shadow.enabled && image.shadow.color.a > 0.0f) {
            glm::vec4 shadow = image.shadow.color;
            shadow.a *= node.alpha * image.color.a;
            const CanvasRect grown{area.min - image.shadow.spread + image.shadow.offset,
                                   area.max + image.shadow.spread + image.shadow.offset};
            canvas_.DrawShadow(grown, image.cornerRadius + image.shadow.spread, image.shadow.softness,
                               shadow);
        }
        if (image.showsBackdrop) {
            PaintBackdrop(color, node, area, translated);
            return;
        }

        const ImageFill fill{image.fillMethod, image.FillAmount(), image.fillReverse};
        Sprite sprite;
        if (image.texture) {
            sprite = Sprite::FromTexture(image.texture);
        } else if (const Sprite* named = image.sprite.empty() ? nullptr : sprites_.Find(image.sprite)) {
            sprite = *named;
        } else if (image.cornerRadius > 0.0f || image.border > 0.0f) {
            sprite = Sprite::RoundedRect(image.cornerRadius, image.border);
        } else {
            sprite = Sprite::Solid();
        }
        CanvasRect drawn = area;
        if (image.preserveAspect && sprite.nativeSize.x > 0.0f && sprite.nativeSize.y > 0.0f) {
            const glm::vec2 size = glm::max(rect.Size(), glm::vec2(1e-6f));
            const glm::vec2 pivot = -node.rect.min / size;
            drawn = ToCanvasRect(PreserveAspectRect(rect, sprite.nativeSize, glm::clamp(pivot, 0.0f, 1.0f)));
        }
        glm::vec4 border = image.borderColor;
        border.a *= node.alpha;
        switch (sprite.kind) {
            case SpriteKind::Icon: {
                // The outline is stored as a fraction of the distance field's spread over the icon box.
                const float unitsPerIconUnit = std::max(drawn.Size().x, drawn.Size().y) * 0.5f;
                sprite.border = unitsPerIconUnit > 0.0f ? image.iconOutline / unitsPerIconUnit /
                                                              (2.0f * SpriteAtlas::kDistanceSpread)
                                                        : 0.0f;
                border = image.iconOutlineColor;
                border.a *= node.alpha;
                break;
            }
            case SpriteKind::RoundedRect:
                if (image.cornerRadius > 0.0f) sprite.radius = image.cornerRadius;
                sprite.border = image.border;
                break;
            default:
                break;
        }
        canvas_.DrawSprite(drawn, sprite, color, fill, border);
    }

    void PaintBackdrop(glm::vec4 color, const CanvasSnapshot::Node& node, const CanvasRect& area,
                       bool translated) {
        if (!blurOn_) {
            // Without the blur, darken by as much as the tint would.
            const float dark = (1.0f - Luminance(glm::vec3(color))) * color.a;
            canvas_.DrawRect(area, {0.0f, 0.0f, 0.0f, dark});
            return;
        }
        // The backdrop is sampled at screen positions, so it is drawn untransformed over the bounds.
        const CanvasRect bounds = ToCanvasRect(BoundsOf(WorldCorners(node.rect, node.world)));
        if (!translated) canvas_.PopTransform();
        canvas_.DrawBackdrop(bounds, color);
        if (!translated) canvas_.PushTransform(To2D(node.world));
    }

    void PaintLabel(const UiLabel& label, float alpha, const UiRect& rect) {
        if (label.text.empty()) return;
        TextStyle style = label.Style();
        style.color.a *= alpha;
        style.outlineColor.a *= alpha * label.color.a;
        style.shadowColor.a *= alpha * label.color.a;
        const CanvasRect area = ToCanvasRect(rect);
        if (label.shrinkToFit) style.size = FittedSize(label, style, area.Size());
        canvas_.DrawText(label.text, area, style);
    }

    float FittedSize(const UiLabel& label, TextStyle style, glm::vec2 box) {
        const auto fits = [&](float size) {
            style.size = size;
            const glm::vec2 extent = canvas_.MeasureText(label.text, style, box.x);
            return extent.x <= box.x + 0.5f && extent.y <= box.y + 0.5f;
        };
        if (fits(label.fontSize)) return label.fontSize;
        int low = std::max(1, static_cast<int>(std::ceil(std::min(label.minFontSize, label.fontSize))));
        int high = std::max(low, static_cast<int>(std::ceil(label.fontSize)) - 1);
        while (low < high) {
            const int middle = low + (high - low + 1) / 2;
            if (fits(static_cast<float>(middle))) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        return static_cast<float>(low);
    }

    Canvas2D& canvas_;
    const UiSprites& sprites_;
    bool blurOn_;
    const std::unordered_map<const UiImage*, glm::vec4>& tints_;
};

}  // namespace

CanvasRenderStage::CanvasRenderStage(Engine& engine, std::shared_ptr<TextCache> text,
                                     std::shared_ptr<const SpriteAtlas> atlas)
    : engine_(engine), context_(UiContext::Acquire(engine)), text_(std::move(text)) {
    atlas_ = atlas ? std::move(atlas) : context_.Sprites().Atlas();
    if (!text_) text_ = std::make_shared<TextCache>(nullptr);
    modelLighting.fog = false;
    modelLighting.sun.direction = {-0.3f, -0.5f, 0.8f};
    modelLighting.skyColor = {0.85f, 0.85f, 0.92f};
    modelLighting.groundColor = {0.6f, 0.56f, 0.66f};
}

CanvasRenderStage::~CanvasRenderStage() {
    Disconnect();
    context_.Release();
}

void CanvasRenderStage::ConnectTo(WorldRenderStage& world) {
    Disconnect();
    world_ = &world;
    providerId_ = world.AddPassProvider(
        [this](FrameDescription& frame, glm::ivec2 viewport) { AppendPasses(frame, viewport); });
}

void CanvasRenderStage::Disconnect() {
    if (world_ == nullptr) return;
    world_->RemovePassProvider(providerId_);
    world_ = nullptr;
}

std::unique_ptr<CanvasRenderStage> InstallCanvasStage(Engine& engine, WorldRenderStage& world,
                                                      std::shared_ptr<TextCache> text) {
    auto stage = std::make_unique<CanvasRenderStage>(engine, std::move(text));
    stage->ConnectTo(world);
    return stage;
}

Canvas2D& CanvasRenderStage::NextCanvas(glm::vec2 canvasSize, float pixelsPerUnit) {
    if (canvasesUsed_ == canvases_.size()) canvases_.push_back(std::make_unique<Canvas2D>(atlas_, text_));
    Canvas2D& canvas = *canvases_[canvasesUsed_++];
    canvas.Begin(canvasSize, pixelsPerUnit);
    return canvas;
}

DrawList& CanvasRenderStage::NextDrawList() {
    if (drawListsUsed_ == drawLists_.size()) drawLists_.push_back(std::make_unique<DrawList>());
    DrawList& list = *drawLists_[drawListsUsed_++];
    list.Clear();
    return list;
}

void CanvasRenderStage::AppendPasses(FrameDescription& frame, glm::ivec2 viewport) {
    canvasesUsed_ = 0;
    drawListsUsed_ = 0;
    lastQuads_ = 0;
    if (viewport.x > 0 && viewport.y > 0) context_.SetScreenSize(glm::vec2(viewport));
    const UiTree tree = BuildUiTree(context_);
    const CanvasSnapshot& snapshot = tree.snapshot;
    const bool blurOn = context_.BackdropBlurRequested();

    std::unordered_map<const UiImage*, glm::vec4> tints;
    for (const SceneObject* object : tree.objects) {
        const UiButton* button = object->GetComponent<UiButton>();
        if (button == nullptr || !button->Enabled()) continue;
        const UiImage* target = button->targetGraphic.Get();
        if (target == nullptr) target = object->GetComponent<UiImage>();
        if (target != nullptr) tints[target] = button->Tint();
    }

    // The blur goes in before the first node drawn above it: a backdrop image or layer 20.
    int blurBefore = -1;
    if (blurOn) {
        for (int index : snapshot.DrawOrder()) {
            const SceneObject& object = *tree.objects[static_cast<std::size_t>(index)];
            if (snapshot.DrawsAbovePopupBackdrop(index) || ShowsBackdrop(object)) {
                blurBefore = index;
                break;
            }
        }
    }

    Canvas2D* recording = nullptr;
    int recordingCanvas = -1;
    DrawList* models = nullptr;
    int modelsCanvas = -1;
    const auto closeRecording = [&] {
        if (recording == nullptr) return;
        lastQuads_ += recording->QuadCount();
        if (recording->QuadCount() > 0) frame.passes.push_back(CanvasPass{recording});
        recording = nullptr;
    };
    const auto closeModels = [&] {
        if (models == nullptr) return;
        if (!models->Empty()) {
            CanvasModelPass pass;
            pass.draws = models;
            pass.canvasSize = snapshot.Canvases()[static_cast<std::size_t>(modelsCanvas)].scaling.canvasSize;
            pass.lighting = modelLighting;
            frame.passes.push_back(pass);
        }
        models = nullptr;
    };

    const UiSprites& sprites = context_.Sprites();
    for (int index : snapshot.DrawOrder()) {
        const CanvasSnapshot::Node& node = snapshot.Nodes()[static_cast<std::size_t>(index)];
        const SceneObject& object = *tree.objects[static_cast<std::size_t>(index)];
        const CanvasScaling& scaling = snapshot.Canvases()[static_cast<std::size_t>(node.canvas)].scaling;
        if (index == blurBefore) {
            closeRecording();
            closeModels();
            frame.passes.push_back(blur);
        }
        if (!node.isRect) {
            if (!HasModel(object)) continue;
            closeRecording();
            if (models != nullptr && modelsCanvas != node.canvas) closeModels();
            if (models == nullptr) {
                models = &NextDrawList();
                modelsCanvas = node.canvas;
            }
            const glm::mat4 worldToCanvas = node.world * glm::inverse(object.GetTransform().LocalToWorld());
            std::vector<MeshRenderer*> renderers;
            object.GetComponents(renderers);
            for (const MeshRenderer* renderer : renderers) {
                if (renderer->Enabled()) renderer->AppendTo(*models, worldToCanvas);
            }
            continue;
        }
        closeModels();
        if (recording != nullptr && recordingCanvas != node.canvas &&
            (recording->Size() != scaling.canvasSize || recording->PixelsPerUnit() != scaling.scaleFactor)) {
            closeRecording();
        }
        if (recording == nullptr) {
            recording = &NextCanvas(scaling.canvasSize, scaling.scaleFactor);
            recordingCanvas = node.canvas;
        }
        if (node.clipped) recording->PushClip(ToCanvasRect(node.clip));
        NodePainter(*recording, sprites, blurOn, tints).Paint(node, object);
        if (node.clipped) recording->PopClip();
    }
    closeRecording();
    closeModels();
}

}  // namespace engine
