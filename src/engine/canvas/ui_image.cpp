/*
 * Keeps an image's fill amount within 0 to 1 and sizes its rectangle from the texture, else from
 * the named sprite.
 */
#include "engine/canvas/ui_image.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_context.h"
#include "engine/canvas/ui_sprites.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_model.h"

namespace engine {

void UiImage::SetFillAmount(float amount) {
    // std::clamp would let not-a-number through, as comparisons with it are false.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void UiImage::SetNativeSize() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (rect == nullptr) return;
    // This size stays when there is no texture and the sprite name is empty or not found.
    glm::vec2 size{100.0f, 100.0f};
    if (texture) {
        size = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    } else if (UiContext* context = UiContext::Find(GetEngine()); context && !sprite.empty()) {
        if (const Sprite* found = context->Sprites().Find(sprite)) size = found->nativeSize;
    }
    ApplyNativeSize(rect->layout, size);
}

}  // namespace engine
