/*
 * Runs the level's short-lived effects and checks their course and their reuse: a ring that grows
 * and fades, and a praise word that fades and returns to the pool. Effects are spawned by template
 * name, advanced by engine frames and read through their components. The last test compares the
 * praise pictures made ahead with ones composed on the spot.
 */
#include <gtest/gtest.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_object.h"
#include "engine/render/texture.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_registry.h"
#include "engine/window/ttf_text_rasterizer.h"
#include "engine/world/world_sprite.h"
#include "level/level_content.h"
#include "level/pop_text.h"
#include "level/positive_effect.h"
#include "level/praise_words.h"
#include "level_fixture.h"

namespace {

using level_test::LevelFixture;

class EffectsTest : public LevelFixture {
protected:
    // The base fixture has already made the engine here, and the templates must be known before a
    // test spawns by name.
    EffectsTest() { level::RegisterLevelTemplates(engine->Templates()); }
};

TEST_F(EffectsTest, PositiveRingGrowsTowardsTwoPointThreeTimesItsScaleAndGoesInvisibleOnTheSeventeenthStep) {
    engine::SceneObject* effect = engine->Pool().Spawn("PositiveEffect");
    ASSERT_NE(effect, nullptr);
    effect->GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
    auto* positive = effect->GetComponent<level::PositiveEffect>();
    positive->Init();
    engine::WorldSprite* sprite = positive->spriteRenderer();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->color, level::PositiveEffect::START_COLOR);
    int steps = 0;
    // The small tolerance keeps a rounding remainder around zero from ending the count early, and
    // the cap of 100 stops a ring that does not fade.
    while (sprite->color.a >= -1e-4f && steps < 100) {
        engine->Frame();
        ++steps;
    }
    EXPECT_EQ(steps, 17);
    const glm::vec3 reached = effect->GetTransform().LocalScale();
    // The limit is 2.3 times the starting 2, that is 4.6; the ring comes close but stays below it.
    EXPECT_GT(reached.x, 4.0f);
    EXPECT_LT(reached.x, 4.6f);
    engine->RunFrames(10);
    EXPECT_EQ(effect->GetTransform().LocalScale(), reached);

    // Deactivating resets the scale, so the next user of the pooled object does not inherit this
    // one's size.
    effect->SetActive(false);
    EXPECT_EQ(effect->GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(EffectsTest, APraiseWordKeepsItsWordAndShowsAgainWhenReused) {
    engine::SceneObject& overlay = engine::CreateCanvas(*engine, "Overlay").Object();
    engine::SceneObject* pop = engine->Pool().Spawn("PopText");
    ASSERT_NE(pop, nullptr);
    pop->GetTransform().SetParent(&overlay.GetTransform(), false);
    auto* text = pop->GetComponent<level::PopText>();
    const int word = text->WordIndex();
    EXPECT_GE(word, 0);
    EXPECT_LT(word, 4);
    EXPECT_EQ(text->img()->texture, text->sprites[static_cast<size_t>(word)].texture);
    // The word fades out and deactivates itself within these frames, which makes it available to
    // the next spawn.
    engine->RunFrames(60);
    EXPECT_FALSE(pop->ActiveSelf());
    EXPECT_EQ(text->img()->Alpha(), 0.0f);

    engine::SceneObject* again = engine->Pool().Spawn("PopText");
    EXPECT_EQ(again, pop);
    EXPECT_EQ(text->WordIndex(), word);
    EXPECT_EQ(text->img()->Alpha(), 1.0f);
}

// Registering the level's templates starts the praise words' pictures on a worker; the pop text
// takes those, and they are the pictures composed on the spot with the installed fonts.
TEST_F(EffectsTest, PraiseWordsMadeAheadOnAWorkerMatchWordsComposedOnTheSpot) {
    const std::vector<engine::Sprite>& sprites = level::PraiseWords::Sprites();
    ASSERT_EQ(sprites.size(), static_cast<size_t>(level::PraiseWords::WORD_COUNT));
    EXPECT_EQ(&level::PraiseWords::Sprites(), &sprites) << "made once";
    auto rasterizer = engine::TtfTextRasterizer::Create();
    for (int word = 0; word < level::PraiseWords::WORD_COUNT; ++word) {
        ASSERT_NE(sprites[static_cast<size_t>(word)].texture, nullptr);
        const engine::Image& made = sprites[static_cast<size_t>(word)].texture->GetImage();
        EXPECT_GT(made.width, made.height) << "word " << word;
        // Without a rasterizer there is nothing to compare with, so only the presence and shape of
        // the picture are checked.
        if (rasterizer == nullptr) continue;  // no fonts: plain badges
        const engine::Image composed = level::PraiseWords::Compose(*rasterizer, word);
        EXPECT_EQ(made.width, composed.width) << "word " << word;
        // Comparing inside EXPECT_TRUE keeps a failure from printing the whole pixel buffers.
        EXPECT_TRUE(made.pixels == composed.pixels) << "word " << word;
    }
    level::PraiseWords::PrepareInBackground();  // after they are made: nothing more happens
    EXPECT_EQ(&level::PraiseWords::Sprites(), &sprites);
}

}  // namespace
