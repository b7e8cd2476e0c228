/*
 * Checks which font file the rasterizer picks for a text, weight and family, and that the picked
 * face really draws. The results depend on the installed fonts, so the fixture skips the tests
 * when the needed ones are absent.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/window/font_finder.h"
#include "engine/window/ttf_text_rasterizer.h"

using namespace engine;

namespace {

// Korean, Japanese and Latin text on a machine with the game's fonts (scripts/setup installs them).
class TtfFonts : public testing::Test {
protected:
    // A skip raised in SetUp keeps the test body from running, so the tests can use the rasterizer
    // without a null check.
    void SetUp() override {
        rasterizer = TtfTextRasterizer::Create();
        if (!rasterizer) GTEST_SKIP() << "no fonts installed";
        if (FindFamilyFace("Noto Sans CJK KR", false).path.empty()) GTEST_SKIP() << "no CJK font installed";
    }
    std::shared_ptr<TtfTextRasterizer> rasterizer;
};

TEST_F(TtfFonts, LabelFamilyDrawsWhenInstalledAndTheGameFontOtherwise) {
    const std::string gameFont = rasterizer->FaceFileFor("ACCEPT", FontWeight::Regular, {});
    const std::string korean = rasterizer->FaceFileFor("ACCEPT", FontWeight::Regular, "Noto Sans CJK KR");
    EXPECT_NE(korean, gameFont);
    EXPECT_EQ(korean, FindFamilyFace("Noto Sans CJK KR", false).path);
    // An unknown family must give the same file as an empty family name.
    EXPECT_EQ(rasterizer->FaceFileFor("ACCEPT", FontWeight::Regular, "No Such Family Sans"), gameFont);
    // A family of one weight only still draws bold text.
    EXPECT_FALSE(rasterizer->FaceFileFor("ACCEPT", FontWeight::Bold, "Noto Sans CJK KR").empty());
}

TEST_F(TtfFonts, CharactersTheFaceLacksFallBackToAFaceThatHasThem) {
    // Plain Latin text sets the baseline: the file this family request yields when no fallback is
    // needed.
    const std::string latin = rasterizer->FaceFileFor("Age", FontWeight::Regular, "DejaVu Sans");
    for (const char* text :
         {"당신의 나이를 입력해주세요.", "年齢を入力してください。", "[同意する] ACCEPT"}) {
        SCOPED_TRACE(text);
        // One face serves the whole string, so the mixed text must move its Latin letters to the
        // CJK face too.
        const std::string face = rasterizer->FaceFileFor(text, FontWeight::Regular, "DejaVu Sans");
        EXPECT_NE(face, latin);
        EXPECT_NE(face.find("CJK"), std::string::npos) << face;
        EXPECT_FALSE(rasterizer->Render(text, FontWeight::Regular, 40, 0, "DejaVu Sans").Empty());
    }
}

}  // namespace
