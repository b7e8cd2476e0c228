#include "engine/canvas/ui_sprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/canvas/picture_use.h"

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

// A run that shows nothing gets the same sprites in the same places of pictures of the same sizes,
// only with clear pixels.
TEST(UiSpritesPreparation, PicturesNobodySeesKeepTheirSizesAndPlacesButNoPixels) {
    const UiSprites shown;
    engine::SetPictureUse(engine::PictureUse::SizesOnly);
    const UiSprites sized;
    engine::SetPictureUse(engine::PictureUse::Shown);

    ASSERT_EQ(sized.Names(), shown.Names());
    for (const std::string& name : shown.Names()) {
        SCOPED_TRACE(name);
        const engine::Sprite& a = *sized.Find(name);
        const engine::Sprite& b = *shown.Find(name);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.uvRect, b.uvRect);
        EXPECT_EQ(a.nativeSize, b.nativeSize);
        EXPECT_EQ(a.texture != nullptr, b.texture != nullptr);
    }
    for (const auto& [clear, painted] :
         {std::pair{sized.Atlas()->AtlasTexture(), shown.Atlas()->AtlasTexture()},
          std::pair{sized.ExtraTexture(), shown.ExtraTexture()}}) {
        EXPECT_EQ(clear->Width(), painted->Width());
        EXPECT_EQ(clear->GetImage().height, painted->GetImage().height);
        const auto& pixels = clear->GetImage().pixels;
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t p) { return p == 0; }));
        EXPECT_NE(painted->GetImage().pixels, pixels);
    }
}
