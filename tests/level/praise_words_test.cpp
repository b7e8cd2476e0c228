#include "level/praise_words.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/window/ttf_text_rasterizer.h"

// Unpainted (a run that shows nothing), a praise word keeps the size that sizes its pop text.
TEST(PraiseWords, AnUnpaintedWordHasThePaintedOnesSize) {
    const std::shared_ptr<engine::TtfTextRasterizer> fonts = engine::TtfTextRasterizer::Create();
    if (fonts == nullptr) GTEST_SKIP() << "no fonts installed";
    for (int word = 0; word < level::PraiseWords::WORD_COUNT; ++word) {
        const engine::Image painted = level::PraiseWords::Compose(*fonts, word);
        const engine::Image clear = level::PraiseWords::Compose(*fonts, word, false);
        EXPECT_GT(painted.width, 0) << word;
        EXPECT_EQ(clear.width, painted.width) << word;
        EXPECT_EQ(clear.height, painted.height) << word;
    }
}
