/*
 * Runs one showing of a praise word each time its pooled object is activated. Creation fixes the
 * picture, activation starts the shake and the Hide sequence, and Hide ends by deactivating the
 * object, which in turn cleans up both.
 */
#include "level/pop_text.h"

#include "engine/base/random.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_tweens.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace level {

// The word is drawn once per object, so a reused one shows the same word again. Without an image
// or enough pictures, word_ stays -1.
void PopText::OnCreated() {
    engine::UiImage* image = GetComponent<engine::UiImage>();
    if (image == nullptr || sprites.size() < 4) return;
    img_ = engine::Handle<engine::UiImage>(*image);
    word_ = engine::Random::Range(0, 4);
    image->texture = sprites[static_cast<size_t>(word_)].texture;
    image->SetNativeSize();
}

void PopText::OnActivated() {
    // A reused word starts visible again: the last showing faded it out.
    if (engine::UiImage* image = img_.Get()) image->SetAlpha(1.0f);
    hide_ = StartSequence(Hide());
    shake_ = GetEngine().Tweens().ShakeLocalPosition(GetTransform(), 0.2f, {3.0f, 3.0f, 0.0f}, 10, 90.0f,
                                                     false, true);
}

void PopText::OnDeactivated() {
    StopSequence(hide_);
    GetEngine().Tweens().Kill(shake_);
}

// The rise waits 0.2 s for the shake to end, the fade starts at 0.5 s, and the word leaves at
// about 0.9 s. Deactivating triggers OnDeactivated, which stops this very sequence, so it has to
// stay the last step.
engine::Sequence PopText::Hide() {
    engine::TweenSystem& tweens = GetEngine().Tweens();
    co_await engine::Seconds(0.2f);
    tweens.LocalMoveY(GetTransform(), engine::Random::Range(40.0f, 70.0f), 1.0f)
        .SetRelative()
        .SetEase(engine::Ease::OutExpo);
    co_await engine::Seconds(0.3f);
    if (engine::UiImage* image = img_.Get()) {
        co_await engine::TweenAlpha(*image, 0.0f, 0.4f).SetEase(engine::Ease::OutQuad).Handle();
    }
    // Faded out: back to the pool for the next wall.
    Object().SetActive(false);
}

}  // namespace level
