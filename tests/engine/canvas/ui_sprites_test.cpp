#include "engine/canvas/ui_sprites.h"

#include <gtest/gtest.h>

#include <memory>

using engine::UiSprites;

namespace {

void ExpectSamePictures(const UiSprites& drawn, const UiSprites& expected) {
    ASSERT_EQ(drawn.Names(), expected.Names());
    EXPECT_EQ(drawn.Atlas()->AtlasTexture()->GetImage().pixels,
              expected.Atlas()->AtlasTexture()->GetImage().pixels);
    EXPECT_EQ(drawn.ExtraTexture()->GetImage().pixels, expected.ExtraTexture()->GetImage().pixels);
}

}  // namespace

// Drawn on the worker or on the spot, the pictures are the same, and a prepared drawing is handed
// out once: the next taker draws its own rather than sharing mutable textures.
TEST(UiSpritesPreparation, ThePreparedDrawingMatchesOneDrawnNowAndIsTakenOnce) {
    const UiSprites drawnNow;
    UiSprites::PrepareInBackground();
    UiSprites::PrepareInBackground();  // a second request while one waits starts nothing more
    const std::unique_ptr<UiSprites> prepared = UiSprites::Take();
    ASSERT_NE(prepared, nullptr);
    ExpectSamePictures(*prepared, drawnNow);

    const std::unique_ptr<UiSprites> next = UiSprites::Take();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->Atlas(), prepared->Atlas());
    ExpectSamePictures(*next, drawnNow);
}
